// The frame walks keep their list of live objects from frame to frame: every
// change of the tree made by a component in the middle of a walk must still
// be seen at once by the rest of that walk, by the finders, and by every
// later frame. And a source's voices advance and end however often it plays.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core_probe.h"
#include "platform/Audio.h"
#include "platform/Render.h"

using namespace fh;
using coretest::journal;
using coretest::Probe;

namespace {

// First in scene order: changes the tree in its update when told to.
class Changer : public Component {
    FH_COMPONENT(Changer)
public:
    std::function<void()> action;
    void update() override {
        if (action) std::exchange(action, nullptr)();
    }
};

std::vector<std::string> updates() {
    std::vector<std::string> out;
    for (auto& line : journal())
        if (line.ends_with(".update")) out.push_back(line);
    return out;
}

struct Tree {
    Changer* changer = nullptr;
    GameObject* parent = nullptr;   // "P", shown, with a Probe
    GameObject* child = nullptr;    // "B" under P, with a Probe, tag "Target"
    GameObject* hidden = nullptr;   // "H", hidden, no components
    GameObject* shownLater = nullptr;  // "S", hidden, with a Probe
};

Tree buildTree() {
    Tree t;
    t.changer = &createObject("A").addComponent<Changer>();
    t.parent = &createObject("P");
    t.parent->addComponent<Probe>();
    t.child = &createObject("B", t.parent);
    t.child->addComponent<Probe>();
    t.child->tag = "Target";
    t.hidden = &createObject("H");
    t.hidden->setActive(false);
    t.shownLater = &createObject("S");
    t.shownLater->setActive(false);
    t.shownLater->addComponent<Probe>();
    return t;
}

TEST(FrameWalks, ChangesMadeDuringTheUpdateWalkAreSeenAtOnceAndInLaterFrames) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
        V sameFrame;   // updates in the frame of the change, after it
        V nextFrame;
        bool targetFound;  // findWithTag("Target") right after the change
    };
    const Case cases[] = {
        {"hide the child", [](Tree& t) { t.child->setActive(false); }, V{"P.update"}, V{"P.update"}, false},
        {"hide the parent", [](Tree& t) { t.parent->setActive(false); }, V{}, V{}, false},
        {"destroy the child", [](Tree& t) { destroy(t.child); }, V{"P.update"}, V{"P.update"}, false},
        {"destroy the parent", [](Tree& t) { destroy(t.parent); }, V{}, V{}, false},
        {"move the child under a hidden object", [](Tree& t) { t.child->setParent(t.hidden); }, V{"P.update"},
         V{"P.update"}, false},
        {"show a hidden object", [](Tree& t) { t.shownLater->setActive(true); }, V{"P.update", "B.update"},
         V{"P.update", "B.update", "S.update"}, true},
        {"create an object under the parent",
         [](Tree& t) { createObject("N", t.parent).addComponent<Probe>(); }, V{"P.update", "B.update"},
         V{"P.update", "B.update", "N.update"}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        journal().clear();
        auto engine = std::make_unique<Engine>();
        Tree t = buildTree();
        engine->frame();
        EXPECT_EQ(updates(), (V{"P.update", "B.update"}));
        bool found = false;
        t.changer->action = [&] {
            k.change(t);
            found = findWithTag("Target") != nullptr;
        };
        journal().clear();
        engine->frame();
        EXPECT_EQ(updates(), k.sameFrame);
        EXPECT_EQ(found, k.targetFound);
        journal().clear();
        engine->frame();
        EXPECT_EQ(updates(), k.nextFrame);
    }
}

TEST(FrameWalks, HiddenAndShownAgainTakesFrameCallsAgain) {
    journal().clear();
    Engine engine;
    Tree t = buildTree();
    engine.frame();
    t.child->setActive(false);
    journal().clear();
    engine.frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"P.update"}));
    EXPECT_EQ(findWithTag("Target"), nullptr);
    t.child->setActive(true);
    EXPECT_EQ(findWithTag("Target"), t.child);
    journal().clear();
    engine.frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"P.update", "B.update"}));
}

