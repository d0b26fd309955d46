#include "app/ScriptReader.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <system_error>

namespace script {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps the remainder, trimmed.
std::string_view word(std::string_view s, std::string_view& rest) {
    s = trim(s);
    size_t end = s.find_first_of(" \t");
    rest = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
    return s.substr(0, end);
}

std::string_view stripComment(std::string_view s) {
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (quoted && s[i] == '\\') {
            ++i;  // an escaped character, "\\" included, ends nothing
            continue;
        }
        if (s[i] == '"') quoted = !quoted;
        if (!quoted && s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    }
    return s;
}

template <class T>
bool number(std::string_view s, T& out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return false;
    // "nan" and "inf" read as floats, but no command means them.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

Line readLine(std::string_view raw) {
    std::string_view rest;
    std::string_view command = word(raw, rest);
    if (command != "type") {
        command = word(stripComment(raw), rest);
        return {command, rest};
    }
    // The text of `type` keeps its trailing spaces; only the line end's '\r' goes.
    rest = raw.substr(size_t(command.data() + command.size() - raw.data()));
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return {command, rest};
}

bool readNumber(std::string_view text, int32_t& out) { return number(text, out); }
bool readNumber(std::string_view text, float& out) { return number(text, out); }

}  // namespace script
