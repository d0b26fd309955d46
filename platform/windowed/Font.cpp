#include "platform/windowed/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/Log.h"

namespace fh {

uint32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    uint32_t cp = 0, min = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + size_t(k) >= s.size() || (byte(i + size_t(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += size_t(extra) + 1;
    return cp;
}

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(nextCodePoint(s, i));
    return out;
}

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// stb_truetype trusts a font's offsets and lengths. Before it sees a file, the
// parts it reads when loading and looking glyphs up are checked to lie inside
// the file: the table directory, the tables, the fixed headers, the character
// map and the glyph locations. Only TrueType outlines are taken (stb_truetype
// reads a CFF table as 512 MB long). Returns the offset of the font in the file.
std::optional<uint32_t> checkedFontStart(const std::vector<unsigned char>& d) {
    const uint64_t size = d.size();
    const auto in = [&](uint64_t at, uint64_t n) { return at <= size && n <= size - at; };
    const auto u16 = [&](uint64_t at) { return uint32_t(d[at]) << 8 | d[at + 1]; };
    const auto u32 = [&](uint64_t at) { return u16(at) << 16 | u16(at + 2); };
    const auto tag = [](const char* t) { return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 | uint8_t(t[3]); };

    uint64_t start = 0;
    if (!in(0, 12)) return std::nullopt;
    if (u32(0) == tag("ttcf")) {
        if (!in(0, 16) || u32(8) < 1) return std::nullopt;
        start = u32(12);
        if (!in(start, 12)) return std::nullopt;
    }
    const uint32_t version = u32(start);
    if (version != 0x00010000 && version != tag("true") && version != tag("1\0\0\0"))
        return std::nullopt;
    const uint32_t numTables = u16(start + 4);
    if (!in(start + 12, uint64_t(numTables) * 16)) return std::nullopt;

    struct Table {
        uint64_t at = 0, length = 0;
        bool found = false;
    };
    // The first record of a tag is the one stb_truetype reads.
    const auto table = [&](const char* name) {
        Table t;
        for (uint32_t i = 0; i < numTables && !t.found; ++i) {
            const uint64_t rec = start + 12 + uint64_t(i) * 16;
            if (u32(rec) == tag(name)) t = {u32(rec + 8), u32(rec + 12), true};
        }
        return t;
    };
    for (uint32_t i = 0; i < numTables; ++i) {
        const uint64_t rec = start + 12 + uint64_t(i) * 16;
        if (!in(u32(rec + 8), u32(rec + 12))) return std::nullopt;
    }
    const Table cmap = table("cmap"), head = table("head"), hhea = table("hhea"), hmtx = table("hmtx"),
                maxp = table("maxp"), loca = table("loca"), glyf = table("glyf");
    if (!cmap.found || cmap.length < 4 || !head.found || head.length < 54 || !hhea.found || hhea.length < 36 ||
        !hmtx.found || !maxp.found || maxp.length < 6 || !glyf.found || !loca.found)
        return std::nullopt;

    const uint32_t glyphs = u16(maxp.at + 4), longMetrics = u16(hhea.at + 34);
    if (glyphs == 0 || longMetrics == 0 || longMetrics > glyphs ||
        hmtx.length < uint64_t(longMetrics) * 4 + uint64_t(glyphs - longMetrics) * 2)
        return std::nullopt;
    const uint32_t locFormat = u16(head.at + 50);
    if (locFormat > 1) return std::nullopt;
    const uint64_t entry = locFormat ? 4 : 2;
    if (loca.length < (uint64_t(glyphs) + 1) * entry) return std::nullopt;
    uint64_t previous = 0;
    for (uint32_t g = 0; g <= glyphs; ++g) {
        const uint64_t at = locFormat ? u32(loca.at + g * 4) : uint64_t(u16(loca.at + g * 2)) * 2;
        // A glyph with an outline starts with its 10-byte header.
        if (at < previous || at > glyf.length || (at > previous && at - previous < 10)) return std::nullopt;
        previous = at;
    }

    // Every Unicode map stb_truetype might choose, with what its look-up reads.
    const uint32_t maps = u16(cmap.at + 2);
    if (cmap.length < 4 + uint64_t(maps) * 8) return std::nullopt;
    const uint64_t cmapEnd = cmap.at + cmap.length;
    bool anyMap = false;
    for (uint32_t i = 0; i < maps; ++i) {
        const uint64_t rec = cmap.at + 4 + uint64_t(i) * 8;
        const uint32_t platform = u16(rec), encoding = u16(rec + 2);
        if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
        anyMap = true;
        const uint64_t m = cmap.at + u32(rec + 4);
        const auto fits = [&](uint64_t at, uint64_t n) { return at <= cmapEnd && n <= cmapEnd - at; };
        if (!fits(m, 4)) return std::nullopt;
        const uint32_t format = u16(m);
        if (format == 0) {
            if (!fits(m, u16(m + 2))) return std::nullopt;
        } else if (format == 6) {
            if (!fits(m, 10) || !fits(m + 10, uint64_t(u16(m + 8)) * 2)) return std::nullopt;
        } else if (format == 12 || format == 13) {
            if (!fits(m, 16) || !fits(m + 16, uint64_t(u32(m + 12)) * 12)) return std::nullopt;
        } else if (format == 4) {
            if (!fits(m, 14)) return std::nullopt;
            const uint32_t segs = u16(m + 6) / 2;
            if (segs == 0 || !fits(m + 14, uint64_t(segs) * 8 + 2)) return std::nullopt;
            // The binary search steps by these; only the values the format defines stay inside.
            uint32_t range = 1, selector = 0;
            while (range * 2 <= segs) range *= 2, ++selector;
            if (u16(m + 8) != range * 2 || u16(m + 10) != selector || u16(m + 12) != (segs - range) * 2)
                return std::nullopt;
            for (uint32_t s = 0; s < segs; ++s) {
                const uint32_t end = u16(m + 14 + s * 2), first = u16(m + 16 + segs * 2 + s * 2);
                const uint64_t rangeAt = m + 16 + uint64_t(segs) * 6 + s * 2;
                const uint32_t rangeOffset = u16(rangeAt);
                if (rangeOffset != 0 && first <= end && !fits(rangeAt + rangeOffset + uint64_t(end - first) * 2, 2))
                    return std::nullopt;
            }
        } else {
            return std::nullopt;  // a map stb_truetype cannot read
        }
    }
    if (!anyMap) return std::nullopt;
    return uint32_t(start);
}

constexpr int kSizes[] = {10, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 56, 64, 72, 80, 96, 112, 128, 160};
constexpr int kSolid = 4;  // the full-coverage block in the top-left corner
}  // namespace

Font::Font()
    : impl_{std::make_unique<Impl>(), std::make_unique<Impl>()},
      atlas_(static_cast<uint8_t*>(std::calloc(size_t(kAtlasSize) * kAtlasSize, 1))) {
    if (!atlas_) throw std::bad_alloc();
    clearAtlas();
}
Font::~Font() = default;

bool Font::load(const std::string& path) { return loadFace(path, 0); }
bool Font::loadDisplay(const std::string& path) { return loadFace(path, 1); }

bool Font::loadFace(const std::string& path, int face) {
    // One read of the whole file: a character at a time costs milliseconds of
    // start-up for a font of a few hundred kilobytes. A file that fails leaves
    // the font loaded before (or none) as it was.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size < 0) {
        Log::error("font: cannot open " + path);
        return false;
    }
    auto next = std::make_unique<Impl>();
    next->data.resize(size_t(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(next->data.data()), size)) {
        Log::error("font: cannot read " + path);
        return false;
    }
    const std::optional<uint32_t> start = checkedFontStart(next->data);
    if (!start || !stbtt_InitFont(&next->info, next->data.data(), int(*start))) {
        Log::error("font: not a TrueType font: " + path);
        return false;
    }
    next->ok = true;
    stbtt_GetFontVMetrics(&next->info, &next->ascent, &next->descent, &next->lineGap);
    impl_[face] = std::move(next);
    // Glyphs of another font: the atlas starts afresh (a fresh one already is).
    if (!glyphs_.empty()) {
        glyphs_.clear();
        clearAtlas();
    }
    return true;
}

