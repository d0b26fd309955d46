// The player's weapon on a small range: magazine, reserve and refills, the
// fire-button fill, kick and shake, the turn ending on an empty magazine, the
// extra bullet and the once-per-device aim tutorial.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "duel/MoveBullet.h"
#include "duel/UiManager_GamePlay.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Template.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "shooter/CamShake.h"
#include "shooter/timeManager.h"
#include "shooter/weaponSystem.h"
#include "tests/game/test_shooter_support.h"

using namespace shooter_test;

namespace {

// Marks the copies of the effect templates so a test can count them.
class FlashMark : public fh::Component {
    FH_COMPONENT(FlashMark)
};
class HoleMark : public fh::Component {
    FH_COMPONENT(HoleMark)
};

// Tests set these with designated initialisers, which must follow the order of declaration. The
// default capacity of 5 exceeds the allowance of 3, so a default weapon starts with three bullets
// and an empty reserve.
struct RangeSetup {
    int32_t megazineSize = 5;
    int32_t levelAmmo = 3;
    float reloadTime = 1;
    float timeBetweenShots = 0.5f;
    bool wallAhead = true;  // a wall 10 m in front of the muzzle
};

class ShooterWeaponTest : public SceneFixture {
protected:
    void build(RangeSetup s) {
        // The audio history is shared between builds, so plays from an earlier scene would be
        // counted as this weapon's.
        fh::Audio::clearHistory();
        startScene([this, s](fh::SceneBuilder& b) {
            auto& managers = b.create("Managers");
            lm = &managers.addComponent<LevelManager>();
            lm->levelAmmo = s.levelAmmo;
            gm = &b.create("GameManager").addComponent<GameManager>();
            tm = &b.create("TimeManager").addComponent<timeManager>();

            auto& hubObj = b.create("Hub");
            hub = &hubObj.addComponent<UiManager_GamePlay>();
            fireButton = &b.create("FireButton", &hubObj).addComponent<fh::Button>();
            fill = &b.create("FireFill", &hubObj).addComponent<fh::Image>();
            hub->fire_Button = fireButton;
            hub->fireButton_fillImage = fill;
            hub->bullet_Template = fh::Template("Bullet", [](fh::GameObject& root) {
                root.layer = fh::kIgnoreRaycastLayer;  // the crosshair ray looks past it
                root.addComponent<MoveBullet>();
                root.addComponent<fh::Rigidbody>().useGravity = false;
                root.addComponent<fh::SphereCollider>().radius = 0.02f;
            });

            if (s.wallAhead) {
                auto& wall = b.create("Wall");
                wall.transform().setPosition({0, 0, 10});
                // The box is 1 thick and centred at z = 10, so its near face is at z = 9.5. The
                // hit points in the shot test rest on that number.
                wall.addComponent<fh::BoxCollider>().size = {20, 20, 1};
            }

            auto& weaponObj = b.create("Weapon");
            auto& src = weaponObj.addComponent<fh::AudioSource>();
            // A short silent clip is enough, since the tests count play events and not sound.
            src.clip = std::make_shared<fh::AudioClip>(fh::AudioClip{"gunshot", 44100, std::vector<float>(64, 0.f)});
            w = &weaponObj.addComponent<weaponSystem>();
            // The fire control: press and release, as the duel scene binds it.
            fireButton->onDown.add("weaponSystem.onShootButton_Click", [this] { w->onShootButton_Click(); });
            fireButton->onUp.add("weaponSystem.onShootButton_Up", [this] { w->onShootButton_Up(); });
            // These values are written while the scene is being built, before the weapon's first
            // frame, because the weapon works out its magazine from them when it starts.
            w->megazineSize = s.megazineSize;
            w->reloadTime = s.reloadTime;
            w->timeBetweenShots = s.timeBetweenShots;
            w->readyToShoot = true;
            w->upRecoil = {10, 0, 0};
            w->camShakeDuration = 0.2f;
            w->camShakeMagnitude = 0.1f;

            auto& cam = b.create("FpsCam", &weaponObj);
            w->FpsCamera = &cam.addComponent<fh::Camera>();
            w->camShake = &cam.addComponent<CamShake>();
            muzzle = &b.create("Muzzle", &weaponObj);
            w->attackPoint = muzzle->ref();
            model = &b.create("Model", &weaponObj);
            // Angles other than zero show that the kick returns to the model's own rotation and
            // not to a default one.
            model->transform().setLocalEulerAngles({1, 2, 3});
            w->weapon_Model = model->ref();
            crosshair = &b.create("Crosshair");
            w->croshair = crosshair->ref();
            counter = &b.create("Counter").addComponent<fh::Text>();
            w->megazine_Counter = counter;
            w->muzzleFlash_Graphic =
                fh::Template("MuzzleFlash", [](fh::GameObject& r) { r.addComponent<FlashMark>(); });
            w->bulletHole_Graphic = fh::Template("BulletHole", [](fh::GameObject& r) { r.addComponent<HoleMark>(); });

            // Creates a panel in its starting state and returns a reference to it. Fire is the one
            // that starts visible, because the aim tutorial hides it and later brings it back.
            auto hint = [&b](const char* name, bool shown) {
                auto& o = b.create(name);
                o.setActive(shown);
                return o.ref();
            };
            w->Tutorialpanel = hint("Tutorialpanel", false);
            w->aimTutorial = hint("aimTutorial", false);
            w->shootTutorial = hint("shootTutorial", false);
            w->RightShoot = hint("RightShoot", false);
            w->WrongShoot = hint("WrongShoot", false);
            w->Fire = hint("Fire", true);
        });
    }

