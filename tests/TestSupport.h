// What the test suites share: an engine stepped by hand in fixed frames of
// 1/60 s, components found by class, controls pressed by their handler names,
// operations called by the names a component lists, a tap on the debug log,
// and whether an object is shown.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Component.h"
#include "platform/Describe.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace test_support {

// The frames in `seconds` of game time at 60 frames a second, to the nearest.
inline int framesIn(double seconds) { return static_cast<int>(std::lround(seconds * 60)); }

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
    int count(fh::LogLevel level) const {
        int n = 0;
        for (auto& line : lines) n += line.first == level;
        return n;
    }
    std::vector<std::string> texts(fh::LogLevel level) const {
        std::vector<std::string> out;
        for (auto& [lv, t] : lines)
            if (lv == level) out.push_back(t);
        return out;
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

// Presses the shown, interactable control bound to `handler`, as a player
// would; false when there is none.
inline bool press(const std::string& handler) {
    fh::Button* b = fh::findButtonFor(handler);
    if (!b) return false;
    b->pointerDown();
    b->pointerUp();
    b->click();
    return true;
}

// A fixture that owns one engine on one scene and steps it by hand.
class EngineTest : public ::testing::Test {
protected:
    // A fresh engine (with an in-memory store unless `config` says otherwise)
    // that builds scene `scene`; no frame has run yet.
    void startEngine(int scene, fh::EngineConfig config = {}) {
        engine_ = std::make_unique<fh::Engine>(config);
        engine_->startScene(scene);
    }
    void TearDown() override { engine_.reset(); }

    fh::Engine& engine() const { return *engine_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame();
    }
    void seconds(double s) { frames(framesIn(s)); }

    template <class T>
    T* find() const {
        for (fh::Component* c : engine_->world().componentsOfClass(T::kClassName))
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        for (fh::Component* c : engine_->world().componentsOfClass(T::kClassName))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    template <class T>
    size_t count() const {
        return engine_->world().componentsOfClass(T::kClassName).size();
    }

    // Presses the control bound to `handler`; a failure when none is usable.
    void click(const std::string& handler) { ASSERT_TRUE(press(handler)) << "no usable control bound to " << handler; }
    bool clickable(const std::string& handler) const { return fh::findButtonFor(handler) != nullptr; }

    std::unique_ptr<fh::Engine> engine_;
};

}  // namespace test_support