bool Font::loaded() const { return impl_[0]->ok; }

const Font::Impl& Font::of(Typeface face) const {
    return face == Typeface::Display && impl_[1]->ok ? *impl_[1] : *impl_[0];
}

int Font::bakedSize(float pixels) {
    for (int s : kSizes)
        if (float(s) >= pixels * 0.94f) return s;
    return kSizes[std::size(kSizes) - 1];
}

void Font::clearAtlas() {
    // The rows written since the last fresh start go back to blank, here and
    // (as dirty rows) in the texture.
    std::fill_n(atlas_.get(), size_t(used_) * kAtlasSize, uint8_t(0));
    for (int y = 0; y < kSolid; ++y)
        for (int x = 0; x < kSolid; ++x) atlas_[size_t(y) * kAtlasSize + size_t(x)] = 255;
    dirty0_ = 0;
    used_ = dirty1_ = std::max(used_, kSolid + 1);
    shelfX_ = kSolid + 1;
    shelfY_ = 0;
    shelfH_ = kSolid;
    full_ = false;
}

void Font::beginFrame() {
    if (!full_) return;
    glyphs_.clear();
    clearAtlas();
}

bool Font::takeDirty(int& row0, int& row1) {
    if (dirty1_ <= dirty0_) return false;
    row0 = dirty0_;
    row1 = dirty1_;
    dirty0_ = kAtlasSize;
    dirty1_ = 0;
    return true;
}

