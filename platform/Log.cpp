// The debug log: every line goes to the one sink, if any.
#include "platform/Log.h"

namespace fh {

namespace {
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    // A copy: the sink may replace itself while it writes.
    if (Sink s = sink()) s(level, text);
}

void Log::setSink(Sink s) { sink() = std::move(s); }

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace fh
