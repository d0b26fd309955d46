/*
 * Steps an index round the country list, wrapping at both ends, and writes the entry to the label.
 */
#include "economy/CountryPicker.h"

void CountryPicker::describe(fh::Describe& d) {
    d.field("countries", countries);
    d.field("index", index);
    d.field("CountryName", CountryName);
    d.op("Next", [this] { Next(); });
    d.op("Previous", [this] { Previous(); });
}

void CountryPicker::Next() {
    if (countries.empty()) return;
    index = static_cast<int32_t>((static_cast<size_t>(index) + 1) % countries.size());
    showCurrent();
}

void CountryPicker::Previous() {
    if (countries.empty()) return;
    const auto n = static_cast<int32_t>(countries.size());
    // Adding n keeps the remainder from going negative: from 0 of 5, (0 - 1 + 5) % 5 gives 4.
    index = (index - 1 + n) % n;
    showCurrent();
}

void CountryPicker::showCurrent() {
    // The caller must rule out an empty list, since entry 0 is read as the fallback.
    if (index < 0 || static_cast<size_t>(index) >= countries.size()) index = 0;
    if (auto* t = CountryName.get()) t->text = countries[static_cast<size_t>(index)];
}
