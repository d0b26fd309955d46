// The debug log: every line goes to the one sink; without one, it waits for the next.
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace fh {

namespace {

struct Pending {
    LogLevel level;
    std::string text;
};

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    std::vector<Pending> pending;
    size_t dropped = 0;  // lines past the buffer while there was no sink

    // Lines that never reached a sink are not lost at exit either.
    ~LogState() {
        for (auto& p : pending) std::fprintf(stderr, "log %s: %s\n", logLevelName(p.level), p.text.c_str());
        if (dropped) std::fprintf(stderr, "log warning: %zu more log lines were dropped\n", dropped);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    auto& st = state();
    Sink s;
    {
        std::lock_guard lock(st.mutex);
        if (!st.sink) {
            if (st.pending.size() < kLineBuffer)
                st.pending.push_back({level, std::string(text)});
            else
                ++st.dropped;
            return;
        }
        // A copy: the sink may replace itself while it writes.
        s = st.sink;
    }
    s(level, text);
}

void Log::setSink(Sink s, bool withEarlier) {
    auto& st = state();
    std::vector<Pending> pending;
    size_t dropped = 0;
    {
        std::lock_guard lock(st.mutex);
        st.sink = s;
        if (!s || !withEarlier) return;
        pending.swap(st.pending);
        std::swap(dropped, st.dropped);
    }
    for (auto& p : pending) s(p.level, p.text);
    if (dropped) s(LogLevel::Warning, std::to_string(dropped) + " more log lines were dropped");
}

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace fh
