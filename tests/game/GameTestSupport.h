// Helpers every game test suite uses: operations called by the names the
// component lists, and a tap on the debug log.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Component.h"
#include "platform/Describe.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"

namespace game_test {

// Collects every debug log line, with its level, while alive.
class LogTap {
public:
    LogTap() {
        fh::Log::setSink([this](fh::LogLevel l, std::string_view t) { lines.emplace_back(l, std::string(t)); });
    }
    ~LogTap() { fh::Log::setSink({}); }
    LogTap(const LogTap&) = delete;
    LogTap& operator=(const LogTap&) = delete;

    int count(const std::string& text) const {
        int n = 0;
        for (auto& line : lines) n += line.second == text;
        return n;
    }
    int count(fh::LogLevel level, const std::string& text) const {
        int n = 0;
        for (auto& [lv, t] : lines) n += (lv == level && t == text);
        return n;
    }
    int countStartingWith(const std::string& prefix) const {
        int n = 0;
        for (auto& line : lines) n += line.second.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::pair<fh::LogLevel, std::string>> lines;
};

inline bool shown(const fh::GameObject* o) { return o && o->activeInHierarchy(); }
inline bool shown(const fh::Ref<fh::GameObject>& o) { return shown(o.get()); }

// Calls an argument-free operation by the name the component lists, as a
// control bound to that handler would.
inline bool callOp(fh::Component& c, const std::string& name) {
    struct Finder : fh::Describe {
        std::string want;
        std::function<void()> found;
        void fieldPtr(const char*, fh::FieldPtr) override {}
        void operation(const char* n, fh::Operation op) override {
            if (auto* f = std::get_if<std::function<void()>>(&op); f && want == n) found = *f;
        }
    } finder;
    finder.want = name;
    c.describe(finder);
    if (!finder.found) return false;
    finder.found();
    return true;
}

}  // namespace game_test
