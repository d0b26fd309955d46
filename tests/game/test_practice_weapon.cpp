// The practice weapon and the second weapon variant: their allowance, the
// spent state, and the second weapon's camera aim and its leave for scene 3.
#include <cmath>

#include "duel/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "practice/weaponSystem1.h"
#include "scenes/Scenes.h"
#include "shooter/practiseweapon.h"
#include "tests/game/test_practice_support.h"

namespace {

using practice_test::EngineFixture;

// A range with a wall 10 m down +z, a camera looking at it and the duel
// controller that holds the allowances.
class WeaponTest : public EngineFixture {
protected:
    void SetUp() override {
        // Registers the real scenes as well, because the second weapon's way out loads scene 3.
        registerGameScenes();
        startEmpty();
        lm = &fh::createObject("LevelManager").addComponent<LevelManager>();
        fh::GameObject& wall = fh::createObject("Wall");
        // The box is 0.2 thick around z = 10, so its near face, where the aim ray lands, is at z =
        // 9.9.
        wall.transform().setPosition({0, 0, 10});
        wall.addComponent<fh::BoxCollider>().size = {40, 40, 0.2f};
        fh::GameObject& camObj = fh::createObject("Fps_Cam");
        cam = &camObj.addComponent<fh::Camera>();
        muzzle = &fh::createObject("attackPoint", &camObj);
        crosshair = &fh::createObject("Crosshair");
        // Keeps the crosshair out of raycasts, since it is itself moved to the point the aim ray
        // hits.
        crosshair->layer = fh::kIgnoreRaycastLayer;
        counter = &fh::createObject("Counter").addComponent<fh::Text>();
    }
    template <class W>
    W& addWeapon(int32_t capacity) {
        fh::GameObject& o = fh::createObject("Weapon");
        auto& w = o.addComponent<W>();
        // Must be set before the weapon's first frame, which derives the magazine and the reserve
        // from it.
        w.megazineSize = capacity;
        // A short reload and no pause between shots keep the runs that empty whole magazines
        // within their frame limits.
        w.reloadTime = 0.2f;
        w.timeBetweenShots = 0;
        w.FpsCamera = cam;
        w.attackPoint = muzzle->ref();
        w.croshair = crosshair->ref();
        w.megazine_Counter = counter;
        return w;
    }