TEST(FrameWalks, VoicesEndAndASourceThatPlaysAgainAdvancesAgain) {
    Engine engine;  // 1/60 s frames
    auto clip = std::make_shared<AudioClip>();
    clip->name = "blip";
    clip->sampleRate = 100;
    clip->samples.assign(10, 0.0f);  // 0.1 s
    GameObject& o = createObject("Speaker");
    AudioSource& src = o.addComponent<AudioSource>();
    src.clip = clip;
    engine.frame();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        src.play();
        src.playOneShot(clip);
        EXPECT_TRUE(src.isPlaying());
        for (int i = 0; i < 5; ++i) engine.frame();  // 0.083 s
        EXPECT_TRUE(src.isPlaying());
        for (int i = 0; i < 2; ++i) engine.frame();  // 0.117 s
        EXPECT_FALSE(src.isPlaying());
    }
    // A source destroyed while it plays is simply forgotten.
    src.play();
    destroy(&o);
    engine.frame();
    engine.frame();
}

// The walks pass over classes without the hook; a hook inherited from a base
// between Component and the class is the class's own and must be called.
class Ticker : public Component {
public:
    int updates = 0, fixedUpdates = 0;
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixedUpdates; }
};
class InheritedTicker : public Ticker {
    FH_COMPONENT(InheritedTicker)
};
class Silent : public Component {
    FH_COMPONENT(Silent)
};

TEST(FrameWalks, HooksComeFromTheClassOrABaseBetween) {
    Engine engine;
    GameObject& o = createObject("T");
    auto& ticker = o.addComponent<InheritedTicker>();
    auto& silent = o.addComponent<Silent>();
    EXPECT_EQ(ticker.hooks(), uint32_t(Component::kUpdate | Component::kFixedUpdate));
    EXPECT_EQ(silent.hooks(), 0u);
    EXPECT_EQ(o.addComponent<Changer>().hooks(), uint32_t(Component::kUpdate));
    for (int i = 0; i < 3; ++i) engine.frame(Time::kFixedStep);
    EXPECT_EQ(ticker.updates, 3);
    EXPECT_GE(ticker.fixedUpdates, 2);  // as many steps as the accumulated game time makes
}

}  // namespace

// Camera::shown() keeps its list of cameras while the tree stands: each change
// of the tree (and of a camera's own fields, which need none) must still pick
// the deepest camera shown, as a fresh walk of every object would.
TEST(FrameWalks, TheShownCameraFollowsEveryChangeOfTheTree) {
    Engine engine;
    GameObject& rig = createObject("Rig");
    Camera& low = createObject("Low").addComponent<Camera>();
    Camera& high = createObject("High", &rig).addComponent<Camera>();
    high.depth = 5;
    GameObject* added = nullptr;
    const struct {
        const char* name;
        std::function<void()> change;
        const char* shown;  // nullptr: none
    } steps[] = {
        {"as built", [] {}, "High"},
        {"its parent hidden", [&] { rig.setActive(false); }, "Low"},
        {"shown again", [&] { rig.setActive(true); }, "High"},
        {"disabled", [&] { high.enabled = false; }, "Low"},
        {"enabled, made shallower", [&] { high.enabled = true, high.depth = -1; }, "Low"},
        {"a deeper camera added to a new object",
         [&] {
             added = &createObject("Added");
             added->addComponent<Camera>().depth = 9;
         },
         "Added"},
        {"that object destroyed", [&] { destroy(added); }, "Low"},
        {"a camera added to an object already there", [&] { rig.addComponent<Camera>().depth = 7; }, "Rig"},
        {"the rig moved under the low camera's object", [&] { rig.setParent(&low.gameObject()); }, "Rig"},
        {"the low camera's object hidden, with the rig", [&] { low.gameObject().setActive(false); }, nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        engine.frame();
        const Camera* shown = Camera::shown();
        EXPECT_EQ(shown ? shown->gameObject().name : "none", s.shown ? s.shown : "none");
    }
}
