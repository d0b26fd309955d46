// Reading one line of a driver script, without running it: the command word
// and its arguments (the words and numbers in them are read by app/Formats.h).
// Pure functions (no engine), the same rules the driver applies, so they can be
// tested and fuzzed alone.
// LineReader takes the lines off a stream with a bound on their length.
//
// Rules: words are separated by spaces or tabs; a trailing '\r' is ignored; a
// '#' at the start of a word begins a comment, except inside a JSON string
// ("Class#K" keeps its '#'); the text of `type` is the rest of the line as is,
// comment signs and trailing spaces included.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace script {

struct Line {
    std::string_view command;  // "" for a blank or comment-only line
    std::string_view args;     // trimmed; views into the line
};

Line readLine(std::string_view raw);

// The longest line a script may have, in bytes: room for a value of a
// megabyte and its command.
inline constexpr size_t kMaxLine = size_t(2) << 20;

// The lines of a script stream, without their '\n'. A line longer than the
// bound is not kept: TooLong comes as soon as the bound is passed, and the
// rest of that line is skipped, so memory stays bounded on any input.
class LineReader {
public:
    enum class Next { Line, TooLong, End, Failed };
    explicit LineReader(std::istream& in, size_t limit = kMaxLine) : in_(in), limit_(limit) {}
    Next next(std::string& line);
    // Why the stream could not be read (after Failed).
    const std::string& failure() const { return failure_; }

private:
    std::istream& in_;
    size_t limit_;
    bool skipping_ = false;  // inside a line that was too long
    std::string failure_;
};

}  // namespace script
