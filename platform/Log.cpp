// The debug log: every line goes to the one sink (the running engine's while
// one runs, the process's otherwise); without one, it waits for the next.
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/EngineState.h"

namespace fh {

namespace {

struct Pending {
    LogLevel level;
    std::string text;
};

struct Sinks {
    std::mutex mutex;
    Log::Sink process;           // set while no engine runs
    Log::Sink tap;
    LogState* engine = nullptr;  // the running engine's log
    std::vector<Pending> pending;
    size_t dropped = 0;  // lines past the buffer while there was no sink

    Log::Sink& current() { return engine ? engine->sink : process; }

    // Lines that never reached a sink are not lost at exit either.
    ~Sinks() {
        for (auto& p : pending) std::fprintf(stderr, "log %s: %s\n", logLevelName(p.level), p.text.c_str());
        if (dropped) std::fprintf(stderr, "log warning: %zu more log lines were dropped\n", dropped);
    }
};

Sinks& sinks() {
    static Sinks s;
    return s;
}

}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    auto& st = sinks();
    Sink s, tap;
    {
        std::lock_guard lock(st.mutex);
        tap = st.tap;
    }
    if (tap) tap(level, text);
    {
        std::lock_guard lock(st.mutex);
        if (!st.current()) {
            if (st.pending.size() < kLineBuffer)
                st.pending.push_back({level, std::string(text)});
            else
                ++st.dropped;
            return;
        }
        // A copy: the sink may replace itself while it writes.
        s = st.current();
    }
    s(level, text);
}

void Log::setSink(Sink s, bool withEarlier) {
    auto& st = sinks();
    std::vector<Pending> pending;
    size_t dropped = 0;
    {
        std::lock_guard lock(st.mutex);
        if (st.engine) st.engine->sinkReplaced = true;
        st.current() = s;
        if (!s || !withEarlier) return;
        pending.swap(st.pending);
        std::swap(dropped, st.dropped);
    }
    for (auto& p : pending) s(p.level, p.text);
    if (dropped) s(LogLevel::Warning, std::to_string(dropped) + " more log lines were dropped");
}

void Log::setTap(Sink tap) {
    auto& st = sinks();
    std::lock_guard lock(st.mutex);
    st.tap = std::move(tap);
}

void attachEngineLog(LogState& log) {
    auto& st = sinks();
    std::lock_guard lock(st.mutex);
    log.sink = std::exchange(st.process, {});
    log.sinkReplaced = false;
    st.engine = &log;
}

void detachEngineLog(LogState& log) {
    auto& st = sinks();
    std::lock_guard lock(st.mutex);
    if (st.engine != &log) return;
    st.engine = nullptr;
    if (!log.sinkReplaced) st.process = std::move(log.sink);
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
