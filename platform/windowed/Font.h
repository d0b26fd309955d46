// A TrueType font (stb_truetype) with glyphs baked on demand into one
// single-channel atlas, at a ladder of pixel sizes; text is UTF-8.
//
// It holds two faces: the body face (load) for running text, and the display
// face (loadDisplay) for titles, numbers and captions. Both share the atlas;
// the display face falls back to the body face while it is not loaded, and
// for a character it lacks.
//
// The atlas also holds a block of full coverage at its corner, so plain
// rectangles and text share one texture and one draw call. When the atlas
// fills up it starts afresh at the next beginFrame().
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Typeface.h"

namespace fh {

// The next code point of `s` from byte `i` (advanced past it); malformed or
// cut-off sequences read as U+FFFD and consume one byte.
uint32_t nextCodePoint(std::string_view s, size_t& i);
std::vector<uint32_t> decodeUtf8(std::string_view s);

class Font {
public:
    static constexpr int kAtlasSize = 1024;

    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box from the pen, y down, pixels at the baked size
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
        bool drawn = false;  // has pixels in the atlas
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool load(const std::string& path);
    bool loadDisplay(const std::string& path);
    bool loaded() const;

    // The baked size used for text of `pixels` height.
    static int bakedSize(float pixels);
    // The glyph for a code point at a baked size (baking it now if needed).
    const Glyph& glyph(uint32_t codePoint, int size, Typeface face = Typeface::Body);
    float ascent(int size, Typeface face = Typeface::Body) const;
    float descent(int size, Typeface face = Typeface::Body) const;  // negative
    float lineHeight(int size, Typeface face = Typeface::Body) const;
    float kerning(uint32_t a, uint32_t b, int size, Typeface face = Typeface::Body) const;
    // Width of a run of text at `pixels` height.
    float measure(std::string_view utf8, float pixels, Typeface face = Typeface::Body);
    // The height of a capital above the baseline, as drawn at `pixels`.
    float capHeight(float pixels, Typeface face = Typeface::Body);

    // Atlas coverage, kAtlasSize x kAtlasSize bytes; the dirty rows since the
    // last takeDirty(). Only the rows glyphs have reached (and the row under
    // each, which a filtered edge reads) are ever written or dirty: the rest
    // of the atlas takes no memory, here or in the texture it is copied to.
    const uint8_t* atlas() const { return atlas_.get(); }
    bool takeDirty(int& row0, int& row1);
    // Rows [0, rows()) are all the atlas has ever written: a texture this
    // tall holds everything drawn.
    int rows() const { return used_; }
    // UV of the full-coverage block.
    float solidU() const { return 1.0f / kAtlasSize; }
    float solidV() const { return 1.0f / kAtlasSize; }
    // Starts the atlas afresh if it filled up during the last frame.
    void beginFrame();
    // A glyph found no room since the atlas last started afresh (it was
    // measured, and drawn as nothing).
    bool filled() const { return full_; }

private:
    void clearAtlas();
    bool loadFace(const std::string& path, int face);
    struct Impl;
    // The face that draws `face`: the display face while it is loaded, else the body face.
    const Impl& of(Typeface face) const;
    std::unique_ptr<Impl> impl_[2];
    struct FreeBytes {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t[], FreeBytes> atlas_;  // calloc'd: untouched rows stay unmapped zero pages
    int used_ = 0;  // rows [0, used_) have been written since the atlas was made
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirty0_ = 0, dirty1_ = 0;
    bool full_ = false;
};

}  // namespace fh
