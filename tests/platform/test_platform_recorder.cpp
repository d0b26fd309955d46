// The recorder notes what reaches the game from outside, each input with the
// frames run before it, and nothing the game does by itself; the replay it
// makes reads back whole from its file's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Recorder.h"
#include "platform/Widgets.h"

using namespace fh;

namespace {

using K = ReplayEventKind;

// Drives an engine with a recorder attached, the way a player and the system around the game
// would, and compares the replay's event list with one written out by hand. Seen holds the
// comparable part of an event, and its defaulted equality lets whole lists be compared at once. It
// leaves touches out, so those are checked separately after a round trip through the encoded
// bytes. Controls appear in events by their place among controls of their class, and the last test
// checks that numbering.
struct Seen {
    uint32_t frame;
    K kind;
    int32_t a, b;
    float value;
    std::string text;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen(const Replay& r) {
    std::vector<Seen> v;
    for (const ReplayEvent& e : r.events) v.push_back({e.frame, e.kind, e.a, e.b, e.value, e.text});
    return v;
}

TEST(Recorder, NotesEveryInputWithItsFrameAndNothingTheGameDoesItself) {
    EngineConfig config;
    config.seed = 42;
    config.screenWidth = 800;
    config.screenHeight = 450;
    Engine engine(config);
    // Set before the recorder is made, so they belong to the starting store that the replay
    // carries.
    Prefs::setInt("Coins", 7);
    Prefs::setString("Name", "Ada");
    Recorder recorder(engine, 1);

    // Made first to take place 0, so that the tapped button is noted as 1. The slider and the
    // input field count within their own classes and are both 0.
    createObject("Other").addComponent<Button>();
    Button& play = createObject("Play").addComponent<Button>();
    // The write made by this handler is the game's own and gives no event, but it does change the
    // final store and so its digest.
    play.onClick.add("Menu.Play", [] { Prefs::setInt("Played", 1); });
    Slider& volume = createObject("Volume").addComponent<Slider>();
    InputField& name = createObject("Name").addComponent<InputField>();

    Controls::tap(play);
    engine.frame();
    Controls::slide(volume, 0.5f);
    volume.setValue(0.25f);  // the game's own: not an input
    Input::setAxis("Horizontal", 1);
    Input::setAxis("Horizontal", 1);  // no change
    Input::setAxis("Vertical", -0.5f);
    engine.frame(0.02f);
    // A frame time is noted when it changes: two frames of 0.02 give one FrameTime event, at frame
    // 1, and the inputs after them carry frame 3.
    engine.frame(0.02f);
    Controls::focus(name, true);
    Controls::type(name, "Bo");
    Controls::focus(name, false);
    Touch t;
    t.phase = TouchPhase::Moved;
    t.position = {10, 20};
    t.deltaPosition = {3, -4};
    Input::setTouches({t});
    Input::setTouches({t});  // the same touches
    Screen::setSize(640, 360);
    App::setTouchScreen(true);
    Recorder::line("setpref Coins 9");
    engine.frame(1.0f / 60);

    // Each row is frame, kind, a, b, value, text. For a focus event, a is the control's place and
    // b is 1 for gained, 0 for lost.
    const std::vector<Seen> expected = {
        {0, K::Press, 1, 0, 0, ""},
        {0, K::Release, 1, 0, 0, ""},
        {0, K::Click, 1, 0, 0, ""},
        {1, K::Slide, 0, 0, 0.5f, ""},
        {1, K::Axis, 0, 0, 1, ""},
        {1, K::Axis, 1, 0, -0.5f, ""},
        {1, K::FrameTime, 0, 0, 0.02f, ""},
        {3, K::Focus, 0, 1, 0, ""},
        {3, K::Type, 0, 0, 0, "Bo"},
        {3, K::Focus, 0, 0, 0, ""},
        {3, K::Touches, 0, 0, 0, ""},
        {3, K::ScreenSize, 640, 360, 0, ""},
        {3, K::TouchScreen, 1, 0, 0, ""},
        {3, K::Line, 0, 0, 0, "setpref Coins 9"},
        {3, K::FrameTime, 0, 0, 1.0f / 60, ""},
    };
    const Replay r = recorder.replay();
    EXPECT_EQ(seen(r), expected);
    EXPECT_EQ(r.seed, 42u);
    EXPECT_EQ(r.scene, 1);
    // Still the starting width, though the screen was resized to 640 during the run: the resize is
    // an event of its own.
    EXPECT_EQ(r.screenWidth, 800);
    EXPECT_EQ(r.frames, 4u);
    // Two entries, not three: "Played" was written after recording began. The digest below is of
    // the store as it stands at the end, with "Played" in it.
    ASSERT_EQ(r.store.size(), 2u);
    EXPECT_EQ(r.store[0].key, "Coins");
    EXPECT_EQ(r.store[0].number, 7);
    EXPECT_EQ(r.store[1].text, "Ada");
    EXPECT_EQ(r.storeDigest, storeDigest(engine.prefs()));
    EXPECT_EQ(Prefs::getInt("Played"), 1);

    Replay back;
    std::string why;
    ASSERT_TRUE(Replay::decode(r.encode(), back, why)) << why;
    EXPECT_EQ(seen(back), expected);
    // Event 10 is the Touches row of the expected list, counting from 0.
    ASSERT_EQ(back.events[10].touches.size(), 1u);
    EXPECT_EQ(back.events[10].touches[0].deltaPosition.y, -4);
    // Encoding the decoded replay again must give the same bytes, which also covers fields that
    // Seen does not compare.
    EXPECT_EQ(back.encode(), r.encode());
}

TEST(Recorder, TheEndOfAFullScreenAdAndAClosedWindowAreInputs) {
    Engine engine;
    Recorder recorder(engine, 0);
    LocalAdService& ads = engine.ads();
    ads.finishShowing(true);  // none showing: nothing happened
    ads.setInView(false);
    // Repeating the state already held adds no event, so the replay has one InView, not two.
    ads.setInView(false);
    // A window closed by the player.
    struct Closed : Backend {
        // False is how a backend says that its window was closed, and the engine's next frame
        // turns that into quitting.
        bool pollInput() override { return false; }
        void present() override {}
    } window;
    engine.setBackend(&window);
    engine.frame();
    // The window is declared after the engine and destroyed before it, so the engine must let go
    // of the pointer first.
    engine.setBackend(nullptr);
    EXPECT_TRUE(engine.quitting());
    const Replay r = recorder.replay();
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0].kind, K::InView);
    EXPECT_EQ(r.events[0].a, 0);
    EXPECT_EQ(r.events[1].kind, K::Quit);
    // The quit came during the first frame, with no frame completed before it, so it carries 0.
    EXPECT_EQ(r.events[1].frame, 0u);
}

TEST(Recorder, AControlIsFoundAgainByItsPlace) {
    Engine engine;
    createObject("A").addComponent<Button>();
    GameObject& hidden = createObject("Hidden");
    Button& b = createObject("B", &hidden).addComponent<Button>();
    // Hiding the parent must not change the count: the button under it keeps place 1, after A's
    // button at 0, and is still found there.
    hidden.setActive(false);
    EXPECT_EQ(controlPlace(b), 1);
    EXPECT_EQ(controlAt(Button::kClassName, 1), &b);
    // A place past the last button or below zero gives null rather than some other control.
    EXPECT_EQ(controlAt(Button::kClassName, 2), nullptr);
    EXPECT_EQ(controlAt(Button::kClassName, -1), nullptr);
}

}  // namespace
