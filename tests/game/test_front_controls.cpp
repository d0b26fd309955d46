// The left-handed control layout mirrors the right-handed one that the game's
// classes drive: greyed-out buttons and the fire button's fill show on both.
#include "frontend/UiManager_GamePlay.h"
#include "scenes/ControlMirror.h"
#include "tests/game/test_front_support.h"

namespace front_test {
namespace {

using LeftControls = SceneFixture;

TEST_F(LeftControls, FollowTheButtonsTheGameDrives) {
    start(1);
    frames(2);
    auto* mirror = find<ControlMirror>();
    auto* hub = UiManager_GamePlay::instance.get();
    ASSERT_TRUE(mirror && hub);
    ASSERT_EQ(mirror->buttons.size(), 4u);
    ASSERT_EQ(mirror->fills.size(), 1u);
    fh::Button* fire = mirror->buttons[0].first.get();
    fh::Button* twin = mirror->buttons[0].second.get();
    fh::Image* fill = mirror->fills[0].first.get();
    fh::Image* twinFill = mirror->fills[0].second.get();
    ASSERT_TRUE(fire && twin && fill && twinFill);
    EXPECT_EQ(fire, hub->fire_Button.get());
    EXPECT_EQ(twin->gameObject().parent()->name, "LeftControls");

    // The left layout in use: it and the holders above it shown.
    for (fh::GameObject* o = &mirror->gameObject(); o; o = o->parent()) o->setActive(true);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        fire->interactable = on;
        fill->setFillAmount(on ? 1.0f : 0.4f);
        frames(1);
        EXPECT_EQ(twin->interactable, on);
        EXPECT_FLOAT_EQ(twinFill->fillAmount(), on ? 1.0f : 0.4f);
    }
}

}  // namespace
}  // namespace front_test
