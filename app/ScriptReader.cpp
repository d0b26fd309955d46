#include "app/ScriptReader.h"

#include "app/Formats.h"

namespace script {

namespace {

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

}  // namespace

Line readLine(std::string_view raw) {
    std::string_view rest;
    std::string_view command = text::word(raw, rest);
    if (command != "type") {
        command = text::word(stripComment(raw), rest);
        return {command, rest};
    }
    // The text of `type` keeps its trailing spaces; only the line end's '\r' goes.
    rest = raw.substr(size_t(command.data() + command.size() - raw.data()));
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return {command, rest};
}

}  // namespace script
