// The menus drawn offscreen and read back by colour and position: the coin
// counter draws the balance after every change of it, captions stay inside
// their controls and titles off the balance counters at three window sizes,
// a chosen door swings open, the window goes fullscreen and back.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "economy/rewardTimer.h"
#include "economy/totalCoins.h"
#include "frontend/Betscenario.h"
#include "frontend/SearchRoulette.h"
#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "tests/windowed/duel_view.h"
#include "tests/windowed/screens.h"
#include "tests/windowed/windowed_fixture.h"

using namespace fh;
using namespace wintest;

namespace {

// Searches the world's root objects in order and takes the first T under the first root that holds
// one, so root order decides when there are several. The pointer is null when there is none; the
// world still owns the component.
template <class T>
T* first() {
    for (auto& root : Engine::current().world().roots())
        if (auto found = root->getComponentsInChildren<T>(true); !found.empty()) return found.front();
    return nullptr;
}

// The pixels of `r` in a copy of the frame.
std::vector<Color> pixels(const FrameImage& f, ScreenRect r) {
    // The colours are copied by value, so they outlive the next draw.
    std::vector<Color> out;
    // Rows are the outer loop and the bounds are truncated to whole pixels: a rect from x 10.6 to
    // 14.2 gives columns 10 to 13. Two results line up index by index only when they come from the
    // same rect.
    for (int y = int(r.y0); y < int(r.y1); ++y)
        for (int x = int(r.x0); x < int(r.x1); ++x) out.push_back(f.at(x, y));
    return out;
}
// Compares pairwise up to the shorter list and counts the pairs more than 0.1 apart. An empty list
// gives 0, which would satisfy an "equals 0" check with nothing compared;
// expectCounterDrawsTheBalance therefore asserts the rect's width first.
int differing(const std::vector<Color>& a, const std::vector<Color>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += diff(a[i], b[i]) > 0.1f;
    return n;
}

}  // namespace

// Starts scene 1 as a returning player for each test. The tests act through player (clicks and
// stepped time) and look through drawn(), which gives the frame for the state as it stands at that
// moment.
class MenuFrames : public WindowedTest {
protected:
    void SetUp() override {
        WindowedTest::SetUp();
        // The scenes are registered and the returning player prepared before startScene(1), so the
        // scene begins with both in place. The player is built on the running engine, and two
        // frames pass before a test touches the menus.
        registerGameScenes();
        screens::returningPlayer();
        engine->startScene(1);
        player = std::make_unique<duelview::Player>(*engine, backend());
        player->frames(2);
    }
    // Draws without stepping the player's frames, so a test can change a text or an alpha, draw,
    // and put it back. Copy what must be kept with pixels() before drawing again.
    const FrameImage& drawn() {
        backend().draw();
        return backend().lastFrame();
    }
    // The counter draws the stored balance: its pixels are those of a counter
    // set to the balance, and not those of one still showing `stale`.
    void expectCounterDrawsTheBalance(const std::string& stale, const char* when) {
        SCOPED_TRACE(when);
        totalCoins* coins = first<totalCoins>();
        // A failed ASSERT leaves only this helper; the calling test carries on with its next step.
        ASSERT_NE(coins, nullptr);
        Text* counter = coins->CoinCounter.get();
        ASSERT_TRUE(counter && counter->gameObject().activeInHierarchy());
        const std::string balance = std::to_string(Prefs::getInt("PlayerPoints"));
        // With equal texts the last check below could not tell a fresh counter from a stale one.
        ASSERT_NE(balance, stale);
        const ScreenRect r = backend().layout().rectOf(&counter->gameObject());
        ASSERT_GT(r.width(), 4);
        // The same counter is drawn three times in the same rect: as the game left it, with the
        // stored balance, and with the stale one. With 1500 stored and 1000 stale, the first
        // picture must match "1500" in every pixel and differ from "1000" in more than 20.
        // Comparing pictures rather than strings also catches a text that changed but was not
        // redrawn.
        const std::vector<Color> shown = pixels(drawn(), r);
        const std::string kept = counter->text;
        counter->text = balance;
        const std::vector<Color> truth = pixels(drawn(), r);
        counter->text = stale;
        const std::vector<Color> old = pixels(drawn(), r);
        // Puts the game's own text back, so the next step starts from what the game wrote and not
        // from this probe.
        counter->text = kept;
        EXPECT_EQ(differing(shown, truth), 0) << "the counter reads " << kept << ", the balance is " << balance;
        EXPECT_GT(differing(shown, old), 20);
    }
    std::unique_ptr<duelview::Player> player;
};