    size_t countOf(const char* cls) { return engine().world().componentsOfClass(cls).size(); }
    // Seconds until an empty magazine ends the turn. The string must match the name under which
    // the weapon lists the field.
    float emptyCountdown() { return field<float>(*w, "timerMegazineToCheckEmptyState"); }
    // Asks for activity in the hierarchy, so a panel under a hidden parent counts as hidden, as
    // does an empty reference.
    bool shown(const fh::Ref<fh::GameObject>& o) { return o.get() && o.get()->activeInHierarchy(); }

    // Presses and releases the fire control around the frame that fires.
    void fireOnce() {
        // The press sets the shooting state and the next frame fires. Releasing after exactly one
        // frame gives one shot, provided the weapon was ready; without the release it would fire
        // again at the refill.
        w->onShootButton_Click();
        frames(1);
        w->onShootButton_Up();
    }
    // One shot, then frames until the weapon is ready again (at most 3 s).
    void fireAndRefill() {
        fireOnce();
        // An emptied magazine can keep the weapon from becoming ready, and the loop would then
        // spend its whole limit. Tests that time what follows the last bullet use fireOnce for it.
        for (int i = 0; i < 180 && !w->readyToShoot; ++i) frames(1);
    }

    // Filled by build and valid until the scene is torn down. Looping tests get new objects for
    // each case.
    LevelManager* lm = nullptr;
    GameManager* gm = nullptr;
    timeManager* tm = nullptr;
    UiManager_GamePlay* hub = nullptr;
    fh::Button* fireButton = nullptr;
    fh::Image* fill = nullptr;
    weaponSystem* w = nullptr;
    fh::GameObject* muzzle = nullptr;
    fh::GameObject* model = nullptr;
    fh::GameObject* crosshair = nullptr;
    fh::Text* counter = nullptr;
};

}  // namespace

// [SECTION] set-up and magazine

TEST_F(ShooterWeaponTest, ListsEveryFieldAndHandlerByName) {
    build({});
    Fields f(*w);
    // Fields and handlers are looked up by these strings, so a renamed one has to change here and
    // in the calls to field as well.
    for (const char* name :
         {"reloadTime", "timeBetweenShots", "megazineSize", "shooting", "readyToShoot", "reloading", "FpsCamera",
          "attackPoint", "croshair", "weapon_Model", "upRecoil", "muzzleFlash_Graphic", "bulletHole_Graphic",
          "camShake", "camShakeMagnitude", "camShakeDuration", "megazine_Counter", "Tutorialpanel", "aimTutorial",
          "shootTutorial", "RightShoot", "WrongShoot", "Fire", "availableAmmo", "bulletLefts_Megazine",
          "audioSrc_GunShot", "originalRotation", "timerMegazineToCheckEmptyState", "Timestopper"})
        EXPECT_TRUE(f.hasField(name)) << name;
    for (const char* name : {"onShootButton_Click", "onShootButton_Up", "onReloadButton_Click", "onAimButton_Click",
                             "Shot", "Reload", "ReloadFinished", "resetShot", "addRecoil", "removeRecoil",
                             "lerpFillImage", "AimTUT", "stop"})
        EXPECT_TRUE(f.hasOp(name)) << name;
}

