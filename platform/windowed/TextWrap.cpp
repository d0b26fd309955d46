#include "platform/windowed/TextWrap.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "platform/windowed/Font.h"

namespace fh {

void wrapText(Font& font, std::string_view s, float pixels, float maxWidth, bool wrap,
              std::vector<std::string_view>& out, Typeface face) {
    size_t start = 0;
    while (start <= s.size()) {
        size_t nl = s.find('\n', start);
        std::string_view para = s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        while (wrap && !para.empty() && font.measure(para, pixels, face) > maxWidth) {
            size_t cut = std::string_view::npos;
            for (size_t sp = para.find(' '); sp != std::string_view::npos; sp = para.find(' ', sp + 1)) {
                if (font.measure(para.substr(0, sp), pixels, face) > maxWidth) break;
                cut = sp;
            }
            if (cut == std::string_view::npos || cut == 0) break;
            out.push_back(para.substr(0, cut));
            para = para.substr(cut + 1);
        }
        out.push_back(para);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

namespace {

// The extent of `lines` drawn at `pixels`, their widths measured at `measuredAt`:
// a glyph's advance scales with its height, so widths measured at one height
// hold at another, and measuring never bakes glyphs of a height not drawn.
TextExtent extentOf(Font& font, std::span<const std::string_view> lines, float pixels, Typeface face,
                    float measuredAt) {
    TextExtent e;
    for (std::string_view line : lines) e.width = std::max(e.width, font.measure(line, measuredAt, face));
    e.width *= pixels / measuredAt;
    const int size = Font::bakedSize(pixels);
    e.height = font.lineHeight(size, face) * pixels / float(size) * float(lines.size());
    e.pixels = pixels;
    return e;
}

}  // namespace

TextExtent measureWrapped(Font& font, std::string_view s, float pixels, float maxWidth, bool wrap, Typeface face) {
    if (s.empty() || pixels < 1 || !font.loaded()) return {};
    std::vector<std::string_view> lines;
    wrapText(font, s, pixels, maxWidth, wrap, lines, face);
    return extentOf(font, lines, pixels, face, pixels);
}

namespace {

// The lines of `s` at `px`, found at `pixels` in a box as much wider as `px`
// is smaller; appended to `out` from `first`.
TextExtent linesAt(Font& font, std::string_view s, float pixels, float px, float maxWidth,
                   std::vector<std::string_view>& out, size_t first, Typeface face) {
    out.resize(first);
    wrapText(font, s, pixels, maxWidth * pixels / px, true, out, face);
    return extentOf(font, std::span<const std::string_view>(out.data() + first, out.size() - first), px, face, pixels);
}

}  // namespace

float fitText(Font& font, std::string_view s, float pixels, float maxWidth, float maxHeight,
              std::vector<std::string_view>& out, Typeface face) {
    const size_t first = out.size();
    auto fits = [&](float px) {
        const TextExtent e = linesAt(font, s, pixels, px, maxWidth, out, first, face);
        return e.width <= maxWidth + 0.5f && (out.size() - first < 2 || e.height <= maxHeight + 0.5f);
    };
    if (s.empty() || pixels < 1 || !font.loaded() || fits(pixels)) return pixels;
    // Down in steps of 4% until it fits or reaches the floor.
    float px = pixels;
    while (px > pixels * kFitFloor + 0.01f) {
        px = std::max(pixels * kFitFloor, px - pixels * 0.04f);
        if (fits(px)) break;
    }
    return px;
}

TextExtent measureFitted(Font& font, std::string_view s, float pixels, float maxWidth, float maxHeight,
                         Typeface face) {
    if (s.empty() || pixels < 1 || !font.loaded()) return {};
    std::vector<std::string_view> lines;
    const float px = fitText(font, s, pixels, maxWidth, maxHeight, lines, face);
    return linesAt(font, s, pixels, px, maxWidth, lines, 0, face);
}

}  // namespace fh
