// [SECTION] words
// [SECTION] numbers read
// [SECTION] numbers printed
// [SECTION] UTF-8 and JSON strings
#include "app/Formats.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <system_error>

namespace text {

// [SECTION] words

namespace {
bool blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view word(std::string_view s, std::string_view& rest) {
    s = trim(s);
    size_t end = s.find_first_of(" \t");
    rest = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
    return s.substr(0, end);
}

bool splitArguments(std::string_view s, std::vector<std::string_view>& out) {
    out.clear();
    s = trim(s);
    while (!s.empty()) {
        size_t end = 0;
        if (s.front() == '"') {
            end = 1;
            while (end < s.size() && s[end] != '"') end += s[end] == '\\' ? 2 : 1;
            if (end >= s.size()) return false;
            ++end;
            if (end < s.size() && !blank(s[end])) return false;
        } else {
            end = std::min(s.find_first_of(" \t"), s.size());
        }
        out.push_back(s.substr(0, end));
        s = trim(s.substr(end));
    }
    return true;
}

// [SECTION] numbers read

namespace {

// One sign at most: "+5" reads as 5, "+-5" is not a number.
std::string_view unsigned_part(std::string_view s, bool& negative) {
    negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    return s;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

template <class T>
bool readInteger(std::string_view s, T& out) {
    s = trim(s);
    bool negative = false;
    std::string_view body = unsigned_part(s, negative);
    if (body.empty() || !digit(body.front())) return false;
    // from_chars takes the minus sign itself and refuses it for unsigned types.
    const char* first = negative ? body.data() - 1 : body.data();
    T value{};
    auto [p, ec] = std::from_chars(first, body.data() + body.size(), value);
    if (ec != std::errc() || p != body.data() + body.size()) return false;
    out = value;
    return true;
}

// The "C" locale, whatever the process's own is, so '.' is the decimal point.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    return c;
}

float readC(const char* s, char** end) { return strtof_l(s, end, cLocale()); }

}  // namespace

bool readNumber(std::string_view s, int32_t& out) { return readInteger(s, out); }
bool readNumber(std::string_view s, uint32_t& out) { return readInteger(s, out); }
bool readNumber(std::string_view s, size_t& out) { return readInteger(s, out); }

bool readNumber(std::string_view s, float& out) {
    s = trim(s);
    bool negative = false;
    const std::string_view body = unsigned_part(s, negative);
    // Digits with an optional point, at least one digit, then an optional
    // complete exponent. strtof alone would also take hex, "inf" and "nan".
    size_t i = 0, digits = 0;
    bool nonzero = false;
    auto mantissaDigits = [&] {
        for (; i < body.size() && digit(body[i]); ++i, ++digits) nonzero |= body[i] != '0';
    };
    mantissaDigits();
    if (i < body.size() && body[i] == '.') {
        ++i;
        mantissaDigits();
    }
    if (digits == 0) return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        const size_t expStart = i;
        while (i < body.size() && digit(body[i])) ++i;
        if (i == expStart) return false;
    }
    if (i != body.size()) return false;
    const std::string copy = std::string(negative ? "-" : "") + std::string(body);
    char* end = nullptr;
    const float value = readC(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
    // A value below the smallest float would come back as 0: not what was written.
    if (value == 0 && nonzero) return false;
    out = value;
    return true;
}

bool readNumbers(std::string_view s, float* out, int count) {
    std::string_view rest = s;
    for (int i = 0; i < count; ++i)
        if (!readNumber(word(rest, rest), out[i])) return false;
    return trim(rest).empty();
}

// [SECTION] numbers printed

namespace {

// The significant digits of `v` (> 0) rounded to `precision` of them, and the
// decimal exponent of the first: v ~ d.ddd x 10^exponent. The decimal point
// printf writes is skipped whatever it is.
void roundedDigits(float v, int precision, std::string& digits, int& exponent) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, double(v));
    digits.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (digit(*p)) digits += *p;
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

// The digits one unit larger in their last place ("129" -> "130", "99" -> "10"
// with the exponent one up).
void nextUp(std::string& digits, int& exponent) {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
        ++digits[i - 1];
        return;
    }
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++exponent;
}

std::string scientific(const std::string& digits, int exponent) {
    std::string s(1, digits[0]);
    if (digits.size() > 1) s += "." + digits.substr(1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return s + buf;
}

bool readsBack(const std::string& digits, int exponent, float v) {
    const std::string s = scientific(digits, exponent);
    return readC(s.c_str(), nullptr) == v;
}

}  // namespace

std::string formatFloat(float v) {
    if (v == 0) return "0";  // also -0
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    const std::string sign = v < 0 ? "-" : "";
    const float a = std::fabs(v);

    // The fewest digits that read back. The nearest decimal of that many digits
    // is the one to print; at a power of two the gap to the float below is half
    // the gap above, so there the nearest may miss while the next one up hits.
    std::string digits;
    int exponent = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        roundedDigits(a, precision, digits, exponent);
        if (readsBack(digits, exponent, a)) break;
        std::string up = digits;
        int upExponent = exponent;
        nextUp(up, upExponent);
        if (readsBack(up, upExponent, a)) {
            digits = up;
            exponent = upExponent;
            break;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    const std::string sci = scientific(digits, exponent);
    const int n = int(digits.size());
    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number: its exact value is the closest text of that length.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", double(a));
        fixed = buf;
    } else if (exponent >= 0) {
        fixed = digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
    } else {
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

// [SECTION] UTF-8 and JSON strings

size_t utf8Length(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto tail = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!tail(1) || !tail(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // a surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

namespace {

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Four hex digits at `at`.
bool hex4(std::string_view s, size_t at, uint32_t& code) {
    if (at + 4 > s.size()) return false;
    code = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const char c = s[i];
        const int v = digit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (v < 0) return false;
        code = code * 16 + uint32_t(v);
    }
    return true;
}

}  // namespace

// Text in UTF-8 passes as it is; bytes that are not UTF-8 print as U+FFFD, so
// every line stays valid JSON.
std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size();) {
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (ch < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else if (ch >= 0x80) {
                    const size_t n = utf8Length(s.substr(i));
                    if (n == 0) {
                        out += "\\ufffd";
                        ++i;
                        continue;
                    }
                    out.append(s.substr(i, n));
                    i += n;
                    continue;
                } else {
                    out += char(ch);
                }
        }
        ++i;
    }
    return out + "\"";
}

bool parseJsonString(std::string_view text, std::string& out) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    const std::string_view body = text.substr(1, text.size() - 2);
    std::string result;
    for (size_t i = 0; i < body.size();) {
        const char ch = body[i];
        if (ch == '"') return false;
        if (ch != '\\') {
            // Raw bytes must be UTF-8, as in any JSON text.
            const size_t n = utf8Length(body.substr(i));
            if (n == 0) return false;
            result.append(body.substr(i, n));
            i += n;
            continue;
        }
        if (++i >= body.size()) return false;
        switch (body[i]) {
            case '"': result += '"'; break;
            case '\\': result += '\\'; break;
            case '/': result += '/'; break;
            case 'n': result += '\n'; break;
            case 'r': result += '\r'; break;
            case 't': result += '\t'; break;
            case 'b': result += '\b'; break;
            case 'f': result += '\f'; break;
            case 'u': {
                uint32_t code = 0;
                if (!hex4(body, i + 1, code)) return false;
                i += 4;
                if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low half alone
                if (code >= 0xD800 && code <= 0xDBFF) {
                    // A high half needs its low half: \uD83D\uDE00 is one character.
                    uint32_t low = 0;
                    if (i + 2 >= body.size() || body[i + 1] != '\\' || body[i + 2] != 'u' || !hex4(body, i + 3, low) ||
                        low < 0xDC00 || low > 0xDFFF)
                        return false;
                    i += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(result, code);
                break;
            }
            default: return false;
        }
        ++i;
    }
    out = std::move(result);
    return true;
}

}  // namespace text
