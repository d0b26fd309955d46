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
};
TextExtent measureWrapped(Font& font, std::string_view s, float pixels, float maxWidth, bool wrap = true,
                          Typeface face = Typeface::Body);

}  // namespace fh