// Each step reads the balance before it changes and passes that as the stale text. The steps build
// on one another in one running scene, so a panel is closed before the next is opened.
TEST_F(MenuFrames, TheCoinCounterDrawsTheBalanceAfterAClaimAPurchaseAPayoutAndOnTheBetPanel) {
    // A daily claim once the countdown has run out.
    const std::string before = std::to_string(Prefs::getInt("PlayerPoints"));
    ASSERT_TRUE(player->click("inGameUiManager.dailycoins"));
    rewardTimer* reward = first<rewardTimer>();
    ASSERT_NE(reward, nullptr);
    // Cuts the countdown to a thousandth of a second, so the three frames that follow run it out
    // and the claim can be clicked without waiting.
    reward->timer1 = 0.001f;
    player->frames(3);
    ASSERT_TRUE(player->click("rewardTimer.Claimedreward"));
    player->frames(1);
    ASSERT_TRUE(player->click("inGameUiManager.closeDailycoins"));
    expectCounterDrawsTheBalance(before, "after a daily claim");

    // An exchange in the shop.
    const std::string beforeShop = std::to_string(Prefs::getInt("PlayerPoints"));
    ASSERT_TRUE(player->click("inGameUiManager.shop"));
    ASSERT_TRUE(player->click("Shop.buycoin1"));
    expectCounterDrawsTheBalance(beforeShop, "after an exchange");
    ASSERT_TRUE(player->click("inGameUiManager.closeShop"));

    // A payout, as the match end writes it, with the lobby shown again.
    const std::string beforeWin = std::to_string(Prefs::getInt("PlayerPoints"));
    // Written straight to the preferences, with no call to the counter: it has one frame to pick
    // up the new balance by itself.
    Prefs::setInt("PlayerPoints", Prefs::getInt("PlayerPoints") + 2000);
    player->frames(1);
    expectCounterDrawsTheBalance(beforeWin, "after a payout");

    // On the bet panel.
    ASSERT_TRUE(player->click("inGameUiManager.MultiClick"));
    ASSERT_TRUE(player->click("inGameUiManager.play"));
    const std::string beforeBet = std::to_string(Prefs::getInt("PlayerPoints"));
    Prefs::setInt("PlayerPoints", Prefs::getInt("PlayerPoints") - 100);
    player->frames(1);
    expectCounterDrawsTheBalance(beforeBet, "on the bet panel");
}