struct SetUpCase {
    int32_t capacity, allowance;
    int32_t wantCapacity, wantBullets, wantReserve;
    const char* wantText;
};

TEST_F(ShooterWeaponTest, SetUpFillsTheMagazineFromTheDuelAllowance) {
    // The capacity falls to the allowance if that is smaller, the magazine is filled to the
    // capacity and the rest is reserve. With 2 and 3 that gives two bullets and one in reserve;
    // with 5 and 3 the capacity becomes 3 and nothing is left over.
    const SetUpCase cases[] = {
        {5, 3, 3, 3, 0, " 3 / 3"},
        {3, 3, 3, 3, 0, " 3 / 3"},
        {2, 3, 2, 2, 1, " 2 / 2"},
        {1, 4, 1, 1, 3, " 1 / 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.capacity) + " / " + std::to_string(c.allowance));
        build({.megazineSize = c.capacity, .levelAmmo = c.allowance});
        lm->Timestopper = true;  // the weapon clears the gate as it starts
        frames(1);
        // Each case builds a new weapon, so the shared instance must follow the current scene and
        // not keep the weapon of the one before.
        EXPECT_EQ(weaponSystem::instance.get(), w);
        EXPECT_FALSE(lm->Timestopper);
        EXPECT_EQ(w->megazineSize, c.wantCapacity);
        EXPECT_EQ(w->bulletLefts_Megazine, c.wantBullets);
        EXPECT_EQ(w->availableAmmo, c.wantReserve);
        // The text written at set-up and after a refill begins with a space, while the text after
        // a shot does not, as in "2 / 3". The comparisons are exact, so the space matters.
        EXPECT_EQ(counter->text, c.wantText);
        EXPECT_EQ(w->audioSrc_GunShot.get(), w->gameObject().getComponent<fh::AudioSource>());
        EXPECT_TRUE(near(field<fh::Vec3>(*w, "originalRotation"), {1, 2, 3}));
        TearDown();
    }
}

TEST_F(ShooterWeaponTest, ThreeShotsSpendTheMagazineAndTheTurnEndsTwoSecondsLater) {
    build({.megazineSize = 5, .levelAmmo = 3});
    frames(1);
    fireAndRefill();
    EXPECT_EQ(counter->text, "2 / 3");
    EXPECT_TRUE(lm->Playerfire);
    fireAndRefill();
    EXPECT_EQ(counter->text, "1 / 3");
    // Uses fireOnce because the countdown starts with this shot and the frames after it are
    // counted.
    fireOnce();
    EXPECT_EQ(w->bulletLefts_Megazine, 0);
    EXPECT_EQ(counter->text, "No Ammo left!");
    EXPECT_EQ(counter->color, fh::Color::red());
    EXPECT_EQ(fill->fillAmount(), 0);
    EXPECT_FALSE(fireButton->interactable);

    frames(110);  // about 1.85 s of empty magazine
    EXPECT_TRUE(lm->player_Turn);
    EXPECT_FALSE(w->readyToShoot);
    // Brings the count to 122 frames since the last shot was pressed, about 2.03 s, which is just
    // past the 2 s countdown.
    frames(12);
    EXPECT_FALSE(lm->player_Turn);
    // Between the turns neither the clock nor the opponent is running yet.
    EXPECT_FALSE(lm->runTimer || lm->ai_Turn);
    EXPECT_EQ(w->availableAmmo, 3);  // the reserve is set back; the magazine stays empty
    EXPECT_EQ(w->bulletLefts_Megazine, 0);
    // The countdown is set to 5 s once it has run out, not to the 2 s it had for the first time.
    EXPECT_NEAR(emptyCountdown(), 5, 0.1f);

    // Still empty during the opponent's turn: switchTurns comes again 5 s later
    // and, in the opponent's turn, writes the hint keys.
    fh::Prefs::deleteAll();
    // Clears the stored keys, so the one read below must have been written during the next 5.1 s.
    seconds(5.1f);
    EXPECT_TRUE(lm->ai_Turn);
    EXPECT_EQ(fh::Prefs::getInt("FuckemAll"), 1);
}

TEST_F(ShooterWeaponTest, HoldingTheFireControlFiresAtTheRefillRate) {
    build({.megazineSize = 5, .levelAmmo = 3, .timeBetweenShots = 0.5f});
    frames(1);
    w->onShootButton_Click();
    // The first shot falls in this frame. 28 more frames are 0.47 s, too early for the next; five
    // more pass 0.5 s and the second goes off, and another 32 cover the third.
    frames(1);
    EXPECT_EQ(w->bulletLefts_Megazine, 2);
    frames(28);
    EXPECT_EQ(w->bulletLefts_Megazine, 2);
    frames(5);
    EXPECT_EQ(w->bulletLefts_Megazine, 1);
    frames(32);
    EXPECT_EQ(w->bulletLefts_Megazine, 0);
    w->onShootButton_Up();
    EXPECT_FALSE(w->shooting);
}

TEST_F(ShooterWeaponTest, FireButtonFillsOverTheTimeBetweenShots) {
    build({.timeBetweenShots = 0.5f});
    frames(1);
    fireOnce();
    EXPECT_FALSE(w->readyToShoot);
    EXPECT_FALSE(fireButton->interactable);
    float last = fill->fillAmount();
    // The shot empties the fill, and it then grows with the share of timeBetweenShots that has
    // passed.
    EXPECT_LT(last, 0.05f);
    for (int i = 0; i < 14; ++i) {
        frames(1);
        EXPECT_GE(fill->fillAmount(), last);
        last = fill->fillAmount();
    }
    // About 15 frames, or 0.25 s of the 0.5 s, have passed including the frame of the shot, so the
    // fill is near one half. The tolerance allows for a frame either way.
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.05f);
    // Stops at about 27 frames, or 0.45 s, when the weapon must still be waiting. Four more frames
    // go past 0.5 s.
    frames(13);
    EXPECT_FALSE(w->readyToShoot);
    frames(4);
    EXPECT_EQ(fill->fillAmount(), 1);
    EXPECT_TRUE(w->readyToShoot);
    EXPECT_TRUE(fireButton->interactable);
}

