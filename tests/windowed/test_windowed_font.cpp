// Loading a font file: anything that is not a sound TrueType font is refused
// before the rasteriser reads it, and leaves the font loaded before as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/windowed/Font.h"
#include "platform/windowed/Windowed.h"
#include "tests/TempFolder.h"

using namespace fh;

namespace {

using Bytes = std::vector<unsigned char>;

// A path that cannot be opened gives an empty vector rather than an error, which is why the test
// checks the size of the real font first.
Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// TrueType stores its numbers high byte first, so the bytes 0, 1, 0, 0 read as 0x00010000. The
// caller must make sure that four bytes exist from `at` on.
uint32_t be32(const Bytes& d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}
// Bits above the low 16 are dropped, and put32 relies on that when it passes the whole value for
// its second half.
void put16(Bytes& d, size_t at, uint32_t v) {
    d[at] = uint8_t(v >> 8);
    d[at + 1] = uint8_t(v);
}
void put32(Bytes& d, size_t at, uint32_t v) {
    put16(d, at, v >> 16);
    put16(d, at + 2, v);
}

// Where a table's record sits in the directory of a plain (not collection) font.
size_t recordOf(const Bytes& d, const char* tag) {
    // The table count is in bytes 4 and 5. The records follow the 12-byte header at 16 bytes each,
    // so the third one starts at 12 + 2 * 16 = 44. A missing tag fails the test and returns 0,
    // which is no valid record position.
    const size_t tables = size_t(d[4]) << 8 | d[5];
    for (size_t i = 0; i < tables; ++i)
        if (std::memcmp(&d[12 + i * 16], tag, 4) == 0) return 12 + i * 16;
    ADD_FAILURE() << "the font has no " << tag;
    return 0;
}
// A record holds tag, checksum, offset and length, four bytes each, so the table's place in the
// file is at +8.
size_t tableOf(const Bytes& d, const char* tag) { return be32(d, recordOf(d, tag) + 8); }

// What a font produces for fixed requests, in a form that can be compared before and after a
// refused load.
struct Drawn {
    Font::Glyph glyph;
    float width = 0, line = 0;
    Bytes rows;  // the atlas rows the glyph reaches
};

Drawn draw(Font& font) {
    Drawn d;
    // The glyph is asked for before the atlas is copied, so that its pixels are in the copy.
    d.glyph = font.glyph('W', 48);
    d.width = font.measure("Fernhollow", 40);
    d.line = font.lineHeight(48);
    // v1 is the glyph's lower edge as a fraction of the atlas height. The product is cut to a
    // whole number, and the extra row takes in a partly covered last one.
    const size_t rows = size_t(d.glyph.v1 * Font::kAtlasSize) + 1;
    d.rows.assign(font.atlas(), font.atlas() + rows * Font::kAtlasSize);
    return d;
}

}  // namespace

