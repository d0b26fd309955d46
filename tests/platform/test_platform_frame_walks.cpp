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

namespace {

// Notes its number in the lists of the frame's walks.
class Walker : public Component {
    FH_COMPONENT(Walker)
public:
    int id = 0;
    static std::vector<int>& starts() {
        static std::vector<int> s;
        return s;
    }
    static std::vector<int>& updates() {
        static std::vector<int> u;
        return u;
    }
    static std::vector<int>& fixedUpdates() {
        static std::vector<int> f;
        return f;
    }
    void start() override { starts().push_back(id); }
    void update() override { updates().push_back(id); }
    void fixedUpdate() override { fixedUpdates().push_back(id); }
};

bool liveNow(const GameObject& o) { return o.activeInHierarchy() && !World::removing(o); }

}  // namespace

// The live components' lists are kept up to date as the tree changes, not
// listed anew: after any mix of objects made, components added, objects
// shown, hidden, moved, destroyed and kept across loads, every walk must still
// call exactly the live components, in the order a fresh walk of the tree
// finds them, and the shown camera among equals is still the last in that order.
TEST(FrameWalks, KeptListsFollowEveryMixOfChangesInSceneOrder) {
    Engine engine;
    uint64_t seed = 12345;
    auto next = [&seed](size_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return size_t(seed >> 33) % n;
    };
    int ids = 0;
    std::vector<GameObject*> objects;
    auto any = [&]() -> GameObject* { return objects.empty() ? nullptr : objects[next(objects.size())]; };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        GameObject* o = any();
        switch (objects.empty() ? 0 : next(8)) {
            case 0:
            case 1: {
                GameObject& made = createObject("O" + std::to_string(step), next(3) ? o : nullptr);
                if (next(4)) made.addComponent<Walker>().id = ++ids;
                if (!next(5)) made.setActive(false);
                objects.push_back(&made);
                break;
            }
            case 2: o->addComponent<Walker>().id = ++ids; break;
            case 3: o->setActive(!o->activeSelf()); break;
            case 4: {
                GameObject* to = next(4) ? any() : nullptr;
                bool below = false;  // a move under itself is refused (and logged)
                for (GameObject* p = to; p; p = p->parent()) below = below || p == o;
                if (!below) o->setParent(to);
                break;
            }
            case 5:
                if (!next(3)) destroy(o);
                break;
            case 6: keepAcrossLoads(*o); break;
            case 7: o->addComponent<Camera>(); break;
        }
        // What a fresh walk of the tree finds, in scene order.
        std::vector<int> live, fresh, started;  // fixed steps come before start()
        const Camera* lastCamera = nullptr;
        engine.world().forEachObject([&](GameObject& x) {
            if (!liveNow(x)) return;
            for (auto& c : x.components()) {
                if (auto* w = dynamic_cast<Walker*>(c.get())) {
                    live.push_back(w->id);
                    (w->started() ? started : fresh).push_back(w->id);
                }
                if (auto* cam = dynamic_cast<Camera*>(c.get())) lastCamera = cam;
            }
        });
        Walker::starts().clear();
        Walker::updates().clear();
        Walker::fixedUpdates().clear();
        EXPECT_EQ(Camera::shown(), lastCamera);
        engine.frame(Time::kFixedStep);
        EXPECT_EQ(Walker::starts(), fresh);
        EXPECT_EQ(Walker::updates(), live);
        std::vector<int> fixed = Walker::fixedUpdates();
        for (size_t at = 0; at < fixed.size(); at += started.size()) {
            ASSERT_FALSE(started.empty());
            EXPECT_EQ(std::vector<int>(fixed.begin() + std::ptrdiff_t(at),
                                       fixed.begin() + std::ptrdiff_t(std::min(fixed.size(), at + started.size()))),
                      started);
        }
        objects.clear();
        engine.world().forEachObject([&](GameObject& x) { objects.push_back(&x); });
    }
    EXPECT_GT(objects.size(), 100u);
    EXPECT_GT(ids, 150);
}
