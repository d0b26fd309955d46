#include "platform/windowed/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <new>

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
constexpr int kSizes[] = {10, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 56, 64, 72, 80, 96, 112, 128, 160};
constexpr int kSolid = 4;  // the full-coverage block in the top-left corner
}  // namespace

Font::Font()
    : impl_(std::make_unique<Impl>()),
      atlas_(static_cast<uint8_t*>(std::calloc(size_t(kAtlasSize) * kAtlasSize, 1))) {
    if (!atlas_) throw std::bad_alloc();
    clearAtlas();
}
Font::~Font() = default;

bool Font::load(const std::string& path) {
    // One read of the whole file: a character at a time costs milliseconds of
    // start-up for a font of a few hundred kilobytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size < 0) {
        Log::error("font: cannot open " + path);
        return false;
    }
    impl_->data.resize(size_t(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(impl_->data.data()), size)) {
        Log::error("font: cannot read " + path);
        return false;
    }
    impl_->ok = stbtt_InitFont(&impl_->info, impl_->data.data(), stbtt_GetFontOffsetForIndex(impl_->data.data(), 0));
    if (!impl_->ok) {
        Log::error("font: not a TrueType font: " + path);
        return false;
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    // Glyphs of another font: the atlas starts afresh (a fresh one already is).
    if (!glyphs_.empty()) {
        glyphs_.clear();
        clearAtlas();
    }
    return true;
}

bool Font::loaded() const { return impl_->ok; }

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

const Font::Glyph& Font::glyph(uint32_t codePoint, int size) {
    const uint64_t key = (uint64_t(size) << 32) | codePoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    if (!impl_->ok) return glyphs_[key] = g;
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, float(size));
    const int index = stbtt_FindGlyphIndex(&impl_->info, int(codePoint));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, index, &adv, &lsb);
    g.advance = float(adv) * scale;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&impl_->info, index, scale, scale, &x0, &y0, &x1, &y1);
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
        stbtt_MakeGlyphBitmap(&impl_->info, &atlas_[size_t(shelfY_) * kAtlasSize + size_t(shelfX_)], gw, gh,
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

float Font::ascent(int size) const {
    return impl_->ok ? float(impl_->ascent) * stbtt_ScaleForPixelHeight(&impl_->info, float(size)) : 0;
}
float Font::descent(int size) const {
    return impl_->ok ? float(impl_->descent) * stbtt_ScaleForPixelHeight(&impl_->info, float(size)) : 0;
}
float Font::lineHeight(int size) const {
    return impl_->ok ? float(impl_->ascent - impl_->descent + impl_->lineGap) *
                           stbtt_ScaleForPixelHeight(&impl_->info, float(size))
                     : float(size);
}
float Font::kerning(uint32_t a, uint32_t b, int size) const {
    if (!impl_->ok) return 0;
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(a), int(b))) *
           stbtt_ScaleForPixelHeight(&impl_->info, float(size));
}

float Font::measure(std::string_view utf8, float pixels) {
    const int size = bakedSize(pixels);
    const float k = pixels / float(size);
    float w = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = nextCodePoint(utf8, i);
        if (prev) w += kerning(prev, cp, size);
        w += glyph(cp, size).advance;
        prev = cp;
    }
    return w * k;
}

}  // namespace fh