// [SECTION] refills and reloads

struct RefillCase {
    // With manualReload the reload button is pressed after the shots. Without it, the shots must
    // empty the magazine so that the weapon reloads by itself.
    const char* name;
    int32_t capacity, allowance, shots;
    bool manualReload;
    int32_t wantCapacity, wantBullets, wantReserve;
    const char* wantText;
};

TEST_F(ShooterWeaponTest, RefillLoadsAFullMagazineAndDropsWhatWasLeft) {
    // In the first case the weapon starts with 2 bullets and 3 in reserve. A shot leaves 1, and
    // the reload takes 2 from the reserve and overwrites the magazine, giving 2 and 1 instead of a
    // total of 4.
    const RefillCase cases[] = {
        // Reserve larger than the capacity: full magazine, the leftover bullet is dropped.
        {"manual, reserve 3", 2, 5, 1, true, 2, 2, 1, " 2 / 2"},
        // Emptied magazine, one bullet in reserve: the capacity falls to it.
        {"automatic, reserve 1", 2, 3, 2, false, 1, 1, 0, " 1 / 1"},
        // Manual reload with an empty reserve: capacity and magazine fall to 0, no "No Ammo left!".
        {"manual, empty reserve", 5, 3, 1, true, 0, 0, 0, " 0 / 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build({.megazineSize = c.capacity, .levelAmmo = c.allowance, .reloadTime = 1});
        frames(1);
        for (int i = 0; i < c.shots; ++i) {
            // The last shot of an automatic case is not followed by a wait, because its reload
            // starts at once and its timing is checked from here.
            if (i + 1 < c.shots || c.manualReload)
                fireAndRefill();
            else
                fireOnce();
        }
        if (c.manualReload) {
            w->onReloadButton_Click();
            w->onReloadButton_Click();  // ignored while reloading
        }
        EXPECT_TRUE(w->reloading);
        // Halfway through the 1 s reload. The next wait brings it to 1.1 s, so the end is
        // bracketed from both sides.
        seconds(0.5f);
        EXPECT_TRUE(w->reloading);
        seconds(0.6f);
        EXPECT_FALSE(w->reloading);
        EXPECT_EQ(w->megazineSize, c.wantCapacity);
        EXPECT_EQ(w->bulletLefts_Megazine, c.wantBullets);
        EXPECT_EQ(w->availableAmmo, c.wantReserve);
        EXPECT_EQ(counter->text, c.wantText);
        seconds(1.2f);  // a second, ignored reload would have landed by now
        EXPECT_EQ(w->bulletLefts_Megazine, c.wantBullets);
        EXPECT_EQ(w->availableAmmo, c.wantReserve);
        TearDown();
    }
}

TEST_F(ShooterWeaponTest, ReloadRequestIsIgnoredWithAFullMagazine) {
    build({.megazineSize = 2, .levelAmmo = 5});
    frames(1);
    // The magazine holds 2 of 2. The wait that follows is longer than the 1 s reload, so a refill
    // started here would show up as a changed reserve.
    w->onReloadButton_Click();
    EXPECT_FALSE(w->reloading);
    seconds(1.5f);
    EXPECT_EQ(w->bulletLefts_Megazine, 2);
    EXPECT_EQ(w->availableAmmo, 3);
}

TEST_F(ShooterWeaponTest, ManualReloadToAnEmptyMagazineStartsTheTurnCountdown) {
    build({.megazineSize = 5, .levelAmmo = 3, .reloadTime = 1});
    frames(1);
    fireAndRefill();
    // Two bullets are left and the reserve is empty, so this reload ends with an empty magazine.
    // The reload-finished text differs from the one written by the last shot, but the countdown
    // looks at the bullets and runs all the same.
    w->onReloadButton_Click();
    seconds(1.1f);
    EXPECT_EQ(w->bulletLefts_Megazine, 0);
    EXPECT_NE(counter->text, "No Ammo left!");
    EXPECT_TRUE(lm->player_Turn);
    // The magazine became empty about 1 s after the click, so the 2 s countdown ends near 3 s.
    // This wait reaches 3.2 s.
    seconds(2.1f);
    EXPECT_FALSE(lm->player_Turn);
}

TEST_F(ShooterWeaponTest, ALongReloadLosesTheLastBulletToTheCountdown) {
    build({.megazineSize = 2, .levelAmmo = 3, .reloadTime = 3});
    frames(1);
    fireAndRefill();
    fireOnce();
    EXPECT_TRUE(w->reloading);
    // The countdown does not wait for a reload. The magazine is empty while the 3 s reload runs,
    // so the turn ends after 2 s with the last reserve bullet not yet loaded.
    seconds(2.1f);
    EXPECT_FALSE(lm->player_Turn);
    EXPECT_TRUE(w->reloading);
}

// [SECTION] shots, kick and shake

struct ShotCase {
    const char* name;
    bool wallAhead;
};

TEST_F(ShooterWeaponTest, AShotSpendsABulletWhateverItHits) {
    for (const ShotCase c : {ShotCase{"wall", true}, ShotCase{"open sky", false}}) {
        SCOPED_TRACE(c.name);
        build({.wallAhead = c.wallAhead});
        LogTap log;
        frames(1);
        // Drops what was recorded while the scene was starting, so the count below covers this
        // shot alone.
        fh::Audio::clearHistory();
        auto* cam = w->FpsCamera.get();
        // Taken before the shot, because the shake moves the camera in the same frame.
        const fh::Vec3 rest = cam->transform().localPosition();

        fireOnce();
        EXPECT_EQ(w->bulletLefts_Megazine, 2);
        EXPECT_EQ(countOf("FlashMark"), 1u);
        EXPECT_FALSE(near(cam->transform().localPosition(), rest, 1e-6f));  // the camera shakes

        const auto bullets = engine().world().componentsOfClass("MoveBullet");
        const auto holes = engine().world().componentsOfClass("HoleMark");
        int plays = 0;
        // The history holds events of every kind and source, so it counts plays from the weapon
        // object alone.
        for (auto& e : fh::Audio::history()) plays += (e.kind == fh::AudioEvent::Kind::Play && e.source == "Weapon");
        if (c.wallAhead) {
            ASSERT_EQ(bullets.size(), 1u);
            EXPECT_TRUE(near(static_cast<MoveBullet*>(bullets[0])->hitPoint, {0, 0, 9.5f}));
            EXPECT_TRUE(near(bullets[0]->transform().position(), muzzle->transform().position()));
            ASSERT_EQ(holes.size(), 1u);
            EXPECT_TRUE(near(holes[0]->transform().position(), {0, 0, 9.5f}));
            // The wall's near face points back along -z and the hole must face the same way,
            // towards the shooter.
            EXPECT_TRUE(near(holes[0]->transform().forward(), {0, 0, -1}));
            EXPECT_EQ(plays, 1);
            EXPECT_EQ(log.count(fh::LogLevel::Info, "Wall"), 1);
            // The crosshair ray starts at the shaken camera: on the wall, near the centre.
            EXPECT_NEAR(crosshair->transform().position().z, 9.5f, 1e-4f);
            EXPECT_LE(std::fabs(crosshair->transform().position().x), 0.1f);
        } else {
            // Without a hit there is no target for a bullet and no place for a hole, and the
            // gunshot is not played. The bullet is still spent and the muzzle flash still appears.
            EXPECT_TRUE(bullets.empty());
            EXPECT_TRUE(holes.empty());
            EXPECT_EQ(plays, 0);
            // With nothing under its ray the crosshair keeps the position it was created with.
            EXPECT_TRUE(near(crosshair->transform().position(), {0, 0, 0}));
        }
        // Longer than the 0.2 s shake. The tolerance of zero below asks for the exact rest
        // position.
        seconds(0.3f);
        EXPECT_TRUE(near(cam->transform().localPosition(), rest, 0));  // back at rest
        TearDown();
    }
}

TEST_F(ShooterWeaponTest, TheKickReturnsToRestAndIsHeldStillInSlowMotion) {
    build({});
    frames(1);
    fireOnce();
    float most = 0;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        // Subtracts the model's own x angle of 1, so the value is the kick alone. It must pass
        // half of the 10 degrees in upRecoil and be gone within these ten frames.
        most = std::max(most, model->transform().localEulerAngles().x - 1);
    }
    EXPECT_GT(most, 5.0f);
    EXPECT_EQ(model->transform().localEulerAngles(), (fh::Vec3{1, 2, 3}));

    // Outlasts the 0.5 s between shots, so the weapon is ready when the slow motion starts.
    seconds(0.6f);
    tm->doSlowMotion();
    fireOnce();
    for (int i = 0; i < 10; ++i) {
        // Checked before each frame runs, so a kick applied directly by the shot would be caught
        // as well.
        EXPECT_EQ(model->transform().localEulerAngles(), (fh::Vec3{1, 2, 3}));
        frames(1);
    }
}

