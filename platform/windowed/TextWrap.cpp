#include "platform/windowed/TextWrap.h"

#include <algorithm>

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

TextExtent measureWrapped(Font& font, std::string_view s, float pixels, float maxWidth, bool wrap, Typeface face) {
    TextExtent e;
    if (s.empty() || pixels < 1 || !font.loaded()) return e;
    std::vector<std::string_view> lines;
    wrapText(font, s, pixels, maxWidth, wrap, lines, face);
    for (std::string_view line : lines) e.width = std::max(e.width, font.measure(line, pixels, face));
    const int size = Font::bakedSize(pixels);
    e.height = font.lineHeight(size, face) * pixels / float(size) * float(lines.size());
    return e;
}

}  // namespace fh