// Fingers on a coin control, all pressed and lifted within one frame as the
// window's touch events: one claim, one exchange, however many fingers.
TEST_F(MenuFrames, ManyFingersOnACoinControlInOneFrameMoveTheCoinsOnce) {
    // One control to press, the click that opens its panel, and the change in coins and gems that
    // a single press must make.
    struct Case {
        const char* open;
        const char* control;
        int32_t coins;
        int32_t gems;
    };
    const Case cases[] = {
        {"inGameUiManager.dailycoins", "rewardTimer.Claimedreward", 500, 0},
        {"inGameUiManager.shop", "Shop.buycoin1", 500, -10},
    };
    for (const Case& c : cases) {
        for (const int fingers : {2, 10}) {
            SCOPED_TRACE(std::string(c.control) + ", " + std::to_string(fingers) + " fingers");
            // Refilled every round, so the exchange's price of 10 gems can be paid each time.
            Prefs::setInt("Diamond", 1000);
            ASSERT_TRUE(player->click(c.open));
            if (rewardTimer* reward = first<rewardTimer>()) reward->timer1 = 0.001f;
            player->frames(3);
            Button* b = findButtonFor(c.control);
            ASSERT_NE(b, nullptr);
            const ScreenRect r = backend().layout().rectOf(&b->gameObject());
            const int32_t coins = Prefs::getInt("PlayerPoints"), gems = Prefs::getInt("Diamond");
            SDL_Event e{};
            // SDL gives finger positions as fractions of the window, so the control's centre is
            // divided by the window's size: 640 px across a 1280 px window is 0.5.
            e.tfinger.x = (r.x0 + r.x1) / 2 / float(backend().width());
            e.tfinger.y = (r.y0 + r.y1) / 2 / float(backend().height());
            // Every finger goes down before the first one lifts: with two fingers the queue holds
            // down 100, down 101, up 100, up 101. Distinct ids make them separate touches and not
            // one finger repeated.
            for (const Uint32 type : {Uint32(SDL_FINGERDOWN), Uint32(SDL_FINGERUP)}) {
                e.type = type;
                for (int i = 0; i < fingers; ++i) {
                    e.tfinger.fingerId = 100 + i;
                    SDL_PushEvent(&e);
                }
            }
            EXPECT_TRUE(backend().pollInput());  // one frame's events
            player->frames(2);
            // Ten fingers on the exchange must still give +500 coins and -10 gems, not +5000 and
            // -100.
            EXPECT_EQ(Prefs::getInt("PlayerPoints"), coins + c.coins);
            EXPECT_EQ(Prefs::getInt("Diamond"), gems + c.gems);
            // One side is made a std::string so that the text is compared; == on two char pointers
            // would compare addresses. The panel is closed so that the next round can open it
            // afresh.
            ASSERT_TRUE(player->click(c.open == std::string("inGameUiManager.shop") ? "inGameUiManager.closeShop"
                                                                                     : "inGameUiManager.closeDailycoins"));
            player->frames(1);
        }
    }
}

TEST_F(MenuFrames, AChosenDoorSwingsOpenOnItsHinge) {
    ASSERT_TRUE(player->click("inGameUiManager.MultiClick"));
    ASSERT_TRUE(player->click("inGameUiManager.play"));
    Button* door = findButtonFor("Betscenario.firstBet");
    ASSERT_NE(door, nullptr);
    // Measured while the door is shut; both sample points stay fixed on the screen while the leaf
    // moves under them.
    const ScreenRect r = backend().layout().rectOf(&door->gameObject());
    // Just inside the hinge side and the knob side, halfway down the leaf.
    const Vec2 hinge{r.x0 + r.width() * 0.075f, (r.y0 + r.y1) / 2 + r.height() * 0.2f};
    // Both points lie at the same height, 0.5 + 0.2 = 0.7 of the way down. On a door 200 px wide
    // whose left edge is at 100, they fall at x 115 and x 260.
    const Vec2 knobSide{r.x0 + r.width() * 0.80f, (r.y0 + r.y1) / 2 + r.height() * 0.2f};
    // The colours are copied by value here, before the click, because the later draw replaces the
    // picture.
    const Color hingeShut = drawn().at(int(hinge.x), int(hinge.y));
    const Color knobShut = drawn().at(int(knobSide.x), int(knobSide.y));
    ASSERT_TRUE(player->click("Betscenario.firstBet"));
    player->seconds(1.2f);
    const FrameImage& open = drawn();
    // The leaf has folded to the hinge: the knob side shows the lit doorway,
    // the hinge side still the leaf's wood.
    EXPECT_GT(diff(open.at(int(knobSide.x), int(knobSide.y)), knobShut), 0.2f);
    EXPECT_LT(diff(open.at(int(hinge.x), int(hinge.y)), hingeShut), 0.1f);
}