// [SECTION] extra bullet, aim tutorial, controls

TEST_F(ShooterWeaponTest, ExtraBulletReloadsASpentWeapon) {
    // The one bullet of the allowance goes into the magazine and the reserve is 0, so the shot
    // finds nothing to reload with.
    build({.megazineSize = 1, .levelAmmo = 1, .reloadTime = 1});
    frames(1);
    fireOnce();
    EXPECT_EQ(counter->text, "No Ammo left!");
    // The flag is a request. The weapon picks it up in its next frame, clears it so that it counts
    // once, adds a bullet to the reserve and starts a reload.
    lm->giveExtraBullet = true;
    frames(1);
    EXPECT_FALSE(lm->giveExtraBullet);
    EXPECT_EQ(w->availableAmmo, 1);
    EXPECT_TRUE(w->reloading);
    // Running out turned the counter red, so the colour has to be set back along with the text.
    EXPECT_EQ(counter->color, fh::Color::white());
    seconds(1.05f);
    EXPECT_FALSE(w->reloading);
    EXPECT_EQ(w->bulletLefts_Megazine, 1);
    EXPECT_EQ(counter->text, " 1 / 1");
    EXPECT_TRUE(w->readyToShoot);
}

TEST_F(ShooterWeaponTest, AimTutorialRunsOncePerDeviceAndStartsTheClocksFiveSecondsLater) {
    build({});
    LogTap log;
    // The aim button toggles this value, so starting from false makes the first press turn it on.
    w->readyToShoot = false;
    frames(1);
    w->onAimButton_Click();
    EXPECT_TRUE(w->readyToShoot);
    EXPECT_EQ(log.count(fh::LogLevel::Error, "Aim Button is Clicked"), 1);
    // Written at the press and not at the end of the tutorial, so a tutorial cut short does not
    // come back.
    EXPECT_EQ(fh::Prefs::getInt("OnlyFirstTime"), 1);
    EXPECT_TRUE(shown(w->Tutorialpanel));
    EXPECT_TRUE(shown(w->aimTutorial));

    // Just before the 5 s mark, when the first hint must still be up. The next wait crosses the
    // mark: Timestopper turns true and the aim hint and the Fire control disappear together.
    seconds(4.9f);
    EXPECT_FALSE(lm->Timestopper);
    EXPECT_TRUE(shown(w->aimTutorial));
    seconds(0.2f);  // 5.1 s
    EXPECT_TRUE(lm->Timestopper);
    EXPECT_FALSE(shown(w->Tutorialpanel));
    EXPECT_FALSE(shown(w->aimTutorial));
    EXPECT_FALSE(shown(w->Fire));
    // The shooting hint follows after a pause and stays for some seconds. Fire comes back when
    // that hint closes.
    seconds(1.5f);  // 6.6 s
    EXPECT_TRUE(shown(w->Tutorialpanel));
    EXPECT_TRUE(shown(w->shootTutorial));
    EXPECT_FALSE(shown(w->Fire));
    seconds(5.0f);  // 11.6 s
    EXPECT_TRUE(shown(w->Fire));
    EXPECT_FALSE(shown(w->Tutorialpanel));
    EXPECT_FALSE(shown(w->shootTutorial));

    // Later presses only toggle readiness.
    w->onAimButton_Click();
    EXPECT_FALSE(w->readyToShoot);
    EXPECT_EQ(log.count(fh::LogLevel::Error, "Aim Button is Clicked"), 1);
    EXPECT_FALSE(shown(w->Tutorialpanel));
}