const Font::Glyph& Font::glyph(uint32_t codePoint, int size, Typeface face) {
    const uint64_t key = (uint64_t(face) << 56) | (uint64_t(size) << 32) | codePoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    const Impl* f = &of(face);
    if (!f->ok) return glyphs_[key] = g;
    int index = stbtt_FindGlyphIndex(&f->info, int(codePoint));
    // A character the display face lacks comes from the body face, scaled to
    // the display face's line so that it sits on the same baseline.
    float scale = stbtt_ScaleForPixelHeight(&f->info, float(size));
    if (index <= 0 && f != impl_[0].get() && impl_[0]->ok) {
        const float ascent = float(f->ascent) * scale;
        f = impl_[0].get();
        index = stbtt_FindGlyphIndex(&f->info, int(codePoint));
        scale = ascent / float(f->ascent);
    }
    // A map may name glyphs the font does not have: those draw as its missing glyph.
    if (index < 0 || index >= f->info.numGlyphs) index = 0;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f->info, index, &adv, &lsb);
    g.advance = float(adv) * scale;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&f->info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    if (gw > 0 && gh > 0) {
        if (shelfX_ + gw + 1 > kAtlasSize) {
            shelfX_ = 0;
            shelfY_ += shelfH_ + 1;
            shelfH_ = 0;
        }
        if (shelfY_ + gh > kAtlasSize || gw > kAtlasSize) {
            // Not cached: it is baked again once the atlas starts afresh.
            full_ = true;
            static Glyph missing;
            missing = g;
            return missing;
        }
        stbtt_MakeGlyphBitmap(&f->info, &atlas_[size_t(shelfY_) * kAtlasSize + size_t(shelfX_)], gw, gh,
                              kAtlasSize, scale, scale, index);
        g.x0 = float(x0), g.y0 = float(y0), g.x1 = float(x1), g.y1 = float(y1);
        g.u0 = float(shelfX_) / kAtlasSize;
        g.v0 = float(shelfY_) / kAtlasSize;
        g.u1 = float(shelfX_ + gw) / kAtlasSize;
        g.v1 = float(shelfY_ + gh) / kAtlasSize;
        g.drawn = true;
        const int below = std::min(kAtlasSize, shelfY_ + gh + 1);  // and the blank row a filtered edge reads
        dirty0_ = std::min(dirty0_, shelfY_);
        dirty1_ = std::max(dirty1_, below);
        used_ = std::max(used_, below);
        shelfX_ += gw + 1;
        shelfH_ = std::max(shelfH_, gh);
    }
    return glyphs_[key] = g;
}

float Font::ascent(int size, Typeface face) const {
    const Impl& f = of(face);
    return f.ok ? float(f.ascent) * stbtt_ScaleForPixelHeight(&f.info, float(size)) : 0;
}
float Font::descent(int size, Typeface face) const {
    const Impl& f = of(face);
    return f.ok ? float(f.descent) * stbtt_ScaleForPixelHeight(&f.info, float(size)) : 0;
}
float Font::lineHeight(int size, Typeface face) const {
    const Impl& f = of(face);
    return f.ok ? float(f.ascent - f.descent + f.lineGap) * stbtt_ScaleForPixelHeight(&f.info, float(size))
                : float(size);
}
float Font::kerning(uint32_t a, uint32_t b, int size, Typeface face) const {
    const Impl& f = of(face);
    if (!f.ok) return 0;
    return float(stbtt_GetCodepointKernAdvance(&f.info, int(a), int(b))) * stbtt_ScaleForPixelHeight(&f.info, float(size));
}

float Font::measure(std::string_view utf8, float pixels, Typeface face) {
    const int size = bakedSize(pixels);
    const float k = pixels / float(size);
    float w = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = nextCodePoint(utf8, i);
        if (prev) w += kerning(prev, cp, size, face);
        w += glyph(cp, size, face).advance;
        prev = cp;
    }
    return w * k;
}

float Font::capHeight(float pixels, Typeface face) {
    const int size = bakedSize(pixels);
    return -glyph('H', size, face).y0 * pixels / float(size);
}

}  // namespace fh