// The menus stand on the live range behind a veil; a menu opened over
// another (the ranks over the main menu, which stays shown) hides it from
// the eye and from a thumb.
TEST_F(MenuFrames, TheMenusStandOnTheRangeAndAMenuOverAnotherHidesIt) {
    EXPECT_GT(backend().meshesDrawn(), 20) << "the range is drawn behind the main menu";
    Button* play = findButtonFor("inGameUiManager.PractiseScene");
    ASSERT_NE(play, nullptr);
    const ScreenRect r = backend().layout().rectOf(&play->gameObject());
    ASSERT_GT(r.width(), 4);
    const float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
    // Shows that this point reaches the button while nothing covers it; without that, the same
    // point missing it under the ranks would prove nothing.
    EXPECT_EQ(backend().layout().hitTest(x, y).button, play);
    ASSERT_TRUE(player->click("inGameUiManager.Rank"));
    player->frames(2);
    EXPECT_TRUE(play->gameObject().activeInHierarchy()) << "the main menu is still shown under the ranks";
    // The covered button stays active but has an empty rect in the layout, so being active does
    // not mean it can be seen or pressed.
    EXPECT_EQ(backend().layout().rectOf(&play->gameObject()).width(), 0);
    EXPECT_NE(backend().layout().hitTest(x, y).button, play);
    EXPECT_GT(backend().meshesDrawn(), 20) << "and the range behind the ranks";
}

// While an opponent is being found, faces flick past in its frame (drawn
// portraits, no grey square) and rings pulse out from it; once it is found,
// its own picture stands there.
TEST_F(MenuFrames, TheSearchForAnOpponentShowsFacesAndPulsingRings) {
    ASSERT_TRUE(player->click("inGameUiManager.MultiClick"));
    ASSERT_TRUE(player->click("inGameUiManager.play"));
    ASSERT_TRUE(player->click("Betscenario.firstBet"));
    ASSERT_TRUE(player->click("Betscenario.Betplay"));
    player->seconds(0.2f);
    SearchRoulette* search = first<SearchRoulette>();
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(search->gameObject().activeInHierarchy());
    Image* face = search->portrait.get();
    ASSERT_NE(face, nullptr);
    const ScreenRect r = backend().layout().rectOf(&face->gameObject());
    ASSERT_GT(r.width(), 10);
    const std::string before = face->sprite;
    const std::vector<Color> drawnBefore = pixels(drawn(), r);
    std::vector<float> scales;
    for (auto& ring : search->rings) scales.push_back(ring->transform().localScale().x);
    // Two and a half times kFaceFor falls between two multiples of it, so the sample is not taken
    // right at a change of face.
    player->seconds(SearchRoulette::kFaceFor * 2.5f);
    EXPECT_NE(face->sprite, before) << "another face";
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(face->sprite.rfind("avatar", 0), 0u) << "a drawn portrait";
    // More than a twentieth of the frame must have changed: over 500 pixels for a 100 by 100
    // portrait. A new sprite name with the same picture drawn would fail here.
    EXPECT_GT(differing(drawnBefore, pixels(drawn(), r)), int(r.width() * r.height() / 20));
    for (size_t i = 0; i < scales.size(); ++i) {
        const float s = search->rings[i]->transform().localScale().x;
        // A ring must have moved from its earlier scale and yet stay between its own size and 1 +
        // kSpread.
        EXPECT_NE(s, scales[i]) << "ring " << i << " pulses";
        EXPECT_GE(s, 1.0f);
        EXPECT_LE(s, 1 + SearchRoulette::kSpread);
    }
    int grey = 0;
    for (const Color& c : pixels(drawn(), r)) grey += diff(c, Color{0.5f, 0.5f, 0.6f, 1}) < 0.03f;
    EXPECT_LT(grey, int(r.width() * r.height() / 10)) << "no grey square";
    // Long enough to outlast the search. The object is switched off and not destroyed, so the
    // pointer taken earlier can still be asked.
    player->seconds(4.2f);
    EXPECT_FALSE(search->gameObject().activeInHierarchy()) << "found: the search is over";
}

