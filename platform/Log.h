// The debug log at three levels, with a sink that tests and the driver read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fh {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);
    // Receives every line as it is written (the driver echoes them). Only one
    // sink; setting a new one replaces the old. Lines written while there is
    // no sink are kept (the first kLineBuffer of them): a sink set with
    // `withEarlier` (the game's output) gets them first; lines no such sink
    // ever took go to standard error when the process ends.
    // A sink set while an engine runs is that engine's and ends with it. One
    // set while none runs is the process's: the next engine writes to it from
    // its first line and hands it back at its end, unless a sink was set while
    // it ran (so a sink never outlives what it was set for).
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void setSink(Sink sink, bool withEarlier = false);
    // A watcher that sees every line as it is written, whatever the sink (a
    // recorded run watches for verdicts); an empty one removes it.
    static void setTap(Sink tap);
    static constexpr size_t kLineBuffer = 256;
};

const char* logLevelName(LogLevel level);  // "info", "warning", "error"

}  // namespace fh
