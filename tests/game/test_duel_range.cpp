// The range: bullets breaking and scoring targets, the tutorial hint keys, the
// spawner's respawns, the pushes of addForce and the trigger log lines.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "duel/MoveBullet.h"
#include "duel/RespawnDestroyObj.h"
#include "duel/RespawnHardLevelAI.h"
#include "duel/RespawnObj.h"
#include "duel/addForce.h"
#include "duel/spawner.h"
#include "flow/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Template.h"
#include "tests/game/test_duel_fixture.h"

namespace duel_test {
namespace {

// [SECTION] bullets and hits

class BulletTest : public DuelFixture {
protected:
    Rig r;
    // The scene builder in SetUp fills these pointers. Holder and child are kept apart because a
    // hit hides the holder while the game records the child.
    fh::GameObject* melonHolder = nullptr;
    fh::GameObject* melon = nullptr;
    fh::GameObject* melon2Holder = nullptr;
    fh::GameObject* chalkHolder = nullptr;

    // A target: a holder with one collider child on the target layer.
    static fh::GameObject& target(fh::SceneBuilder& b, const std::string& tag, fh::Vec3 at, fh::GameObject** child) {
        auto& holder = make(b, tag + "Holder");
        holder.transform().setPosition(at);
        auto& t = make(b, tag, true, &holder);
        t.tag = tag;
        t.layer = fh::kTargetLayer;
        t.addComponent<fh::BoxCollider>().size = {0.6f, 0.6f, 0.6f};
        // The chalk is built with a null child because no test needs to look at it.
        if (child) *child = &t;
        return holder;
    }

    // Tag and layer are passed separately, unlike in target(), so that a case can have a target's
    // tag on the wrong layer or a foreign tag on the right one.
    static fh::GameObject& wall(fh::SceneBuilder& b, const std::string& name, const std::string& tag, int layer,
                                fh::Vec3 at) {
        auto& w = make(b, name);
        w.tag = tag;
        w.layer = layer;
        w.transform().setPosition(at);
        w.addComponent<fh::BoxCollider>().size = {1, 1, 0.2f};
        return w;
    }

    void SetUp() override {
        startScene([this](fh::SceneBuilder& b) {
            buildRig(b, r);
            melonHolder = &target(b, "Watermelon", {0, 1, 5}, &melon);
            chalkHolder = &target(b, "Chalk", {2, 1, 5}, nullptr);
            // Built by hand because target() uses the tag as the object's name as well. This one
            // has its own name but the tag "Watermelon", so it scores like the first and can be
            // hit after the first is hidden.
            melon2Holder = &make(b, "Watermelon2Holder");
            melon2Holder->transform().setPosition({4, 1, 5});
            auto& m2 = make(b, "Watermelon2", true, melon2Holder);
            m2.tag = "Watermelon";
            m2.layer = fh::kTargetLayer;
            m2.addComponent<fh::BoxCollider>().size = {0.6f, 0.6f, 0.6f};
            // The three walls cover the mixed cases: neither tag nor layer of a target, a target's
            // tag on layer 0, and an unlisted tag on the target layer.
            wall(b, "Wall", "Untagged", 0, {-3, 1, 5});
            wall(b, "TaggedWall", "Watermelon", 0, {-6, 1, 5});
            wall(b, "Rock", "Rock", fh::kTargetLayer, {6, 1, 5});

            r.ui->bullet_Template = fh::Template("Bullet", [](fh::GameObject& o) {
                o.tag = "Bullet";
                auto& rb = o.addComponent<fh::Rigidbody>();
                // Without gravity the bullet doesn't drop on its way, so it meets the point given
                // to fireAt().
                rb.useGravity = false;
                o.addComponent<fh::SphereCollider>().radius = 0.02f;
                o.addComponent<MoveBullet>().speed = 2000;
            });
            // The broken copies are bare tagged objects. The tag is all the tests need to count
            // them and to see when they go.
            r.ui->watermelonDestroyed_template =
                fh::Template("MelonBroken", [](fh::GameObject& o) { o.tag = "BrokenMelon"; });
            r.ui->chalkDestroyed_template = fh::Template("ChalkBroken", [](fh::GameObject& o) { o.tag = "BrokenChalk"; });

            auto& audioObj = make(b, "Audio");
            auto& audio = audioObj.addComponent<AudioManager>();
            auto clip = std::make_shared<fh::AudioClip>();
            clip->name = "glass";
            // A short non-empty clip is enough here. The history is searched for the clip's name
            // "glass", while "succesGlass" is the name of the entry in the sound list.
            clip->samples.assign(441, 0.1f);
            audio.sounds.push_back(Sounds{{}, "succesGlass", clip, 1, 1, false});
        });
        // The clocks stand still and the duel is not shown, so time spent on bullets and waiting
        // doesn't use up the player's turn.
        armRig(r, false, false);
    }