TEST_F(MenuFrames, CaptionsStayInTheirControlsAndTitlesOffTheBalancesAtThreeSizes) {
    const struct {
        int w, h;
    } sizes[] = {{1280, 720}, {2340, 1080}, {1024, 768}};
    int screensSeen = 0;
    for (auto s : sizes) {
        backend().resize(s.w, s.h);
        screens::walk(*engine, [&](const screens::Screen& screen) {
            SCOPED_TRACE(screen.name + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
            ++screensSeen;
            const FrameImage& f = drawn();
            // Taken while the captions are visible, as values, so hiding them for the second
            // picture cannot alter it.
            const std::vector<Color> all = pixels(f, {0, 0, float(s.w), float(s.h)});
            const UiLayout& layout = backend().layout();
            // Captions: every pixel they ink lies in a control's rect.
            std::vector<ScreenRect> controls;
            std::vector<std::pair<Text*, float>> hidden;
            for (const UiNode& n : layout.nodes()) {
                if (n.after) continue;
                if (n.object->getComponent<Button>()) controls.push_back(n.rect);
                // The climb starts at the parent, so it finds texts placed beneath a button. It
                // stops at the nearest one, so a text under nested buttons is listed once.
                for (const GameObject* o = n.object->parent(); o; o = o->parent())
                    if (o->getComponent<Button>()) {
                        if (auto* t = n.object->getComponent<Text>()) hidden.emplace_back(t, t->color.a);
                        break;
                    }
            }
            // Captions are made transparent, not switched off, so the only difference between the
            // two pictures is their ink. Each text's own alpha is kept beside it and restored
            // straight after the draw.
            for (auto& [t, a] : hidden) t->color.a = 0;
            const std::vector<Color> bare = pixels(drawn(), {0, 0, float(s.w), float(s.h)});
            for (auto& [t, a] : hidden) t->color.a = a;
            int spilled = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    // Matches the row-by-row order of pixels(): at 1280 wide, x 5 on row 2 is
                    // index 2565.
                    const size_t i = size_t(y) * size_t(s.w) + size_t(x);
                    if (diff(all[i], bare[i]) < 0.2f) continue;
                    bool in = false;
                    // One pixel of slack on each side allows for soft glyph edges and fractional
                    // rects. Lying in any control is enough, not necessarily the caption's own.
                    for (const ScreenRect& c : controls)
                        in = in || (x >= c.x0 - 1 && x < c.x1 + 1 && y >= c.y0 - 1 && y < c.y1 + 1);
                    spilled += !in;
                }
            EXPECT_EQ(spilled, 0);

            // Titles: none of their ink on the coin or gem counter.
            totalCoins* coins = first<totalCoins>();
            // Screens without a shown coin counter end here; the return leaves only this screen's
            // callback, and the walk goes on.
            if (!coins || !coins->CoinCounter.get() || !coins->CoinCounter->gameObject().activeInHierarchy()) return;
            std::vector<std::pair<Text*, float>> titles;
            for (const UiNode& n : layout.nodes())
                if (n.object->name == "Title")
                    if (auto* t = n.object->getComponent<Text>()) titles.emplace_back(t, t->color.a);
            for (auto& [t, a] : titles) t->color.a = 0;
            const FrameImage& untitled = drawn();
            for (Text* counter : {coins->CoinCounter.get(), coins->gemsCounter.get()}) {
                const ScreenRect c = backend().layout().rectOf(&counter->gameObject());
                EXPECT_EQ(differing(pixels(f, c), pixels(untitled, c)), 0) << counter->gameObject().name;
            }
            for (auto& [t, a] : titles) t->color.a = a;
        });
    }
    // Guards against a walk that visits too little and passes unnoticed: over three sizes, more
    // than 90 means more than 30 screens a size on average.
    EXPECT_GT(screensSeen, 90);
}

TEST_F(MenuFrames, F11AndAltEnterToggleFullscreenAndTheScreenFollows) {
    for (bool altEnter : {false, true}) {
        SCOPED_TRACE(altEnter ? "Alt+Enter" : "F11");
        auto press = [&] {
            // The zeroed event leaves SDL's repeat field at 0, so it reads as a fresh press and
            // not as a held key. Polling at once handles it before the checks.
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = altEnter ? SDLK_RETURN : SDLK_F11;
            e.key.keysym.mod = altEnter ? KMOD_LALT : KMOD_NONE;
            SDL_PushEvent(&e);
            backend().pollInput();
        };
        const bool was = backend().fullscreen();
        press();
        EXPECT_NE(backend().fullscreen(), was);
        EXPECT_EQ(Screen::width(), backend().width());
        EXPECT_EQ(Screen::height(), backend().height());
        // The second press returns the window to its earlier state, so the Alt+Enter round starts
        // from the same place as the F11 one.
        press();
        EXPECT_EQ(backend().fullscreen(), was);
    }
}
