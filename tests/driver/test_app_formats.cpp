// The driver's number words and printed floats, against the C++ library's own
// exact conversions (std::from_chars / std::to_chars) on this desktop: the
// formats are built on strtof and snprintf alone so that the web build, whose
// library lacks the floating-point ones, prints the same lines.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/Formats.h"

namespace {

// How a float word was read before: trimmed, one '+' dropped, the rest exactly
// one number for from_chars, finite. One change: "+-5" was read as -5 and is
// no number now (one sign at most).
bool oracleRead(std::string_view s, float& out) {
    s = text::trim(s);
    // from_chars accepts a leading '-' but no '+', so the plus is taken off by hand. Without the
    // check below, "+-5" would become "-5" and pass.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Each test refuses a different kind of word: ec reports "abc" as no number and "1e39" or
    // "1e-50" as out of range, p stops short of the end on "12abc" and "5e", and isfinite turns
    // away "inf" and "nan", which from_chars itself reads. out is written only after all of them
    // pass.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string oraclePrint(float v) {
    // to_chars would give "-0" for negative zero, while the expected print is "0" for both zeros.
    if (v == 0) return "0";
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

// Copying the bytes gives the float with exactly these bits; a cast would convert the integer's
// value instead.
float fromBits(uint32_t b) {
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

TEST(DriverFormats, FloatsPrintAsBefore) {
    struct Case {
        float v;
        const char* printed;
    };
    // The shorter of plain and exponent notation wins, and plain wins a tie: 0.0001 takes six
    // characters against five for "1e-04", but "0.001" and "1e-03" both take five. 123456790 has
    // no float of its own; the nearest is 123456792, printed in full.
    const Case cases[] = {
        {0.1f, "0.1"},
        {60, "60"},
        {1.0f / 60, "0.016666668"},
        {-2.5e-3f, "-0.0025"},
        {1e30f, "1e+30"},
        {1e-5f, "1e-05"},
        {1e-4f, "1e-04"},
        {0.001f, "0.001"},
        {123456790.f, "123456792"},
        {16777216.f, "16777216"},
        {1e10f, "1e+10"},
        {3.4028235e38f, "3.4028235e+38"},
        {1.4e-45f, "1e-45"},
        {-0.0f, "0"},
        {0.100000024f, "0.100000024"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(text::formatFloat(c.v), c.printed) << c.printed;

    // Every power of two and its two neighbours (where the gaps below and
    // above differ), a spread of bit patterns over the whole range, and the
    // round numbers a script is likely to hold.
    std::vector<float> values;
    // From the smallest subnormal, 2^-149, to the largest finite power of two. The lower neighbour
    // of 2^-149 is 0.
    for (int e = -149; e <= 127; ++e) {
        const float p = std::ldexp(1.0f, e);
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0f));
        values.push_back(std::nextafter(p, std::numeric_limits<float>::infinity()));
    }
    // 0x7f800000 is the pattern of infinity, so the loop covers only finite, non-negative floats,
    // about 130,000 of them. Negative ones come from the sign loop below.
    for (uint64_t b = 0; b < 0x7f800000ull; b += 16411) values.push_back(fromBits(uint32_t(b)));
    for (int i = -2000; i <= 2000; ++i) {
        values.push_back(float(i));
        values.push_back(float(i) / 100);
        values.push_back(float(i) * 1e6f);
    }
    for (int e = -45; e <= 38; ++e) {
        const float p = std::pow(10.0f, float(e));
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0f));
        values.push_back(std::nextafter(p, std::numeric_limits<float>::infinity()));
    }
    int differing = 0;
    for (float v : values)
        for (float s : {v, -v}) {
            if (!std::isfinite(s)) continue;
            const std::string got = text::formatFloat(s), want = oraclePrint(s);
            // The increment runs only on a mismatch, so differing counts them all while just the
            // first ten are written out.
            if (got != want && ++differing <= 10) ADD_FAILURE() << want << " printed as " << got;
            float back = 0;
            // Comparing with == lets -0 pass, since it prints as "0" and reads back as positive
            // zero.
            EXPECT_TRUE(text::readNumber(got, back) && back == s) << got << " does not read back";
        }
    EXPECT_EQ(differing, 0) << "of " << values.size() * 2;
}

TEST(DriverFormats, NumberWordsReadAsBefore) {
    struct Case {
        const char* word;
        bool ok;
        float v;
    };
    // strtof alone would take "nan", "inf" and "0x10" (as 16), so these rows hold the reader to
    // plain decimals. A subnormal such as 1e-40 is still a number, but 1e-50 rounds to nothing and
    // is refused.
    const Case cases[] = {
        {"1.5", true, 1.5f},     {"+1.5", true, 1.5f},      {"-0.25", true, -0.25f},   {" 2\t", true, 2},
        {"2\r", true, 2},        {".5", true, 0.5f},        {"5.", true, 5},           {"1e3", true, 1000},
        {"1E-3", true, 0.001f},  {"1e+3", true, 1000},      {"1e-40", true, 1e-40f},   {"0e999", true, 0},
        {"-0", true, -0.0f},     {"3.4028235e38", true, 3.4028235e38f},
        {"1e39", false, 0},      {"1e-50", false, 0},       {"nan", false, 0},         {"inf", false, 0},
        {"infinity", false, 0},  {"0x10", false, 0},        {"12abc", false, 0},       {"5e", false, 0},
        {"1e+", false, 0},       {"", false, 0},            {"+", false, 0},           {"-", false, 0},
        {".", false, 0},         {"+-5", false, 0},         {"--5", false, 0},         {"1 2", false, 0},
        {"1,5", false, 0},       {"e5", false, 0},
    };
    for (const Case& c : cases) {
        // No accepted row holds -7, so a value still at -7 shows that a refused word left it
        // alone.
        float v = -7;
        EXPECT_EQ(text::readNumber(c.word, v), c.ok) << "'" << c.word << "'";
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.word;
            // -0 == 0 holds, so only the sign bit can tell whether "-0" kept its sign.
            EXPECT_EQ(std::signbit(v), std::signbit(c.v)) << c.word;
        } else {
            EXPECT_EQ(v, -7) << "a refused word changed the value: " << c.word;
        }
    }

