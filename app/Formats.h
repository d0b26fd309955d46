// The driver's words, numbers and strings: how a script's words and numbers
// are read, and how values are printed (see docs/driver.md). Pure functions,
// no engine, so they can be tested and fuzzed alone.
//
// Words are separated by spaces or tabs; a line's '\r' at its end is dropped.
// A number is read whole or not at all: an optional '+' or '-' sign, then a
// decimal integer, or for a float a decimal number with an optional fraction
// and exponent that is finite as a 32-bit float (a value too small for one is
// refused rather than read as 0). Surrounding spaces and tabs are allowed.
//
// Only the C library's "C" locale reading and printf are used for floats, so
// the same text comes out on every platform, the web build's included (its
// C++ library has no floating-point from_chars/to_chars).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Without leading and trailing spaces and tabs (and a trailing '\r').
std::string_view trim(std::string_view s);
// The first word of `s`; `rest` keeps what follows it, trimmed.
std::string_view word(std::string_view s, std::string_view& rest);

// The arguments of a command: words, where one that starts with '"' runs to
// its closing quote (escaped quotes and backslashes inside), spaces included.
// False when a quote is not closed or a word runs on after one.
bool splitArguments(std::string_view s, std::vector<std::string_view>& out);

bool readNumber(std::string_view s, int32_t& out);
bool readNumber(std::string_view s, uint32_t& out);
bool readNumber(std::string_view s, size_t& out);
bool readNumber(std::string_view s, float& out);
// `count` numbers separated by spaces or tabs, and nothing else.
bool readNumbers(std::string_view s, float* out, int count);

// The shortest decimal that reads back as exactly `v`, in fixed or scientific
// form, whichever is shorter (fixed on a tie): 0.1, 60, 0.016666668, 1e+30,
// 123456792, 1e-05. -0 prints as 0; inf, -inf and nan as such.
std::string formatFloat(float v);

// A JSON string literal of `s`: UTF-8 passes as it is, other bytes print as
// \ufffd, control characters are escaped.
std::string jsonString(std::string_view s);
// Parses a JSON string literal (with escapes); false when `text` is not one.
bool parseJsonString(std::string_view text, std::string& out);
// The length of the well-formed UTF-8 sequence at the start of `s`, 0 if none.
size_t utf8Length(std::string_view s);

}  // namespace text