    LevelManager* lm = nullptr;
    fh::Camera* cam = nullptr;
    fh::GameObject* muzzle = nullptr;
    fh::GameObject* crosshair = nullptr;
    fh::Text* counter = nullptr;
};

TEST_F(WeaponTest, PracticeAllowanceOf300InMagazinesOfTenThenSpentForGood) {
    auto& w = addWeapon<practiseweapon>(10);
    frames(1);
    EXPECT_EQ(w.bulletLefts_Megazine, 10);
    // 300 in all, less the 10 already loaded.
    EXPECT_EQ(w.availableAmmo, 290);
    EXPECT_EQ(counter->text, " 10 / 10");

    w.readyToShoot = true;
    w.shooting = true;
    int shots = 0;
    int refills = 0;
    bool lastRefillSeen = false;
    int previous = w.bulletLefts_Megazine;
    // Ends on the spent text; the limit of two minutes of frames only stops a weapon that never
    // runs dry.
    for (int i = 0; i < 60 * 120 && counter->text != "No Ammo left!"; ++i) {
        frames(1);
        // A drop of exactly one between frames counts as a shot, and a jump from 0 to 10 as a
        // refill. The reserve of 290 makes 29 refills, and with the first magazine that gives 10 +
        // 290 = 300 shots.
        if (w.bulletLefts_Megazine == previous - 1) ++shots;
        if (w.bulletLefts_Megazine == 10 && previous == 0) {
            ++refills;
            if (refills == 29) lastRefillSeen = w.availableAmmo == 0;
        }
        previous = w.bulletLefts_Megazine;
    }
    EXPECT_EQ(shots, 300);
    EXPECT_EQ(refills, 29);
    EXPECT_TRUE(lastRefillSeen);
    EXPECT_EQ(counter->text, "No Ammo left!");
    EXPECT_EQ(counter->color, fh::Color::red());

    // An empty practice weapon ends nothing.
    frames(60 * 10);
    EXPECT_TRUE(lm->player_Turn);
    EXPECT_EQ(w.bulletLefts_Megazine, 0);
}

TEST_F(WeaponTest, APracticeCapacityOf300OrMoreBecomes300) {
    // The limit itself and a value above it: both load all 300 and leave no reserve, where 450
    // unclamped would take the reserve to -150.
    for (int32_t capacity : {300, 450}) {
        SCOPED_TRACE(capacity);
        auto& w = addWeapon<practiseweapon>(capacity);
        frames(1);
        EXPECT_EQ(w.megazineSize, 300);
        EXPECT_EQ(w.bulletLefts_Megazine, 300);
        EXPECT_EQ(w.availableAmmo, 0);
        // Removes this weapon, and the frame lets the removal finish, before the next one is wired
        // to the same counter and crosshair.
        fh::destroy(&w.gameObject());
        frames(1);
    }
}

TEST_F(WeaponTest, PracticeAimOnlyToggles) {
    auto& w = addWeapon<practiseweapon>(10);
    frames(1);
    for (bool expected : {true, false, true}) {
        w.onAimButton_Click();
        EXPECT_EQ(w.readyToShoot, expected);
    }
    EXPECT_FALSE(fh::Prefs::hasKey("OnlyFirstTime"));
}

TEST_F(WeaponTest, SecondWeaponLeavesForScene3WhenItsMagazineFirstEmpties) {
    struct Case {
        int32_t capacity;
        int shotsBefore;  // shots fired before the magazine is empty
    };
    for (const Case& k : {Case{0, 0}, Case{10, 10}}) {
        SCOPED_TRACE(k.capacity);
        // The first round uses the scene from SetUp. Later rounds find lm null, because the engine
        // was torn down, and build everything again.
        if (!lm) SetUp();
        auto& w = addWeapon<weaponSystem1>(k.capacity);
        w.readyToShoot = true;
        w.shooting = true;
        int frame = 0;
        while (fh::SceneManager::activeIndex() != 3 && frame < 600) {
            frames(1);
            ++frame;
        }
        EXPECT_EQ(fh::SceneManager::activeIndex(), 3);
        // An empty magazine leaves in the very first frame. With ten bullets it takes more than
        // ten frames, as they are not all fired at once.
        if (k.capacity == 0) EXPECT_EQ(frame, 1);
        else EXPECT_GT(frame, k.shotsBefore);
        // Destroys the scene with every object the fixture points to, so none of those pointers
        // may be used until SetUp has filled them again.
        engine_.reset();
        lm = nullptr;
    }
}

TEST_F(WeaponTest, SecondWeaponAimsAlongTheCameraPlusAWorldOffset) {
    auto& w = addWeapon<weaponSystem1>(10);
    // Added to the camera's forward direction (0, 0, 1) this gives (0.1, 0, 1), an angle of
    // atan(0.1), about 5.71 degrees. At the wall's face the crosshair is then 0.1 * 9.9 = 0.99 to
    // the side.
    w.x = 0.1f;
    frames(2);
    const fh::Vec3 d = w.aimDirection();
    EXPECT_NEAR(std::atan2(d.x, d.z) * 180 / 3.14159265f, 5.71f, 0.01f);
    EXPECT_NEAR(crosshair->transform().position().x, 0.99f, 0.02f) << crosshair->transform().position().z;
}

TEST_F(WeaponTest, SecondWeaponKeepsAnExtraBulletInReserve) {
    auto& w = addWeapon<weaponSystem1>(10);
    frames(1);
    EXPECT_EQ(w.pmAmmo, 290);
    lm->giveExtraBullet = true;
    frames(1);
    // The bullet goes to the reserve, 290 + 1, without starting a reload. The weapon clears the
    // controller's flag in the same frame, otherwise each further frame would add another.
    EXPECT_EQ(w.pmAmmo, 291);
    EXPECT_FALSE(w.reloading);
    EXPECT_FALSE(lm->giveExtraBullet);
    EXPECT_EQ(counter->color, fh::Color::white());
}

}  // namespace