    // Fires one bullet from in front of `at` to `at`, as a shooter would, and lets it fly.
    void fireAt(fh::Vec3 at) {
        // The bullet starts five units nearer on z, so a target at z 5 is shot at from z 0.
        fh::GameObject* b = fh::spawn(r.ui->bullet_Template, at + fh::Vec3{0, 0, -5}, fh::Quat::identity());
        ASSERT_NE(b, nullptr);
        // The aim point must be set before the first frame runs, so it is written between the
        // spawn and the wait.
        b->getComponent<MoveBullet>()->hitPoint = at;
        // This half second is part of a test's timeline: anything timed from the hit has already
        // run for almost that long when fireAt() returns.
        seconds(0.5f);
    }
    int bullets() const { return int(fh::findAllWithTag("Bullet").size()); }
};

TEST_F(BulletTest, BrokenWatermelonScoresHidesItsHolderAndLeavesABrokenCopyForFiveSeconds) {
    LogTap log;
    // Sounds played during the set-up must not count as the sound of the hit.
    fh::Audio::clearHistory();
    // Starting from 3 shows that a hit adds one to the series instead of setting it to a fixed
    // value.
    r.lm->strikeRate = 3;
    fireAt({0, 1, 5});

    EXPECT_EQ(bullets(), 0);
    EXPECT_EQ(r.lm->Points_Player, 100);
    EXPECT_EQ(r.lm->strikeRate, 4);
    EXPECT_EQ(fh::Prefs::getInt("Playerscore"), 100);
    // The holder is hidden, not destroyed, which is why its position can still be read below to
    // place the broken copy.
    EXPECT_FALSE(shown(melonHolder));
    EXPECT_EQ(r.gm->DestroyedObj.get(), melon);
    EXPECT_EQ(log.count("Success: its Watermelon"), 1);
    EXPECT_EQ(log.count("wrongFire"), 0);

    bool glass = false;
    // The whole history is searched, since other sounds may be played around the hit.
    for (auto& e : fh::Audio::history()) glass |= e.kind == fh::AudioEvent::Kind::Play && e.clip == "glass";
    EXPECT_TRUE(glass);

    auto broken = fh::findAllWithTag("BrokenMelon");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0]->parent(), r.brokenParent);
    EXPECT_EQ(broken[0]->transform().position(), melonHolder->transform().position());
    // With the half second in fireAt() this is at most 4.8 seconds after the hit, so the copy must
    // still be there. The next wait brings it to about 5.2, past its five seconds.
    seconds(4.3f);
    EXPECT_EQ(fh::findAllWithTag("BrokenMelon").size(), 1u);
    seconds(0.4f);
    EXPECT_TRUE(fh::findAllWithTag("BrokenMelon").empty());
}

