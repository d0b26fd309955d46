// Pointer and key input reaching the widgets and the engine's Input.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Widgets.h"
#include "platform/windowed/InputMapper.h"
#include "tests/windowed/windowed_fixture.h"

using namespace fh;
using namespace wintest;

namespace {

// Gives the object a place and a size only; the caller adds the component that makes it a button,
// slider or picture. Both are in reference pixels of a 1920x1080 canvas.
GameObject& widget(GameObject& parent, const char* name, Vec2 pos, Vec2 size) {
    GameObject& o = createObject(name, &parent);
    auto& r = o.addComponent<UiRect>();
    r.position = pos;
    r.size = size;
    return o;
}

// The pointers refer to components that the scene's objects own. The handlers hold this struct by
// reference and append to `calls`, so it has to stay alive and in place for as long as they can
// run.
struct Controls {
    Button* play = nullptr;
    Button* pause = nullptr;
    Slider* volume = nullptr;
    InputField* name = nullptr;
    GameObject* cover = nullptr;
    std::vector<std::string> calls;
};

// A button in the middle (with a caption child), a slider above, a name box
// below, a pause button at the top right and a hidden backdrop panel over all.
void build(SceneBuilder& b, Controls& c) {
    GameObject& canvas = b.create("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& play = widget(canvas, "Play", {0, 0}, {400, 200});
    play.addComponent<Image>().color = {1, 1, 1, 1};
    c.play = &play.addComponent<Button>();
    // The caption covers the whole button and has no handler of its own, so any press on the
    // button meets the caption first.
    widget(play, "Caption", {0, 0}, {400, 200}).addComponent<Text>().text = "Play";
    c.play->onClick.add("Menu.play", [&c] { c.calls.push_back("click"); });
    c.play->onDown.add("Menu.down", [&c] { c.calls.push_back("down"); });
    c.play->onUp.add("Menu.up", [&c] { c.calls.push_back("up"); });
    GameObject& pause = widget(canvas, "Pause", {800, 400}, {150, 150});
    pause.addComponent<Image>();
    c.pause = &pause.addComponent<Button>();
    c.pause->onClick.add("inGameUiManager.PauseButton", [&c] { c.calls.push_back("pause"); });
    GameObject& volume = widget(canvas, "Volume", {0, 300}, {600, 60});
    c.volume = &volume.addComponent<Slider>();
    // Over a width of 600 this makes 60 reference pixels per unit of value, which the drag test
    // counts on.
    c.volume->maxValue = 10;
    c.name = &widget(canvas, "Name", {0, -300}, {600, 120}).addComponent<InputField>();
    GameObject& cover = widget(canvas, "Cover", {0, 0}, {1920, 1080});
    cover.addComponent<Image>().color = {0, 0, 0, 0.8f};
    // Hidden at first so that the other tests can reach the widgets below; the backdrop test turns
    // it on.
    cover.setActive(false);
    c.cover = &cover;
}

// Reference pixels (centre origin, y up) to test-window pixels.
Vec2 screen(float x, float y) { return {(960 + x) * kW / 1920.0f, kH - (540 + y) * kH / 1080.0f}; }

}  // namespace

class InputTest : public WindowedTest {
protected:
    void SetUp() override {
        WindowedTest::SetUp();
        scene([this](SceneBuilder& b) { build(b, c); });
        frame();  // lays the widgets out
    }
    InputMapper& in() { return backend().input(); }
    const UiLayout& layout() { return backend().layout(); }
    // Calls without an id all speak for the same pointer, -1, so a down, a move and an up form one
    // gesture. The ad test passes other ids for separate pointers.
    void down(Vec2 p, int64_t id = -1) { in().pointerDown(id, p.x, p.y, layout()); }
    void move(Vec2 p, int64_t id = -1) { in().pointerMove(id, p.x, p.y, layout()); }
    void up(Vec2 p, int64_t id = -1) { in().pointerUp(id, p.x, p.y, layout()); }
    Controls c;
};

TEST_F(InputTest, APressAndReleaseOnAButtonClicksIt) {
    // The button reaches 200 to each side and 100 up and down from the centre, so (150, 80) is
    // inside it, near a corner.
    down(screen(150, 80));  // on the caption: the button under it takes the press
    EXPECT_TRUE(c.play->pressed());
    up(screen(150, 80));
    EXPECT_EQ(c.calls, (std::vector<std::string>{"down", "up", "click"}));
    c.calls.clear();
    // Released off the button: no click.
    down(screen(0, 0));
    // x = 700 is well past the button's right edge at 200. The button that took the press still
    // gets its "up", but no click.
    move(screen(700, 0));
    up(screen(700, 0));
    EXPECT_EQ(c.calls, (std::vector<std::string>{"down", "up"}));
    in().endFrame();
}

TEST_F(InputTest, ABackdropOverAButtonTakesThePressAndANotInteractableButtonIgnoresIt) {
    c.cover->setActive(true);
    // Pointer calls are matched against the layout of the last frame, so a change of what is shown
    // needs a frame before the next press.
    frame();
    down(screen(0, 0));
    up(screen(0, 0));
    // The cover has a picture but no button, and still the press must stop there instead of
    // falling through to Play.
    EXPECT_TRUE(c.calls.empty());
    c.cover->setActive(false);
    c.play->interactable = false;
    frame();
    down(screen(0, 0));
    up(screen(0, 0));
    // The button gives no "down" or "up" either, not just no click.
    EXPECT_TRUE(c.calls.empty());
    in().endFrame();
}

TEST_F(InputTest, DraggingASliderSetsItsValue) {
    // The slider runs from x = -300 to 300, so this is 60 of 600 pixels, or 1 on a scale of 10.
    down(screen(-300 + 60, 300));  // a tenth of the way along
    EXPECT_NEAR(c.volume->value(), 1.0f, 0.2f);
    // (150 + 300) / 600 = 0.75 of the way, so 7.5.
    move(screen(150, 300));
    EXPECT_NEAR(c.volume->value(), 7.5f, 0.2f);
    // The slider keeps the pointer after it leaves the slider's area, and the value stops at the
    // maximum.
    move(screen(900, 300));  // past the end
    up(screen(900, 300));
    EXPECT_FLOAT_EQ(c.volume->value(), 10);
    in().endFrame();
    EXPECT_EQ(Input::touchCount(), 0);  // a slider drag is no touch on the view
}

// The knob stands half the slider's height past the end of its track: a
// touch there takes the slider, and a drag from it moves the value.
TEST_F(InputTest, ATouchOnTheKnobPastTheTracksEndTakesTheSlider) {
    c.volume->setValue(10);
    frame();
    down(screen(300 + 25, 300));  // on the knob, past the track's right end
    move(screen(0, 300));
    up(screen(0, 300));
    EXPECT_NEAR(c.volume->value(), 5.0f, 0.2f);
    in().endFrame();
    // Beyond the knob the touch is on the view.
    c.volume->setValue(10);
    down(screen(300 + 45, 300));
    move(screen(0, 300));
    up(screen(0, 300));
    EXPECT_FLOAT_EQ(c.volume->value(), 10);
    in().endFrame();
}

TEST_F(InputTest, ADragOnTheViewIsATouchWithPhasesAndMovement) {
    struct Step {
        const char* what;
        TouchPhase phase;
        Vec2 delta;
    };
    // No widget lies at this point, so the press goes to the view and becomes a touch.
    down(screen(-700, -100));
    // Touches reach Input at endFrame, so each call below stands for one game frame and moves the
    // phase on.
    in().endFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    // Copied now, because the touch's position changes with the move that follows.
    const Vec2 start = Input::getTouch(0).position;
    move(screen(-700 + 90, -100 + 60));  // 30 x 20 window pixels, y up
    in().endFrame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::getTouch(0).deltaPosition.x, 30, 0.01f);
    EXPECT_NEAR(Input::getTouch(0).deltaPosition.y, 20, 0.01f);
    EXPECT_NEAR(Input::getTouch(0).position.x - start.x, 30, 0.01f);
    // No pointer event came since the last endFrame, so the touch is held still.
    in().endFrame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    // A released touch is reported as Ended for one frame, so the game can see it end, and is gone
    // in the next.
    up(screen(-700 + 90, -100 + 60));
    in().endFrame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    in().endFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Touches the driver set stay while no pointer is down.
    Input::setTouches({Touch{}});
    in().endFrame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, KeysHoldTheAxesAndEscapePauses) {
    struct Case {
        SDL_Keycode key;
        const char* axis;
        float value;
    };
    const Case cases[] = {{SDLK_LEFT, "Horizontal", -1}, {SDLK_RIGHT, "Horizontal", 1}, {SDLK_a, "Horizontal", -1},
                          {SDLK_d, "Horizontal", 1},     {SDLK_UP, "Vertical", 1},      {SDLK_DOWN, "Vertical", -1},
                          {SDLK_w, "Vertical", 1},       {SDLK_s, "Vertical", -1}};
    for (const Case& k : cases) {
        // The axis follows the key at once, with no endFrame between. Each key is released before
        // the next goes down, so no two of them act on one axis together.
        in().key(k.key, true);
        EXPECT_FLOAT_EQ(Input::getAxis(k.axis), k.value) << SDL_GetKeyName(k.key);
        in().key(k.key, false);
        EXPECT_FLOAT_EQ(Input::getAxis(k.axis), 0) << SDL_GetKeyName(k.key);
    }
    in().key(SDLK_ESCAPE, true);
    EXPECT_EQ(c.calls, std::vector<std::string>{"pause"});
    // key() is given no layout and no frame runs here, so the button's own active state has to
    // decide.
    c.pause->gameObject().setActive(false);  // no pause control shown: nothing
    in().key(SDLK_ESCAPE, true);
    EXPECT_EQ(c.calls.size(), 1u);
}

