/*
 * Moves the profile's name and country between the entry widgets, the preferences store and the
 * menu labels. At start the labels are filled from the store. Each Store handler writes its value
 * first, then reads it back and shows what the store returned.
 */
#include "economy/NameTransfer.h"

#include "economy/StoredKeys.h"
#include "platform/Prefs.h"

void NameTransfer::describe(fh::Describe& d) {
    d.field("TheName", TheName);
    d.field("inputFeild", inputFeild);
    d.field("TextDisplay", TextDisplay);
    d.field("playerName", playerName);
    d.field("TextDisplay2", TextDisplay2);
    d.field("TextDisplay3", TextDisplay3);
    d.field("TextDisplay4", TextDisplay4);
    d.field("ok", ok);
    d.field("TheCountry", TheCountry);
    d.field("CountryName", CountryName);
    d.field("DisplayCountry", DisplayCountry);
    d.op("StoreName", [this] { StoreName(); });
    d.op("StoreCountry", [this] { StoreCountry(); });
    d.op("showbutton", [this] { showbutton(); });
}

void NameTransfer::start() {
    // The button stays unpressable until showbutton runs; no other method here enables it.
    if (auto* b = ok.get()) b->interactable = false;
    showName(std::string(fh::utf8Prefix(fh::Prefs::getString(keys::PlayerName), kNameLimit)));
    if (auto* t = DisplayCountry.get()) t->text = fh::Prefs::getString(keys::CountryName);
}

void NameTransfer::showName(const std::string& name) {
    for (auto* label : {&TextDisplay, &playerName, &TextDisplay2, &TextDisplay3, &TextDisplay4})
        if (auto* t = label->get()) t->text = name;
}

void NameTransfer::StoreName() {
    // With no entry box bound, TheName keeps its earlier value, and that is what gets stored.
    if (auto* box = inputFeild.get()) TheName = box->text;
    // The limit counts characters but resize takes bytes, so the prefix's byte length is used: ten
    // two-byte letters keep all 20 bytes, and an eleventh is dropped whole.
    TheName.resize(fh::utf8Prefix(TheName, kNameLimit).size());
    fh::Prefs::setString(keys::PlayerName, TheName);
    TheName = fh::utf8Prefix(fh::Prefs::getString(keys::PlayerName), kNameLimit);
    showName(TheName);
}

void NameTransfer::StoreCountry() {
    if (auto* t = CountryName.get()) TheCountry = t->text;
    fh::Prefs::setString(keys::CountryName, TheCountry);
    TheCountry = fh::Prefs::getString(keys::CountryName);
    if (auto* t = DisplayCountry.get()) t->text = TheCountry;
}

void NameTransfer::showbutton() {
    if (auto* b = ok.get()) b->interactable = true;
}