    // Random words over the characters numbers are made of.
    std::mt19937 random(7);
    // Blanks are in the alphabet so that words get them at the ends, where they are trimmed, and
    // in the middle, where they spoil the number.
    const std::string alphabet = "0123456789.eE+- \t";
    int differing = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string w;
        const int n = 1 + int(random() % 12);
        for (int k = 0; k < n; ++k) w += alphabet[random() % alphabet.size()];
        float got = -7, want = -7;
        const bool ok = text::readNumber(w, got), wantOk = oracleRead(w, want);
        // Both values start at -7, so a reader that refuses a word but still writes to its output
        // is caught here too.
        if ((ok != wantOk || got != want) && ++differing <= 10)
            ADD_FAILURE() << "'" << w << "': " << ok << " " << got << ", before " << wantOk << " " << want;
    }
    EXPECT_EQ(differing, 0);
}

TEST(DriverFormats, WholeNumbersAndWords) {
    int32_t i = 0;
    EXPECT_TRUE(text::readNumber("-2147483648", i) && i == INT32_MIN);
    EXPECT_TRUE(text::readNumber("+2147483647", i) && i == INT32_MAX);
    EXPECT_FALSE(text::readNumber("2147483648", i));
    EXPECT_FALSE(text::readNumber("1.5", i));
    EXPECT_FALSE(text::readNumber("+-1", i));
    EXPECT_FALSE(text::readNumber("", i));
    size_t k = 0;
    EXPECT_TRUE(text::readNumber("3", k) && k == 3);
    // An unsigned read must refuse the minus sign, not wrap round to a huge count as strtoul does.
    EXPECT_FALSE(text::readNumber("-1", k));
    uint32_t u = 0;
    EXPECT_TRUE(text::readNumber("4294967295", u) && u == UINT32_MAX);
    EXPECT_FALSE(text::readNumber("4294967296", u));

    std::string_view rest;
    // The rest loses its outer blanks and the carriage return but keeps the tab between its own
    // words.
    EXPECT_EQ(text::word(" \tcall  a\tb \r", rest), "call");
    EXPECT_EQ(rest, "a\tb");
    float xyz[3];
    EXPECT_TRUE(text::readNumbers("1\t-2  0.5", xyz, 3));
    EXPECT_EQ(xyz[1], -2);
    // The count must match exactly: two numbers or four are refused when three are asked for.
    EXPECT_FALSE(text::readNumbers("1 2", xyz, 3));
    EXPECT_FALSE(text::readNumbers("1 2 3 4", xyz, 3));
}

}  // namespace