TEST(FontFile, AnythingButASoundFontIsRefusedAndLeavesTheLoadedFontDrawing) {
    const std::string real = WindowedOptions().fontPath;
    const Bytes font = readAll(real);
    // The cases below cut and patch this data at fixed places, so a missing or tiny font must stop
    // the test here.
    ASSERT_GT(font.size(), 100000u) << real;
    test_support::TempFolder dir("font");

    struct Case {
        const char* name;
        std::function<Bytes()> bytes;  // none: the path is missing
    };
    // Each damaging case works on its own copy of `font`, so the cases do not affect one another
    // and can be built again for the second loop.
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", [] { return Bytes{}; }},
        {"5 bytes", [] { return Bytes{0, 1, 0, 0, 0}; }},
        {"12 bytes of junk", [] { return Bytes{'j', 'u', 'n', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}; }},
        {"a text file",
         [] {
             const std::string text = "Fernhollow\nThis is a note, not a font.\n";
             return Bytes(text.begin(), text.end());
         }},
        {"the header only", [&] { return Bytes(font.begin(), font.begin() + 12); }},
        {"cut in the table directory", [&] { return Bytes(font.begin(), font.begin() + 100); }},
        {"cut in half", [&] { return Bytes(font.begin(), font.begin() + std::ptrdiff_t(font.size() / 2)); }},
        {"one byte short", [&] { return Bytes(font.begin(), font.end() - 1); }},
        {"a table placed past the end",
         [&] {
             Bytes d = font;
             // Overwrites the offset field of the record. The value is so close to the 32-bit
             // limit that adding a length of 256 or more wraps round to a small number, so a range
             // check done in 32 bits would let it pass.
             put32(d, recordOf(d, "glyf") + 8, 0xFFFFFF00u);
             return d;
         }},
        {"more glyphs than locations",
         [&] {
             Bytes d = font;
             // The glyph count sits after the 4-byte version. It now claims 65535 glyphs while the
             // location table keeps its old size.
             put16(d, tableOf(d, "maxp") + 4, 0xFFFF);
             return d;
         }},
        {"a character map pointing outside",
         [&] {
             Bytes d = font;
             const size_t cmap = tableOf(d, "cmap");
             // The count of encoding records is at +2 and the 8-byte records start at +4, each
             // with its subtable offset in the last four bytes. All of them are changed, so no
             // usable map is left to fall back on.
             for (size_t i = 0; i < (size_t(d[cmap + 2]) << 8 | d[cmap + 3]); ++i)
                 put32(d, cmap + 4 + i * 8 + 4, 0x7FFFFFF0u);
             return d;
         }},
        {"a collection naming a font past the end",
         [] {
             // The header promises one font at offset 0x00100000, a megabyte into a file of 16
             // bytes.
             return Bytes{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0x00, 0x10, 0x00, 0x00};
         }},
    };

    // With no font loaded before: still none.
    for (const Case& c : cases) {
        const std::string path = dir / "font.ttf";
        std::remove(path.c_str());
        if (c.bytes) writeAll(path, c.bytes());
        Font fresh;
        EXPECT_FALSE(fresh.load(path)) << c.name;
        EXPECT_FALSE(fresh.loaded()) << c.name;
        // Asking for a glyph or a width with no font loaded must be harmless: nothing drawn and a
        // width of zero.
        EXPECT_FALSE(fresh.glyph('W', 48).drawn) << c.name;
        EXPECT_EQ(fresh.measure("Fernhollow", 40), 0.0f) << c.name;
    }

    // After the real font: it stays, and draws as before.
    Font loaded;
    ASSERT_TRUE(loaded.load(real));
    const Drawn before = draw(loaded);
    ASSERT_TRUE(before.glyph.drawn);
    ASSERT_GT(before.width, 100.0f);
    for (const Case& c : cases) {
        const std::string path = dir / "font.ttf";
        // The first loop left its last file under this name; without the removal the "missing"
        // case would find that one.
        std::remove(path.c_str());
        if (c.bytes) writeAll(path, c.bytes());
        EXPECT_FALSE(loaded.load(path)) << c.name;
        ASSERT_TRUE(loaded.loaded()) << c.name;
        const Drawn after = draw(loaded);
        EXPECT_TRUE(after.glyph.drawn) << c.name;
        EXPECT_EQ(after.glyph.v1, before.glyph.v1) << c.name;
        EXPECT_EQ(after.width, before.width) << c.name;
        EXPECT_EQ(after.line, before.line) << c.name;
        // Compared byte for byte, so a refused load may not clear or redraw the atlas either.
        EXPECT_EQ(after.rows, before.rows) << c.name;
    }
    // A new glyph is still baked from the real font's outlines.
    EXPECT_TRUE(loaded.glyph(0xEB, 48).drawn);

    // And the real font, copied whole, loads.
    writeAll(dir / "copy.ttf", font);
    // Shows that the refusals above come from the damage and not from the way the test writes its
    // files.
    Font copy;
    EXPECT_TRUE(copy.load(dir / "copy.ttf"));
    EXPECT_EQ(draw(copy).rows, before.rows);
}

// The display face draws titles and numbers in letters of its own, on the
// atlas the body face uses; a character it lacks comes from the body face,
// and while it is not loaded the body face stands in for it.
TEST(FontFaces, TheDisplayFaceHasItsOwnLettersAndFallsBackToTheBodyFace) {
    const WindowedOptions o;
    Font font;
    ASSERT_TRUE(font.load(o.fontPath));
    const float bodyWidth = font.measure("Fernhollow 6200", 48);
    EXPECT_EQ(font.measure("Fernhollow 6200", 48, Typeface::Display), bodyWidth);
    ASSERT_TRUE(font.loadDisplay(o.displayFontPath)) << o.displayFontPath;
    EXPECT_NE(font.measure("Fernhollow 6200", 48, Typeface::Display), bodyWidth);
    EXPECT_EQ(font.measure("Fernhollow 6200", 48), bodyWidth);
    const Font::Glyph body = font.glyph('W', 48), display = font.glyph('W', 48, Typeface::Display);
    ASSERT_TRUE(body.drawn && display.drawn);
    EXPECT_NE(body.u0, display.u0);
    // The turning arrow of the reload control is the body face's.
    const Font::Glyph arrow = font.glyph(0x21BB, 48, Typeface::Display);
    EXPECT_TRUE(arrow.drawn);
    EXPECT_NEAR(arrow.advance, font.glyph(0x21BB, 48).advance, font.glyph(0x21BB, 48).advance * 0.35f);
    // Capitals of either face stand a good part of the text's height.
    for (Typeface f : {Typeface::Body, Typeface::Display}) {
        EXPECT_GT(font.capHeight(100, f), 55);
        EXPECT_LT(font.capHeight(100, f), 85);
    }
}
