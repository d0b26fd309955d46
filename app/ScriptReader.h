// Reading one line of a driver script, without running it: the command word
// and its arguments (the words and numbers in them are read by app/Formats.h).
// Pure functions (no engine), the same rules the driver applies, so they can be
// tested and fuzzed alone.
//
// Rules: words are separated by spaces or tabs; a trailing '\r' is ignored; a
// '#' at the start of a word begins a comment, except inside a JSON string
// ("Class#K" keeps its '#'); the text of `type` is the rest of the line as is,
// comment signs and trailing spaces included.
#pragma once

#include <string_view>

namespace script {

struct Line {
    std::string_view command;  // "" for a blank or comment-only line
    std::string_view args;     // trimmed; views into the line
};

Line readLine(std::string_view raw);

}  // namespace script