TEST_F(InputTest, TheNameBoxTakesTypingAndBackspaceRemovesWholeLetters) {
    std::string ended;
    c.name->onEndEdit.add("Profile.name", [&](std::string s) { ended = s; });
    // Typing goes to the focused box, and a press and release on it gives it the focus.
    down(screen(0, -300));
    up(screen(0, -300));
    ASSERT_TRUE(c.name->focused);
    in().textInput("Zo");
    in().textInput("ë");
    EXPECT_EQ(c.name->text, "Zoë");
    in().key(SDLK_d, true);  // typing does not turn the view
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0);
    // "ë" takes two bytes in UTF-8. One backspace must remove both, or half a letter would be left
    // in the text.
    in().key(SDLK_BACKSPACE, true);
    EXPECT_EQ(c.name->text, "Zo");
    // Return ends the edit: the box loses the focus and onEndEdit receives the final text.
    in().key(SDLK_RETURN, true);
    EXPECT_FALSE(c.name->focused);
    EXPECT_EQ(ended, "Zo");
    in().endFrame();
}

TEST_F(InputTest, RealWindowEventsReachTheButton) {
    const Vec2 p = screen(0, 0);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(p.x);
    e.button.y = int(p.y);
    SDL_PushEvent(&e);
    // SDL_PushEvent copies the event, so the same one can be reused; only the type changes, and
    // the button and position stay as set.
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    // Both events are waiting in the queue, so a single poll has to carry the whole click.
    EXPECT_TRUE(backend().pollInput());
    EXPECT_EQ(c.calls, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(InputTest, TheTestAdTakesEveryPointerAndItsSkipEndsIt) {
    LocalAdService& ads = engine->ads();
    ads.initialize("game", true, {});
    // Initialising takes some frames. The loop ends as soon as it is done, and the limit keeps a
    // failure from hanging the test.
    for (int i = 0; i < 60 && !ads.isInitialized(); ++i) engine->frame();
    ads.load("Rewarded_Android", {});
    for (int i = 0; i < 60; ++i) engine->frame();
    AdShowCompletion completion = AdShowCompletion::Unknown;
    AdShowListener listener;
    listener.onComplete = [&](std::string, AdShowCompletion how) { completion = how; };
    ads.show("Rewarded_Android", listener);
    ASSERT_EQ(ads.showing(), "Rewarded_Android");
    frame();
    // With these values the ad offers Skip but not yet Close, which the presses below depend on.
    in().setAdState(&ads, 0, 5);
    down(screen(0, 0));  // on the play button, under the ad
    up(screen(0, 0));
    EXPECT_TRUE(c.calls.empty());
    // Close is not there yet.
    const ScreenRect close = UiLayout::adCloseRect(kW, kH);
    // Presses the middle of where Close would be, with a new pointer id. The ad has to swallow it
    // and stay.
    down({(close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2}, 7);
    EXPECT_EQ(ads.showing(), "Rewarded_Android");
    const ScreenRect skip = UiLayout::adSkipRect(kW, kH);
    // The press alone ends the ad; no release is sent.
    down({(skip.x0 + skip.x1) / 2, (skip.y0 + skip.y1) / 2}, 8);
    EXPECT_EQ(ads.showing(), "");
    // The show is over at the press, but the listener's result is looked at only after one more
    // engine frame.
    engine->frame();
    EXPECT_EQ(completion, AdShowCompletion::Skipped);
    in().endFrame();
    in().endFrame();
}

// The backend outlives engines (a new game in the same window): a reset drops
// the old engine's ad service, and the pointer goes to the buttons again.
TEST_F(InputTest, AResetForgetsTheAdServiceOfAnEngineThatIsGone) {
    {
        // Destroyed at the end of the block, while the mapper still holds its address.
        LocalAdService gone;
        in().setAdState(&gone, 0, 5);
    }
    // Has to come before the next pointer call, which would otherwise consult the destroyed
    // service.
    in().reset();
    down(screen(150, 80));
    up(screen(150, 80));
    EXPECT_EQ(c.calls, (std::vector<std::string>{"down", "up", "click"}));
    in().endFrame();
}
