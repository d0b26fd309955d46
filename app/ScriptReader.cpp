#include "app/ScriptReader.h"

#include <cerrno>
#include <exception>
#include <istream>
#include <ostream>
#include <system_error>

#include "app/Formats.h"

namespace script {

namespace {

// Backslashes count only inside quotes. `"a #b" #c` is cut at the second '#'; after an unclosed
// quote, no later '#' cuts.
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

LineReader::Next LineReader::next(std::string& line) {
    line.clear();
    std::streambuf* buf = in_.rdbuf();
    if (!buf || !in_.good()) return Next::End;
    using Traits = std::streambuf::traits_type;
    bool any = false;
    errno = 0;
    try {
        for (;;) {
            // Whoever drives the game through a pipe waits for the answers
            // before sending more: they go out before a read that may wait.
            if (buf->in_avail() <= 0)
                if (std::ostream* tied = in_.tie()) tied->flush();
            const int c = buf->sbumpc();
            if (Traits::eq_int_type(c, Traits::eof())) break;
            any = true;
            if (c == '\n') {
                if (skipping_) {
                    skipping_ = false;
                    any = false;
                    continue;
                }
                return Next::Line;
            }
            if (skipping_) continue;
            if (line.size() >= limit_) {
                line.clear();
                line.shrink_to_fit();
                skipping_ = true;
                return Next::TooLong;
            }
            line.push_back(Traits::to_char_type(c));
        }
    } catch (const std::exception&) {
        // A file stream throws when the file cannot be read (a folder, a failing disk).
        const int err = errno;
        failure_ = err ? std::error_code(err, std::generic_category()).message() : "read error";
        in_.setstate(std::ios::badbit);
        return Next::Failed;
    }
    in_.setstate(std::ios::eofbit);
    return any && !skipping_ ? Next::Line : Next::End;
}

}  // namespace script
