// Scene objects and the component lifecycle: creation, first frame, removal.
#include <gtest/gtest.h>

#include "core_probe.h"
#include "platform/App.h"
#include "platform/Ref.h"

using namespace fh;
using coretest::journal;
using coretest::Probe;

namespace {

// Publishes itself through a static handle as soon as it is created. FH_LIVE ties that handle to
// the class name, which is how the liveInstance test below can ask for it as "Boss".
class Boss : public Component {
    FH_COMPONENT(Boss)
public:
    static Live<Boss> Instance;
    void awake() override { Instance = this; }
};
Live<Boss> Boss::Instance;
FH_LIVE(Boss, Instance)

class Lifecycle : public ::testing::Test {
protected:
    // The tests compare the whole journal with exact lists, so lines left by an earlier test in
    // the same process would make them fail.
    void SetUp() override { journal().clear(); }
};

TEST_F(Lifecycle, StartRunsBeforeTheFirstFrameAfterTheWholeSceneIsCreated) {
    registerScene(100, "Order", [](SceneBuilder& b) {
        GameObject& a = b.create("A");
        a.addComponent<Probe>();
        b.create("B", &a).addComponent<Probe>();
        GameObject& hidden = b.create("H");
        hidden.addComponent<Probe>();
        // Hidden only after its Probe was added, yet the journal below has no "H.awake": creation
        // hooks wait until the builder has returned, and then pass over inactive objects.
        hidden.setActive(false);
        b.create("C").addComponent<Probe>();
    });
    Engine engine;
    engine.startScene(100);
    EXPECT_EQ(journal(), (std::vector<std::string>{"A.awake", "B.awake", "C.awake"}));
    // A's creation hook already saw its child: the scene was whole.
    EXPECT_EQ(findWithTag("Untagged")->getComponent<Probe>()->childrenAtAwake, 1u);

    engine.frame();
    // The three phases don't interleave: each start comes before the first update, and both walks
    // go parent, child, next root.
    EXPECT_EQ(journal(), (std::vector<std::string>{"A.awake", "B.awake", "C.awake", "A.start", "B.start",
                                                   "C.start", "A.update", "B.update", "C.update"}));

    // Shown later: created at once, started just before its first frame.
    journal().clear();
    // The roots are A, H and C, because B hangs under A; index 1 is therefore H.
    engine.world().roots()[1]->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"H.awake"}));
    engine.frame();
    // H.start runs ahead of all updates of that frame, while H.update takes its place in scene
    // order, between A's child B and C.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"H.awake", "H.start", "A.update", "B.update", "H.update", "C.update"}));
}

TEST_F(Lifecycle, SpawnedCopyIsCreatedInsideTheSpawnSoTheSpawnerCanSetFields) {
    Template bullet("Bullet", [](GameObject& root) {
        root.addComponent<Probe>();
        createObject("Trail", &root).addComponent<Probe>();
        // This position is the template's own. A spawn with a position replaces it, as the first
        // copy shows with {1, 2, 3}; a spawn without one keeps {0, 5, 0}.
        root.transform().setLocalPosition({0, 5, 0});
    });
    Engine engine;
    GameObject* copy = spawn(bullet, {1, 2, 3});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Bullet.awake", "Trail.awake"}));
    auto* probe = copy->getComponent<Probe>();
    EXPECT_EQ(probe->childrenAtAwake, 1u);
    EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
    // Written between awake and start. The value 7 seen at start proves that a spawner may still
    // set fields after spawn returns.
    probe->field = 7;
    EXPECT_FALSE(probe->started());
    engine.frame();
    EXPECT_EQ(probe->fieldAtStart, 7);
    // Each spawn is a fresh copy with its own components.
    GameObject* second = spawn(bullet);
    EXPECT_NE(second->getComponent<Probe>(), probe);
    EXPECT_EQ(second->transform().position(), (Vec3{0, 5, 0}));
}

class Spawner : public Component {
    FH_COMPONENT(Spawner)
public:
    void update() override {
        // Without this guard a further "Late" would appear in the second frame and add its own
        // awake line to the journal.
        if (done) return;
        done = true;
        createObject("Late").addComponent<Probe>();
    }
    bool done = false;
};

