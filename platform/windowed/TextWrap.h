// How a label's text breaks into lines in its box: at every newline, and with
// word wrap at the last space that still fits the width. The renderer draws
// these lines; the layout checks measure them, so both see the same text.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Typeface.h"

namespace fh {

class Font;
struct ScreenRect;

// The lines of `s` at `pixels` height in a box `maxWidth` wide (appended to `out`).
void wrapText(Font& font, std::string_view s, float pixels, float maxWidth, bool wrap,
              std::vector<std::string_view>& out, Typeface face = Typeface::Body);

// The width and height that the wrapped lines of `s` take.
struct TextExtent {
    float width = 0;
    float height = 0;
    float pixels = 0;  // the height the lines are drawn at
};
TextExtent measureWrapped(Font& font, std::string_view s, float pixels, float maxWidth, bool wrap = true,
                          Typeface face = Typeface::Body);

// A label's text fits its box: drawn at `pixels` when its wrapped lines fit
// (a single line its width, several lines its width and height), otherwise
// at the largest smaller height that fits, but never below kFitFloor of
// `pixels` (a text that does not fit even then spills, and the layout checks
// say so). Returns the height; the lines at that height are in `out`.
constexpr float kFitFloor = 0.6f;
float fitText(Font& font, std::string_view s, float pixels, float maxWidth, float maxHeight,
              std::vector<std::string_view>& out, Typeface face = Typeface::Body);
// What fitText draws: the lines' extent and their height.
TextExtent measureFitted(Font& font, std::string_view s, float pixels, float maxWidth, float maxHeight,
                         Typeface face = Typeface::Body);

}  // namespace fh
