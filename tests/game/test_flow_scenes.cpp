// Scene loading: the launch scene's wait and tall-screen adjustment, the frame
// rate kept across loads, the practice loading screen, and the self-hiding panel.
#include "flow/SliderBar.h"
#include "flow/applicationframerate.h"
#include "flow/scenemanager.h"
#include "frontend/offObjSelf.h"
#include "platform/Animator.h"
#include "platform/App.h"
#include "test_front_support.h"

namespace front_test {
namespace {

// Adds nothing to the shared fixture and starts no scene, because these tests begin in different
// ones: the launch scene 0 or the main scene 1.
class ScenesTest : public SceneFixture {};

TEST_F(ScenesTest, LaunchWaitsFourSecondsThenLoadsTheMainScene) {
    LogTap log;
    start(0);
    frames(1);
    EXPECT_EQ(log.count("Screen Adjusting...."), 1);
    EXPECT_NE(scenemanager::Instance.get(), nullptr);
    // Still the launch scene at 3.9 s; the further 0.2 s passes the 4 s mark.
    seconds(3.9);
    EXPECT_EQ(fh::SceneManager::activeIndex(), 0);
    seconds(0.2);
    EXPECT_EQ(fh::SceneManager::activeIndex(), 1);
    EXPECT_NE(inGameUiManager::instance.get(), nullptr);
    // The frame-rate component came along; the launch manager did not.
    EXPECT_EQ(scenemanager::Instance.get(), nullptr);
    EXPECT_NE(find<applicationframerate>(), nullptr);
    EXPECT_EQ(fh::Time::targetFrameRate(), 60);
}

// 2160 / 1080 is exactly 2 and switches the canvas to match the width (0). 2100 / 1080 is about
// 1.94 and keeps 0.5, as does a wide screen.
TEST_F(ScenesTest, OnlyScreensTwiceAsTallAsWideFollowTheWidth) {
    const struct {
        int w, h;
        float match;
    } rows[] = {{1080, 2160, 0}, {1080, 2100, 0.5f}, {1920, 1080, 0.5f}};
    for (auto& r : rows) {
        start(0);
        // Set between the start and the first frame, as that frame is when the launch scene
        // adjusts the canvas.
        fh::Screen::setSize(r.w, r.h);
        frames(1);
        auto* canvas = fh::findWithTag("canvas")->getComponent<fh::Canvas>();
        EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, r.match) << r.w << "x" << r.h;
        // Ends this engine so that the next row launches from the beginning with its own screen
        // size.
        engine_.reset();
    }
}

constexpr int kLoadingScene = 63;

TEST(LoadingScreen, FollowsProgressAndShowsNinetyAtTheSwitch) {
    // The loading screen switches to scene 2, which has to be registered for the load to succeed.
    registerGameScenes();
    SliderBar* bar = nullptr;
    std::vector<float> values;
    fh::registerScene(kLoadingScene, "Loading", [&](fh::SceneBuilder& b) {
        // Kept across the load, so the labels can be read once scene 2 is up.
        fh::GameObject& screen = b.create("LoadingScreen");
        fh::keepAcrossLoads(screen);
        auto& slider = b.create("Slider", &screen).addComponent<fh::Slider>();
        // Records each change of the slider, so the whole course of the progress can be compared
        // and not just its last value.
        slider.onValueChanged.add("test", [&values](float v) { values.push_back(v); });
        auto& text = b.create("Text", &screen).addComponent<fh::Text>();
        bar = &screen.addComponent<SliderBar>();
        bar->loadingscreenObj = screen.ref();
        bar->Slider = &slider;
        bar->progressText = &text;
        // Starts hidden, so the load does not begin with the scene but when the test activates the
        // screen.
        screen.setActive(false);
    });
    fh::Engine engine;
    engine.startScene(kLoadingScene);
    engine.frame();
    bar->gameObject().setActive(true);  // the control that opens the loading screen
    std::vector<std::string> texts;
    // Stops after ten frames, so a load that never finishes fails the check below instead of
    // hanging.
    for (int i = 0; i < 10 && fh::SceneManager::activeIndex() != 2; ++i) {
        engine.frame();
        texts.push_back(bar->progressText->text);
    }
    EXPECT_EQ(fh::SceneManager::activeIndex(), 2);
    EXPECT_EQ(values, (std::vector<float>{0, 0.3f, 0.6f, 0.9f, 1}));
    ASSERT_FALSE(texts.empty());
    // The label stays empty while the bar moves; the percentage appears only in the frame that
    // reaches scene 2.
    for (size_t i = 0; i + 1 < texts.size(); ++i) EXPECT_EQ(texts[i], "") << i;
    EXPECT_EQ(texts.back(), "90%");
    EXPECT_TRUE(bar->operation->isDone());
}

TEST_F(ScenesTest, TheMainMenuOpensThePracticeLoadingScreen) {
    start(1);
    frames(1);
    click("GameManager.okbutton");
    click("inGameUiManager.privacybutton");
    click("inGameUiManager.PractiseScene");
    for (int i = 0; i < 10 && fh::SceneManager::activeIndex() == 1; ++i) frames(1);
    EXPECT_EQ(fh::SceneManager::activeIndex(), 2);
}

constexpr int kPanelScene = 62;

// Two runs: left alone, the badge hides after about 5 s and its panel 0.1 s later. With an early
// DisableSelf() the badge goes at once and the panel follows after the same short delay.
TEST(SelfHidingPanel, HidesFivePointOneSecondsAfterShowingOrEarlierOnRequest) {
    for (bool early : {false, true}) {
        fh::GameObject* panel = nullptr;
        offObjSelf* off = nullptr;
        fh::registerScene(kPanelScene, "SelfHiding", [&](fh::SceneBuilder& b) {
            panel = &b.create("Panel");
            auto& badge = b.create("Badge", panel);
            badge.addComponent<fh::Image>();
            badge.addComponent<fh::Animator>();
            off = &badge.addComponent<offObjSelf>();
            off->Panel = panel->ref();
        });
        fh::Engine engine;
        engine.startScene(kPanelScene);
        auto step = [&](double s) {
            // Turns seconds into frames at 60 per second. Rounding matters: a product such as 5.05
            // * 60 may fall just under 303, and cutting it would lose a frame.
            for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.frame();
        };
        if (early) {
            step(1);
            off->DisableSelf();
            EXPECT_FALSE(off->gameObject().getComponent<fh::Image>()->enabled);
            EXPECT_FALSE(off->gameObject().getComponent<fh::Animator>()->enabled);
            step(0.15);
            EXPECT_FALSE(panel->activeSelf());
            continue;
        }
        // Lies between the two steps: the badge's image is already off while the panel is still
        // up. The next 0.1 s reaches 5.15 s, past the 5.1 s at which the panel goes.
        step(5.05);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_FALSE(off->gameObject().getComponent<fh::Image>()->enabled);
        step(0.1);
        EXPECT_FALSE(panel->activeSelf());
    }
}

}  // namespace
}  // namespace front_test
