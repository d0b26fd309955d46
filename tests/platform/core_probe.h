// Test components for the core tests: they write what happens to them into a
// journal, as "<object name>.<event>".
#pragma once

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Sequence.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace coretest {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public fh::Component {
    FH_COMPONENT(Probe)
public:
    int field = 0;
    int fieldAtStart = -1;
    size_t childrenAtAwake = 0;
    int ticks = 0;
    std::vector<double> tickTimes;

    void describe(fh::Describe& d) override {
        d.field("field", field);
        d.op("Tick", [this] {
            ++ticks;
            tickTimes.push_back(fh::Time::time());
            note("Tick");
        });
        d.opInt("Set", [this](int32_t v) { field = v; });
    }
    void awake() override {
        childrenAtAwake = gameObject().childCount();
        note("awake");
    }
    void start() override {
        fieldAtStart = field;
        note("start");
    }
    void update() override { note("update"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onAppQuit() override { note("onAppQuit"); }

    // Two waits and a frame, each step noted.
    fh::Sequence steps(float seconds) {
        note("s0");
        co_await fh::wait(seconds);
        note("s1");
        co_await fh::nextFrame();
        note("s2");
    }

    void note(const std::string& what) { journal().push_back(gameObject().name + "." + what); }
};

inline bool journalHas(const std::string& line) {
    for (auto& l : journal())
        if (l == line) return true;
    return false;
}

inline int journalCount(const std::string& line) {
    int n = 0;
    for (auto& l : journal())
        if (l == line) ++n;
    return n;
}

// An engine whose frames are 0.25 s (exact in binary, so game time sums exactly).
inline fh::EngineConfig quarterSecondFrames() {
    fh::EngineConfig c;
    c.fixedFrameTime = 0.25f;
    return c;
}

}  // namespace coretest