TEST_F(Lifecycle, ComponentsAddedDuringTheUpdateWalkStartInTheNextFrame) {
    Engine engine;
    createObject("S").addComponent<Spawner>();
    engine.frame();
    // Late was added while updates were being walked: it is created on the spot, but gets neither
    // start nor update in that frame. Spawner itself writes nothing to the journal.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Late.awake"}));
    engine.frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"Late.awake", "Late.start", "Late.update"}));
}

TEST_F(Lifecycle, DestroyRemovesAtTheEndOfTheFrameAndHandlesReadEmpty) {
    Engine engine;
    GameObject& parent = createObject("P");
    parent.addComponent<Probe>();
    GameObject& child = createObject("C", &parent);
    Probe& childProbe = child.addComponent<Probe>();
    // Taken while all three are alive, so that the checks after the removal show the same handles
    // turning empty.
    Ref<GameObject> parentRef = parent.ref();
    Ref<GameObject> childRef = child.ref();
    Ref<Probe> probeRef(&childProbe);
    engine.frame();
    journal().clear();

    destroy(parentRef);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    // P and C both carry the default tag, so an empty result means the child is passed over too,
    // although only its parent was named in destroy.
    EXPECT_EQ(findWithTag("Untagged"), nullptr);  // but reads as absent to finders
    engine.frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(probeRef.get(), nullptr);
    // No frame calls once destroyed; deactivation, then destruction, parent first.
    EXPECT_EQ(journal(), (std::vector<std::string>{"P.onDisable", "C.onDisable", "P.onDestroy", "C.onDestroy"}));
}

TEST_F(Lifecycle, HiddenObjectIsDisabledOnceAndOnlyDestroyedAtRemoval) {
    Engine engine;
    GameObject& o = createObject("O");
    o.addComponent<Probe>();
    engine.frame();
    journal().clear();
    o.setActive(false);
    // The second call changes nothing and must not report again. Nor does the removal: the object
    // is already disabled, so only onDestroy is left to come.
    o.setActive(false);
    destroy(&o);
    engine.frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"O.onDisable", "O.onDestroy"}));
}

class Toggle : public Component {
    FH_COMPONENT(Toggle)
public:
    int enables = 0, disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

TEST_F(Lifecycle, EnableAndDisablePairAcrossHideShowAndAncestors) {
    Engine engine;
    GameObject& parent = createObject("P");
    Toggle& t = createObject("C", &parent).addComponent<Toggle>();
    // No frame has run yet: onEnable comes from addComponent itself.
    EXPECT_EQ(t.enables, 1);
    parent.setActive(false);
    EXPECT_EQ(t.disables, 1);
    t.gameObject().setActive(false);  // already out of the hierarchy: nothing
    parent.setActive(true);
    // The parent is visible again but C's own flag is still off, so the count stays at 1 until C
    // is switched on as well.
    EXPECT_EQ(t.enables, 1);
    t.gameObject().setActive(true);
    EXPECT_EQ(t.enables, 2);
    // Moving from an active parent to the root leaves the object active throughout, so neither
    // hook may fire.
    t.gameObject().setParent(nullptr);
    EXPECT_EQ(t.enables, 2);
    EXPECT_EQ(t.disables, 1);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    Engine engine(coretest::quarterSecondFrames());
    Ref<GameObject> o = createObject("O").ref();
    destroy(o, 1.0f);
    // Each frame adds 0.25 s, so three frames give 0.75 s, still short of the one second asked
    // for.
    for (int i = 0; i < 3; ++i) engine.frame();
    EXPECT_TRUE(o);
    engine.frame();  // game time reaches 1.0
    EXPECT_FALSE(o);
}

TEST_F(Lifecycle, ObjectsKeptAcrossLoadsSurviveASceneLoad) {
    registerScene(101, "First", [](SceneBuilder& b) {
        keepAcrossLoads(b.create("Kept"));
        b.create("Local").addComponent<Probe>();
    });
    registerScene(102, "Second", [](SceneBuilder& b) { b.create("Fresh"); });
    Engine engine;
    engine.startScene(101);
    // Kept was created first and is root 0, so root 1 is Local. The handle is taken now because
    // the load will remove the object.
    Ref<GameObject> local = engine.world().roots()[1]->ref();
    SceneManager::load("Second");
    EXPECT_EQ(SceneManager::activeIndex(), 101);  // takes effect at the end of the frame
    engine.frame();
    EXPECT_EQ(SceneManager::activeIndex(), 102);
    EXPECT_EQ(SceneManager::activeName(), "Second");
    EXPECT_FALSE(local);
    ASSERT_EQ(engine.world().roots().size(), 2u);
    // The surviving object stays ahead of those the new scene builds.
    EXPECT_EQ(engine.world().roots()[0]->name, "Kept");
    EXPECT_EQ(engine.world().roots()[1]->name, "Fresh");
    EXPECT_TRUE(coretest::journalHas("Local.onDestroy"));
}

TEST_F(Lifecycle, ReloadBuildsAFreshCopy) {
    registerScene(103, "Again", [](SceneBuilder& b) { b.create("Thing").addComponent<Probe>(); });
    Engine engine;
    engine.startScene(103);
    Ref<Probe> first(engine.world().roots()[0]->getComponent<Probe>());
    // Marks the old component: a reload that reused it would still read 5 at the end instead of
    // the initial 0.
    first->field = 5;
    SceneManager::reload();
    engine.frame();
    EXPECT_FALSE(first);
    auto* again = engine.world().roots()[0]->getComponent<Probe>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->field, 0);
}