TEST_F(ShooterWeaponTest, AimTutorialStaysAwayOnceTheKeyIsWritten) {
    build({});
    // Stands for a device that has seen the tutorial. The 6 s below go past the 5 s mark at which
    // it would have turned Timestopper on.
    fh::Prefs::setInt("OnlyFirstTime", 1);
    frames(1);
    w->onAimButton_Click();
    EXPECT_FALSE(shown(w->Tutorialpanel));
    seconds(6);
    EXPECT_FALSE(lm->Timestopper);
}

TEST_F(ShooterWeaponTest, AimRayIsTheMuzzleRay) {
    build({});
    muzzle->transform().setPosition({1, 2, 3});
    // A turn of 90 degrees about y carries the forward direction from +z to +x, which is the
    // direction expected below.
    muzzle->transform().setEulerAngles({0, 90, 0});
    fh::Vec3 o, d;
    ASSERT_TRUE(w->aimRay(o, d));
    EXPECT_TRUE(near(o, {1, 2, 3}));
    EXPECT_TRUE(near(d, {1, 0, 0}));
}

TEST_F(ShooterWeaponTest, ExtraBulletDuringAReloadRidesAlongWithIt) {
    build({.megazineSize = 2, .levelAmmo = 3, .reloadTime = 1});
    frames(1);
    fireAndRefill();
    fireOnce();
    ASSERT_TRUE(w->reloading);
    seconds(0.3f);
    // The magazine is empty and one bullet is in reserve. The extra one makes it two while the
    // running reload goes on, so when it finishes it loads both and the capacity stays 2 instead
    // of falling to 1.
    lm->giveExtraBullet = true;
    frames(1);
    EXPECT_EQ(w->availableAmmo, 2);
    seconds(0.8f);
    EXPECT_FALSE(w->reloading);
    EXPECT_EQ(w->megazineSize, 2);
    EXPECT_EQ(w->bulletLefts_Megazine, 2);
    EXPECT_EQ(w->availableAmmo, 0);
    // A second reload would find an empty reserve and bring the magazine down to 0, as in the
    // manual refill case with no reserve.
    seconds(1.5f);  // no second refill empties the magazine again
    EXPECT_EQ(w->bulletLefts_Megazine, 2);
    EXPECT_EQ(counter->text, " 2 / 2");
}

TEST_F(ShooterWeaponTest, TheFireControlHoldsFromPressToRelease) {
    build({});
    frames(1);
    // Makes sure the button accepts the press, which here goes through the button's own events
    // instead of a direct call to the weapon.
    fireButton->interactable = true;
    fireButton->pointerDown();
    EXPECT_TRUE(w->shooting);
    EXPECT_FALSE(fireButton->interactable);  // the press itself turns the button off
    EXPECT_TRUE(lm->Playerfire);
    frames(1);
    EXPECT_EQ(w->bulletLefts_Megazine, 2);
    fireButton->pointerUp();
    EXPECT_FALSE(w->shooting);
    // Twice the 0.5 s between shots, enough for a held weapon to have fired again.
    seconds(1);
    EXPECT_EQ(w->bulletLefts_Megazine, 2);  // released: no second shot at the refill
}
