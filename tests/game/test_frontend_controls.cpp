// The controls that mirror the ones the game's classes drive (the left-handed
// duel layout, the practice FIRE button on the main scene): greyed-out buttons
// and the fire button's fill show on both.
#include <string>

#include "duel/UiManager_GamePlay.h"
#include "frontend/ControlMirror.h"
#include "tests/game/test_front_support.h"

namespace front_test {
namespace {

using MirroredControls = SceneFixture;

TEST_F(MirroredControls, FollowTheFireButtonTheGameDrives) {
    struct Case {
        const char* holder;
        size_t buttons;
    };
    for (const Case& c : {Case{"LeftControls", 4}, Case{"PracticeControls", 1}}) {
        SCOPED_TRACE(c.holder);
        start(1);
        frames(2);
        ControlMirror* mirror = nullptr;
        for (ControlMirror* m : findAll<ControlMirror>())
            if (m->gameObject().name == c.holder) mirror = m;
        auto* hub = UiManager_GamePlay::instance.get();
        ASSERT_TRUE(mirror && hub);
        ASSERT_EQ(mirror->buttons.size(), c.buttons);
        ASSERT_EQ(mirror->fills.size(), 1u);
        fh::Button* fire = mirror->buttons[0].first.get();
        fh::Button* twin = mirror->buttons[0].second.get();
        fh::Image* fill = mirror->fills[0].first.get();
        fh::Image* twinFill = mirror->fills[0].second.get();
        ASSERT_TRUE(fire && twin && fill && twinFill);
        EXPECT_EQ(fire, hub->fire_Button.get());
        EXPECT_EQ(fill, hub->fireButton_fillImage.get());
        EXPECT_EQ(twin->gameObject().name, "FireButton");
        EXPECT_NE(twin, fire);

        // These controls in use: they and the holders above them shown.
        for (fh::GameObject* o = &mirror->gameObject(); o; o = o->parent()) o->setActive(true);
        for (bool on : {false, true}) {
            SCOPED_TRACE(on);
            fire->interactable = on;
            fill->setFillAmount(on ? 1.0f : 0.4f);
            frames(1);
            ASSERT_EQ(fire->interactable, on);  // nothing else in the scene set it back
            EXPECT_EQ(twin->interactable, on);
            EXPECT_FLOAT_EQ(twinFill->fillAmount(), fill->fillAmount());
        }
    }
}

}  // namespace
}  // namespace front_test