TEST_F(Lifecycle, LiveInstanceReadsEmptyOnceItsObjectIsGone) {
    Engine engine;
    GameObject& o = createObject("Boss");
    Boss& b = o.addComponent<Boss>();
    // No frame is needed, as awake runs inside addComponent and has already set the handle.
    EXPECT_EQ(Boss::Instance.get(), &b);
    bool has = false;
    // The flag tells two empty answers apart: a known class with no living instance gives nullptr
    // and true, an unknown class nullptr and false.
    EXPECT_EQ(liveInstance("Boss", &has), &b);
    EXPECT_TRUE(has);
    destroy(&o);
    engine.frame();
    EXPECT_FALSE(Boss::Instance);
    EXPECT_EQ(liveInstance("Boss", &has), nullptr);
    EXPECT_TRUE(has);
    EXPECT_EQ(liveInstance("NoSuchClass", &has), nullptr);
    EXPECT_FALSE(has);
}

TEST_F(Lifecycle, FindWithTagSeesActiveObjectsInSceneOrderAndChildrenByPath) {
    Engine engine;
    GameObject& a = createObject("A");
    GameObject& b = createObject("B", &a);
    GameObject& c = createObject("C", &b);
    GameObject& d = createObject("D");
    b.tag = c.tag = d.tag = "Target";
    // B, C and D match; B wins because the walk visits A's subtree before the next root, D.
    EXPECT_EQ(findWithTag("Target"), &b);
    b.setActive(false);
    EXPECT_EQ(findWithTag("Target"), &d);  // C is hidden with its parent
    EXPECT_EQ(findAllWithTag("Target").size(), 1u);
    // Unlike the tag search, the path lookup still finds B and C while they are hidden.
    EXPECT_EQ(a.findChild("B/C"), &c);
    EXPECT_EQ(a.findChild("B"), &b);
    EXPECT_EQ(a.findChild("B/X"), nullptr);
    EXPECT_EQ(a.child(0), &b);
    // An index past the last child gives nullptr.
    EXPECT_EQ(a.child(1), nullptr);
}

TEST_F(Lifecycle, QuitTellsEveryLiveComponentOnce) {
    Engine engine;
    createObject("A").addComponent<Probe>();
    GameObject& h = createObject("H");
    // Hidden before its Probe is added, so H is never shown in this test, and still has to hear of
    // the quit.
    h.setActive(false);
    h.addComponent<Probe>();
    App::quit();
    engine.frame();
    EXPECT_TRUE(engine.quitting());
    EXPECT_EQ(coretest::journalCount("A.onAppQuit"), 1);
    EXPECT_EQ(coretest::journalCount("H.onAppQuit"), 1);
    engine.frame();  // nothing runs after the quit
    // One update, not zero: the frame in which the quit was requested still ran its updates, and
    // only the one after it did nothing.
    EXPECT_EQ(coretest::journalCount("A.update"), 1);
}

}  // namespace
