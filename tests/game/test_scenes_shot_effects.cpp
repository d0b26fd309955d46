// The shot effects' lifetimes on a real engine: a muzzle flash stays exactly
// as long as anything of it shows (its core's three frames, its sparks'
// lifetime in game time) and is then destroyed; bullet-hole marks stand until
// more than the kept number do, then the oldest go first; a broken target's
// pieces fade out whole before the copy goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "scenes/Effects.h"
#include "scenes/Targets.h"
#include "scenes/Tuning.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEffectsScene = 57;  // clear of the game's own scene numbers

class ShotEffects : public test_support::EngineTest {
protected:
    void SetUp() override {
        fh::registerScene(kEffectsScene, "ShotEffects", [](fh::SceneBuilder& b) { b.create("Ground"); });
    }
};

struct FlashCase {
    const char* name;
    float fps;
    float timeScale;
};

class FlashLifetime : public ShotEffects, public testing::WithParamInterface<FlashCase> {};

// Something of the flash is drawn: its core, or a spark still alive.
bool shows(fh::GameObject& flash) {
    for (auto& child : flash.children())
        if (child->activeInHierarchy()) return true;
    const auto* fx = flash.getComponent<fh::ParticleEffect>();
    return fx && !fx->particles().empty();
}

TEST_P(FlashLifetime, TheFlashIsDestroyedTheFrameAfterTheLastOfItShows) {
    const FlashCase& c = GetParam();
    fh::EngineConfig config;
    config.fixedFrameTime = 1 / c.fps;
    startEngine(kEffectsScene, config);
    frames(1);
    fh::Time::setTimeScale(c.timeScale);
    const fh::Ref<fh::GameObject> flash = fh::spawn(muzzleFlashTemplate(), {0, 1, 0})->ref();
    int shownFrames = 0;
    bool showedLastFrame = true;
    for (int frame = 0; frame < 1000 && flash; ++frame) {
        frames(1);
        fh::GameObject* f = flash.get();
        if (!f) break;
        EXPECT_TRUE(showedLastFrame) << "still there a frame after the last of it showed, frame " << frame;
        showedLastFrame = shows(*f);
        shownFrames += showedLastFrame ? 1 : 0;
    }
    EXPECT_FALSE(flash) << "the flash never went";
    // Spawned between frames here, so the first of the core's three frames
    // (its shot's own) is not among them.
    EXPECT_GE(shownFrames, 2) << "the core shows for its frames";
    const int sparkFrames = int(tuning::effects::flashLifetime / (c.timeScale / c.fps));
    EXPECT_GE(shownFrames, sparkFrames) << "the sparks live their whole lifetime";
}

const FlashCase kFlashCases[] = {
    {"SixtyFrames", 60, 1},
    {"SlowMotion", 60, 0.1f},     // the sparks outlive the core by many frames
    {"FiveFrames", 5, 1},         // the sparks die in the first frame, the core lasts three
};

INSTANTIATE_TEST_SUITE_P(Effects, FlashLifetime, testing::ValuesIn(kFlashCases),
                         [](const testing::TestParamInfo<FlashCase>& i) { return std::string(i.param.name); });

TEST_F(ShotEffects, AFlashHeldStillByAPauseStaysUntilTheGameGoesOn) {
    startEngine(kEffectsScene);
    frames(1);
    const fh::Ref<fh::GameObject> flash = fh::spawn(muzzleFlashTemplate(), {0, 1, 0})->ref();
    frames(4);
    fh::Time::setTimeScale(0);
    frames(120);
    ASSERT_TRUE(flash) << "its sparks stand still in the pause";
    EXPECT_TRUE(shows(*flash.get()));
    fh::Time::setTimeScale(1);
    frames(30);
    EXPECT_FALSE(flash);
}

TEST_F(ShotEffects, TheOldestMarksGoOnceMoreThanTheKeptNumberStand) {
    startEngine(kEffectsScene);
    frames(1);
    const int kept = tuning::effects::holesKept;
    std::vector<fh::Ref<fh::GameObject>> holes;
    for (int i = 0; i < kept + 5; ++i) {
        holes.push_back(fh::spawn(bulletHoleTemplate(), {float(i), 0, 0})->ref());
        frames(1);
    }
    for (int i = 0; i < kept + 5; ++i) EXPECT_EQ(bool(holes[size_t(i)]), i >= 5) << "mark " << i;
    // A duel's worth of marks, long after: all of them stand.
    frames(600);
    for (int i = 5; i < kept + 5; ++i) EXPECT_TRUE(holes[size_t(i)]) << "mark " << i;
}

TEST_F(ShotEffects, MarksOfAnEarlierSceneDoNotCountAgainstTheNewOne) {
    startEngine(kEffectsScene);
    frames(1);
    for (int i = 0; i < tuning::effects::holesKept; ++i) fh::spawn(bulletHoleTemplate(), {float(i), 0, 0});
    frames(1);
    fh::SceneManager::load(kEffectsScene);
    frames(1);
    const fh::Ref<fh::GameObject> first = fh::spawn(bulletHoleTemplate(), {0, 0, 0})->ref();
    frames(2);
    EXPECT_TRUE(first);
}

// Every piece of a broken copy stands opaque until the fade begins and is
// see-through by its end, the pieces spawned hidden with the copy included.
TEST_F(ShotEffects, EveryPieceOfABrokenTargetFadesOutBeforeTheCopyGoes) {
    startEngine(kEffectsScene);
    frames(1);
    for (TargetKind kind : {TargetKind::Watermelon, TargetKind::Chalk, TargetKind::FireStick}) {
        SCOPED_TRACE(targetTag(kind));
        const fh::Ref<fh::GameObject> copy = fh::spawn(brokenTemplate(kind), {0, 1, 0})->ref();
        std::vector<fh::MeshRenderer*> pieces;
        copy->getComponentsInChildren(pieces, true);
        ASSERT_FALSE(pieces.empty());
        auto alphas = [&] {
            float lo = 1, hi = 0;
            for (auto* r : pieces) lo = std::min(lo, r->color.a), hi = std::max(hi, r->color.a);
            return std::pair{lo, hi};
        };
        seconds(tuning::pieces::fadeAfter - 0.2);
        EXPECT_EQ(alphas().first, 1.0f) << "before the fade";
        seconds(0.2 + tuning::pieces::fadeLength + 0.05);
        EXPECT_EQ(alphas().second, 0.0f) << "after the fade";
        ASSERT_TRUE(copy) << "the copy stands through its fade";
        fh::destroy(copy);
        frames(1);
    }
}

}  // namespace