TEST_F(BulletTest, FirstBrokenWatermelonShowsTheRightShotHintAndALaterChalkNone) {
    fireAt({0, 1, 5});
    EXPECT_TRUE(shown(r.tutorial));
    EXPECT_TRUE(shown(r.rightShot));
    for (const char* key : {"AIM1", "Quel", "DorvoQuel", "akhriBaar"}) EXPECT_EQ(fh::Prefs::getInt(key), 1) << key;
    EXPECT_FALSE(fh::Prefs::hasKey("FuckemAll"));

    // Both objects are hidden by hand, so that a second hint would show up as a change.
    r.rightShot->setActive(false);
    r.tutorial->setActive(false);
    fireAt({2, 1, 5});
    // 100 for the watermelon and 500 for the chalk.
    EXPECT_EQ(r.lm->Points_Player, 600);
    EXPECT_FALSE(shown(r.rightShot));
    EXPECT_EQ(fh::Prefs::getInt("AIM2"), 1);
}

// The two expectations are separate because a wall with a target's tag ends the series without
// logging "wrongFire".
struct MissCase {
    const char* name;
    fh::Vec3 at;
    bool expectReset;
    bool expectWrongFire;
};

// A suite of its own, because value-parameterized tests need the parameter interface on their
// fixture. Scene and helpers come from BulletTest.
class BulletMiss : public BulletTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(BulletMiss, OnlyTargetsOnTheTargetLayerKeepTheStrikeSeries) {
    const MissCase& c = GetParam();
    LogTap log;
    // Any value but 0 would do: 5 tells a series that was kept from one that was reset.
    r.lm->strikeRate = 5;
    fireAt(c.at);
    EXPECT_EQ(bullets(), 0) << "every bullet goes on its first contact";
    EXPECT_EQ(r.lm->strikeRate, c.expectReset ? 0 : 5);
    EXPECT_EQ(r.lm->Points_Player, 0);
    EXPECT_EQ(log.count("wrongFire"), c.expectWrongFire ? 1 : 0);
}

