// Fuzzes the reading of driver scripts: every line of the input is split into
// command and arguments, its numbers, addresses and JSON strings are parsed,
// and what the driver prints is parsed back. Nothing may crash, the pieces of
// a line must lie inside it, and reading must agree with writing:
//   - a line rebuilt from its command and arguments reads the same again;
//   - a number read back from its decimal form is the same number;
//   - jsonString(s) parses for any bytes s, and back to s when s is UTF-8;
//   - formatFloat(v) reads back as exactly v;
//   - the arguments of a line lie inside it, one word or one quoted string each.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/Fields.h"
#include "app/Formats.h"
#include "app/ScriptReader.h"

namespace {

void check(bool ok, const char* what, std::string_view line) {
    if (ok) return;
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, int(line.size()), line.data());
    __builtin_trap();
}

bool inside(std::string_view part, std::string_view whole) {
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void readOne(std::string_view line) {
    const script::Line l = script::readLine(line);
    check(inside(l.command, line) && inside(l.args, line), "a piece lies outside its line", line);
    check(l.command.find_first_of(" \t") == std::string_view::npos, "a command holds a space", line);
    if (l.command.empty()) {
        check(l.args.empty(), "arguments without a command", line);
    } else {
        const std::string rebuilt = std::string(l.command) + " " + std::string(l.args);
        const script::Line again = script::readLine(rebuilt);
        check(again.command == l.command && again.args == l.args, "a rebuilt line reads differently", line);
    }

    int32_t n = 0;
    if (text::readNumber(l.args, n)) {
        int32_t back = 0;
        check(text::readNumber(std::to_string(n), back) && back == n, "an integer does not read back", line);
    }
    float f = 0;
    if (text::readNumber(l.args, f) && std::isfinite(f)) {
        float back = 0;
        check(text::readNumber(text::formatFloat(f), back) && back == f, "a float does not read back", line);
    }

    std::vector<std::string_view> words;
    if (text::splitArguments(l.args, words))
        for (std::string_view w : words)
            check(!w.empty() && inside(w, line) && (w.front() == '"' || w.find_first_of(" \t") == std::string_view::npos),
                  "an argument is empty, outside its line or holds a space", line);

    driver::Address a;
    std::string why;
    driver::parseAddress(l.args, a, why);
    driver::parseAddress(l.command, a, why);

    std::string s;
    if (text::parseJsonString(l.args, s)) {
        std::string back;
        check(text::parseJsonString(text::jsonString(s), back) && back == s, "a JSON string does not read back",
              line);
    }
    // Any bytes print as a JSON string; bytes that are not UTF-8 print as
    // U+FFFD, so only UTF-8 text comes back as it was.
    std::string back;
    const std::string printed = text::jsonString(line);
    check(text::parseJsonString(printed, back), "jsonString does not parse", line);
    check(back == line || printed.find("\\ufffd") != std::string::npos, "jsonString does not read back", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // Binary input included: a script is read line by line whatever its bytes.
    for (size_t start = 0; start <= input.size();) {
        size_t eol = input.find('\n', start);
        if (eol == std::string_view::npos) eol = input.size();
        readOne(input.substr(start, eol - start));
        start = eol + 1;
    }
    float v = 0;
    if (size >= sizeof v) {
        std::memcpy(&v, data, sizeof v);
        if (std::isfinite(v)) {
            float back = 0;
            const std::string text = text::formatFloat(v);
            check(text::readNumber(text, back) && back == v, "formatFloat does not read back", text);
        }
    }
    return 0;
}
