// Shared helpers of the practice and ads tests: an engine with an in-memory
// store on an empty scene or on the game's scenes, frames stepped by hand,
// operations called by name and a log tap.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/World.h"

namespace practice_test {

constexpr int kEmptyScene = 9;

class LogTap {
public:
    LogTap() {
        fh::Log::setSink([this](fh::LogLevel level, std::string_view t) {
            lines.emplace_back(t);
            levels.push_back(level);
        });
    }
    ~LogTap() { fh::Log::setSink({}); }
    int count(const std::string& text) const {
        int n = 0;
        for (auto& l : lines) n += l == text;
        return n;
    }
    int countStartingWith(const std::string& prefix) const {
        int n = 0;
        for (auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::string> lines;
    std::vector<fh::LogLevel> levels;
};

// Calls an argument-free operation by the name the component lists.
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

class EngineFixture : public ::testing::Test {
protected:
    // An empty scene: the test builds what it needs with fh::createObject.
    void startEmpty(fh::EngineConfig config = {}) {
        fh::registerScene(kEmptyScene, "Empty", [](fh::SceneBuilder& b) { b.create("Ground"); });
        engine_ = std::make_unique<fh::Engine>(config);
        engine_->startScene(kEmptyScene);
    }
    void TearDown() override { engine_.reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame();
    }

    template <class T>
    T* find() const {
        for (fh::Component* c : engine_->world().componentsOfClass(T::kClassName))
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    size_t count() const {
        return engine_->world().componentsOfClass(T::kClassName).size();
    }

    std::unique_ptr<fh::Engine> engine_;
};

}  // namespace practice_test