// The layer decides about the series: the tagged wall on layer 0 resets 5 to 0, the rock on the
// target layer leaves 5. None of the three scores.
INSTANTIATE_TEST_SUITE_P(Cases, BulletMiss,
                         ::testing::Values(MissCase{"UntaggedWall", {-3, 1, 5}, true, true},
                                           MissCase{"WallTaggedLikeATarget", {-6, 1, 5}, true, false},
                                           MissCase{"OtherTagOnTheTargetLayer", {6, 1, 5}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys in preset are stored before the shot. The two lists afterwards ask only whether a key
// exists, not what value it holds.
struct HintCase {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> preset;
    fh::Vec3 at;
    bool expectRight;
    bool expectWrong;
    std::vector<const char*> expectPresent;
    std::vector<const char*> expectAbsent;
};

class Hints : public BulletTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(Hints, FirstRunHintKeys) {
    const HintCase& c = GetParam();
    // The presets are written after SetUp has already started the scene, so they take effect only
    // if the keys are looked up when the bullet hits.
    for (auto& [key, v] : c.preset) fh::Prefs::setInt(key, v);
    fireAt(c.at);
    EXPECT_EQ(shown(r.rightShot), c.expectRight);
    EXPECT_EQ(shown(r.wrongShot), c.expectWrong);
    // The tutorial object is the common frame of both hints and must be up exactly when one of
    // them is.
    EXPECT_EQ(shown(r.tutorial), c.expectRight || c.expectWrong);
    for (const char* key : c.expectPresent) EXPECT_TRUE(fh::Prefs::hasKey(key)) << key;
    for (const char* key : c.expectAbsent) EXPECT_FALSE(fh::Prefs::hasKey(key)) << key;
}

// Two keys stand in the way of a hint. An AIM key that exists skips the check altogether.
// Otherwise the AIM key is written, and then a hint key that exists still holds the hint back:
// with "Quel" stored as 0, "AIM1" appears but "DorvoQuel" does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hints,
    ::testing::Values(
        HintCase{"WatermelonOnAFreshDevice", {}, {0, 1, 5}, true, false, {"AIM1", "Quel", "DorvoQuel", "akhriBaar"},
                 {"FuckemAll", "AIM4"}},
        // Only presence counts: a hint key written as 0 still suppresses its hint.
        HintCase{"WatermelonWithItsKeyAtZero", {{"Quel", 0}}, {0, 1, 5}, false, false, {"AIM1"}, {"DorvoQuel"}},
        HintCase{"ChalkAlreadyChecked", {{"AIM2", 1}}, {2, 1, 5}, false, false, {}, {"Quel", "DorvoQuel"}},
        HintCase{"MissOnAFreshDevice", {}, {-3, 1, 5}, false, true,
                 {"AIM4", "FuckemAll", "Quel", "DorvoQuel", "akhriBaar"}, {"AIM1"}},
        HintCase{"MissAfterTheFirstCheck", {{"AIM4", 1}}, {-3, 1, 5}, false, false, {}, {"FuckemAll"}},
        HintCase{"MissWithItsKeyAtZero", {{"FuckemAll", 0}}, {-3, 1, 5}, false, false, {"AIM4"}, {"Quel"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The miss also stores "Quel", the key that holds back the right-shot hint. The watermelon hit
// after it therefore records "AIM1" and shows nothing.
TEST_F(BulletTest, WrongShotHintRulesOutAnyLaterRightShotHint) {
    fireAt({-3, 1, 5});
    ASSERT_TRUE(shown(r.wrongShot));
    fireAt({0, 1, 5});
    EXPECT_FALSE(shown(r.rightShot));
    EXPECT_EQ(fh::Prefs::getInt("AIM1"), 1);
}

TEST_F(BulletTest, OnePressOfTheFireButtonCountsOneWatermelon) {
    // Stands for the button press. The first hit uses the flag up, so the second hit scores
    // another 100 but leaves the counter at 1.
    r.lm->Playerfire = true;
    fireAt({0, 1, 5});
    EXPECT_EQ(fh::Prefs::getInt("palyerfire"), 1);
    EXPECT_FALSE(r.lm->Playerfire);
    // Aimed at the second watermelon, since the first one's holder is hidden by now.
    fireAt({4, 1, 5});
    EXPECT_EQ(fh::Prefs::getInt("palyerfire"), 1);
    EXPECT_EQ(r.lm->Points_Player, 200);
}

// [SECTION] respawning

struct RespawnCase {
    const char* name;
    bool destroyKind;  // RespawnDestroyObj instead of RespawnObj
    bool clocksRun;
    bool destroy;  // destroy the target instead of hiding it
    // False means no copy at all within 5.1 seconds.
    bool expectCopy;
};

// Nine places stand two units apart on x at z 20, each turned ten degrees further than the last,
// so both position and rotation tell which slot a copy was put in.
class RangeTest : public DuelFixture {
protected:
    Rig r;
    spawner* sp = nullptr;
    fh::GameObject* standing = nullptr;
    // How many of the nine places get a template. It is read while the scene is built, so a test
    // has to change it before calling buildRange().
    int ObjectsToSpawnCount = 9;

    void buildRange(int32_t slot, bool destroyKind) {
        startScene([this, slot, destroyKind](fh::SceneBuilder& b) {
            buildRig(b, r);
            auto& so = make(b, "Spawner");
            so.tag = "Spawner";
            sp = &so.addComponent<spawner>();
            for (int n = 0; n < 9; ++n) {
                auto& place = make(b, "Place" + std::to_string(n));
                place.transform().setPosition({float(n) * 2, 0, 20});
                place.transform().setEulerAngles({0, float(n) * 10, 0});
                sp->Position.push_back(place.ref());
                if (n < ObjectsToSpawnCount) {
                    sp->ObjectsToSpawn.push_back(fh::Template("Slot" + std::to_string(n), [n](fh::GameObject& o) {
                        o.tag = "Slot" + std::to_string(n);
                        // Each copy carries a respawn component for its own slot, so a copy that
                        // is removed can ask for its replacement in turn.
                        o.addComponent<RespawnObj>().ObjectNo = n;
                    }));
                }
            }
            auto& t = make(b, "Standing");
            // Far from the nine places and without a slot tag, so the original is never taken for
            // a copy.
            t.transform().setPosition({100, 0, 0});
            if (destroyKind) t.addComponent<RespawnDestroyObj>().ObjectNo = slot;
            else t.addComponent<RespawnObj>().ObjectNo = slot;
            standing = &t;
        });
    }
    int copies(int32_t slot) const { return int(fh::findAllWithTag("Slot" + std::to_string(slot)).size()); }
};

class Respawn : public RangeTest, public ::testing::WithParamInterface<RespawnCase> {};

TEST_P(Respawn, ReplacementComesFiveSecondsLaterInTheSlotsPlace) {
    const RespawnCase& c = GetParam();
    buildRange(3, c.destroyKind);
    armRig(r, c.clocksRun);
    if (c.destroy) fh::destroy(standing);
    else standing->setActive(false);
    // The two waits close in on the five seconds: nothing yet at 4.9, the copy there at 5.1.
    seconds(4.9f);
    EXPECT_EQ(copies(3), 0);
    seconds(0.2f);
    ASSERT_EQ(copies(3), c.expectCopy ? 1 : 0);
    if (!c.expectCopy) return;
    auto* copy = fh::findWithTag("Slot3");
    // Slot 3 stands at x = 3 * 2 = 6.
    EXPECT_EQ(copy->transform().position(), (fh::Vec3{6, 0, 20}));
    const fh::Quat want = sp->Position[3]->transform().rotation();
    const fh::Quat got = copy->transform().rotation();
    // A quaternion and its negative are the same rotation, so the absolute value of their dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(fh::dot(fh::Vec3{got.x, got.y, got.z}, fh::Vec3{want.x, want.y, want.z}) + got.w * want.w),
                1.0f, 1e-5f);
    ASSERT_EQ(r.lm->clones.size(), 1u);
    EXPECT_EQ(r.lm->clones[0].get(), copy);
}

// Hiding is enough for RespawnObj, while RespawnDestroyObj answers only to being destroyed.
// Neither brings a copy while the clocks stand still.
INSTANTIATE_TEST_SUITE_P(Cases, Respawn,
                         ::testing::Values(RespawnCase{"HiddenWhileClocksRun", false, true, false, true},
                                           RespawnCase{"HiddenWhileClocksStandStill", false, false, false, false},
                                           RespawnCase{"DestroyKindOnlyHidden", true, true, false, false},
                                           RespawnCase{"DestroyKindDestroyed", true, true, true, true},
                                           RespawnCase{"DestroyKindDestroyedClocksStill", true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RangeTest, EveryRequestIsItsOwnCopy) {
    buildRange(3, false);
    armRig(r, true);
    standing->setActive(false);
    seconds(1);
    // A second request is made one second after the first, while that one is still waiting. The
    // copies are due at about five and six seconds, and neither request replaces the other.
    standing->setActive(true);
    standing->setActive(false);
    seconds(5);
    EXPECT_EQ(copies(3), 2);
}

TEST_F(RangeTest, HandOverClearsTheCopiesAndTheyAreReplacedForTheOpponent) {
    buildRange(3, false);
    armRig(r, true);
    standing->setActive(false);
    seconds(5.1f);
    ASSERT_EQ(copies(3), 1);
    r.lm->switchTurns();
    // One frame is given for the removal of the copies to take effect before they are counted.
    frames(1);
    EXPECT_EQ(copies(3), 0);
    seconds(5.1f);
    EXPECT_EQ(copies(3), 1) << "the destroyed copy sent its own request";
}

// Slot 9 is one past the last of nine, -1 lies before the first, and slot 5 with two templates has
// a place but nothing to put there.
struct BadSlotCase {
    int32_t slot;
    int templates;
};

class BadSlot : public RangeTest, public ::testing::WithParamInterface<BadSlotCase> {};

TEST_P(BadSlot, IsIgnored) {
    ObjectsToSpawnCount = GetParam().templates;
    buildRange(GetParam().slot, false);
    armRig(r, true);
    standing->setActive(false);
    // Longer than the five seconds of a valid request, so a late copy would be caught too.
    seconds(6);
    EXPECT_TRUE(r.lm->clones.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSlot,
                         ::testing::Values(BadSlotCase{9, 9}, BadSlotCase{-1, 9}, BadSlotCase{5, 2}));

// [SECTION] pushes and trigger lines

TEST(AddForce, GivesOneOfTheFourPushesAtRandom) {
    // The velocity one push gives over one physics step, per row.
    const fh::Vec3 rows[4] = {{4, 4, -1}, {-2, 1, -1}, {2, 4, 0}, {-4, 2, 0}};
    // Collects the row numbers that came up. A set ignores repeats, so its size is the number of
    // different pushes seen.
    std::set<int> seen;
    // Each seed gets a fresh engine and so a fresh draw. Forty draws leave room for all four rows
    // to come up.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        fh::Rigidbody* body = nullptr;
        fh::registerScene(kDuelScene, "Push", [&body](fh::SceneBuilder& b) {
            auto& o = b.create("Crate");
            body = &o.addComponent<fh::Rigidbody>();
            // Gravity would add to the y velocity and no row would match any more.
            body->useGravity = false;
            body->angularDrag = 0;
            o.addComponent<fh::BoxCollider>();
            o.addComponent<addForce>();
        });
        fh::EngineConfig config;
        config.seed = seed;
        fh::Engine engine(config);
        engine.startScene(kDuelScene);
        // Six frames also show that the push comes once: a second push of the first row would give
        // {8, 8, -2}, which is no row.
        for (int i = 0; i < 6; ++i) engine.frame();
        const fh::Vec3 v = body->velocity();
        int match = -1;
        // The rows lie more than two units apart, so within this tolerance a velocity can match
        // one of them at most.
        for (int k = 0; k < 4; ++k)
            if (fh::distance(v, rows[k]) < 1e-3f) match = k;
        ASSERT_NE(match, -1) << "seed " << seed << ": " << v.x << " " << v.y << " " << v.z;
        seen.insert(match);
    }
    EXPECT_EQ(seen.size(), 4u);
}

struct TriggerCase {
    const char* tag;
    const char* line;  // "" for none
};

class TriggerLines : public DuelFixture, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerLines, NameTheTargetKind) {
    LogTap log;
    const std::string tag = GetParam().tag;
    startScene([tag](fh::SceneBuilder& b) {
        auto& volume = b.create("Volume");
        // A trigger reports the contact without stopping the falling object.
        volume.addComponent<fh::BoxCollider>().isTrigger = true;
        auto& t = b.create("Falling");
        t.tag = tag;
        // It starts above the volume and falls in under gravity during the one second the test
        // runs.
        t.transform().setPosition({0, 1, 0});
        t.addComponent<fh::Rigidbody>();
        t.addComponent<fh::SphereCollider>().radius = 0.2f;
        t.addComponent<RespawnHardLevelAI>();
    });
    seconds(1);
    const std::string line = GetParam().line;
    int lines = 0;
    // Counts every line with "Destroy" in it, so the untagged case fails on a line for any kind,
    // not just for the three known ones.
    for (auto& [level, text] : log.lines) lines += text.find("Destroy") != std::string::npos;
    if (line.empty()) {
        EXPECT_EQ(lines, 0);
    } else {
        EXPECT_EQ(log.count(line), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerLines,
                         ::testing::Values(TriggerCase{"FireStick", "FireStick Destroy"},
                                           TriggerCase{"Chalk", "Chalk Destroy"},
                                           TriggerCase{"Watermelon", "Watermelon Destroy"},
                                           TriggerCase{"Untagged", ""}));

}  // namespace
}  // namespace duel_test
