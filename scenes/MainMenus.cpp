// The menus of scene 1: the menu controller with its 32 panels, the menu and
// effects cameras, the hit comments, and the navigation panels (main menu,
// settings, controls, tutorial, pause flows, notices, leaving the app). The
// set-up and result screens, the profile and economy panels and the first-duel
// cutscene have builders of their own (MenuParts.h).
//
// [SECTION] helpers
// [SECTION] main menu
// [SECTION] settings, controls and tutorial
// [SECTION] pause flows
// [SECTION] notices and small panels
// [SECTION] controller
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "duel/GameManager.h"
#include "duel/UiManager_GamePlay.h"
#include "economy/NameTransfer.h"
#include "economy/PlayerAvatar.h"
#include "economy/totalCoins.h"
#include "flow/AudioManager.h"
#include "flow/SliderBar.h"
#include "frontend/DeviceWords.h"
#include "frontend/MatchSummary.h"
#include "frontend/OneShotMusic.h"
#include "frontend/SceneLook.h"
#include "frontend/Ui.h"
#include "frontend/inGameUiManager.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "scenes/Clips.h"
#include "scenes/MainSceneParts.h"
#include "scenes/MenuParts.h"

namespace {

using fh::Vec2;
using IG = inGameUiManager;

using ui::kBackColour;
using ui::kGoColour;
using ui::kStopColour;
const Vec2 kWide{420, 110};
const Vec2 kSmall{290, 114};

}  // namespace

// ---------------------------------------------------------------- [SECTION] helpers

namespace {

// Panels of a duel, of in-scene practice and of the set-up screens: no top bar over them.
bool inDuel(Panel id) {
    // A panel missing from this list counts as a menu panel, and makePanel then leaves room for
    // the top bar above it. buildTopBar keeps a separate list of the panels that show the bar, so
    // a new panel has to be weighed against both.
    switch (id) {
        case Panel::Versus: case Panel::Matching: case Panel::Pause: case Panel::Win: case Panel::Lose:
        case Panel::Difficulty: case Panel::SettingsInGame: case Panel::ControlsInGame: case Panel::LeaveDuel:
        case Panel::PracticePlay: case Panel::PracticePause: case Panel::PracticeSettings:
        case Panel::LeavePractice: case Panel::Tie:
            return true;
        default: return false;
    }
}

}  // namespace

namespace menu {

// The AudioManager is looked up at the press and not captured here, so a button can outlive the
// manager that was there when it was built.
void clickSound(fh::Button& b) {
    ui::onClick(b, "AudioManager.Btnclick", [] {
        // Silent: a press that changes scene has taken the old AudioManager away.
        if (auto* a = AudioManager::instance.get()) a->Btnclick();
    });
}

// Keeps a button's colours in step with its interactable flag by reading the flag again on each
// run, so code that flips the flag need not touch any colour. The captions are gathered once,
// here: call this after the button's texts exist, or later ones keep their old colour.
void greyWhenOff(SceneLook& look, fh::Button& b, fh::Color on) {
    fh::Ref<fh::Button> button(&b);
    fh::Ref<fh::Image> image(b.gameObject().getComponent<fh::Image>());
    std::vector<fh::Ref<fh::Text>> captions;
    for (fh::Text* t : b.gameObject().getComponentsInChildren<fh::Text>(true)) captions.emplace_back(t);
    look.add(b.gameObject(), [button, image, captions, on] {
        // A button that is gone counts as one that is off, which keeps the colour choice below
        // free of a separate null case.
        const bool can = button.get() && button->interactable;
        if (auto* i = image.get()) i->color = can ? on : ui::kDisabled;
        for (auto& c : captions)
            if (auto* t = c.get()) t->color = ui::inkOn(can ? on : ui::kDisabled);
    });
}

std::function<void(const std::string&, fh::Color)> notice(SceneLook& look, fh::GameObject& parent, Vec2 anchor,
                                                          Vec2 position, Vec2 size) {
    constexpr double kShownFor = 2.5;
    fh::GameObject& strip = ui::rect(parent, "Notice", anchor, position, size);
    strip.addComponent<fh::Image>().color = fh::Color{0.02f, 0.03f, 0.05f, 0.92f};
    fh::Text& text = ui::label(strip, "Text", "", ui::kCentre, {}, size, size.y * 0.5f);
    strip.setActive(false);
    // Minus one stands for no message waiting to be hidden; any time from zero up is the moment
    // the last message appeared.
    auto since = std::make_shared<double>(-1);
    fh::Ref<fh::GameObject> stripRef = strip.ref();
    look.add(strip, [stripRef, since] {
        // Unscaled time keeps the strip from hanging on screen when the game's clock is slowed or
        // stopped, as a pause may do.
        if (*since >= 0 && fh::Time::unscaledTime() - *since > kShownFor) {
            *since = -1;
            if (auto* o = stripRef.get()) o->setActive(false);
        }
    });
    fh::Ref<fh::Text> textRef(&text);
    return [stripRef, textRef, since](const std::string& message, fh::Color colour) {
        if (auto* t = textRef.get()) {
            t->text = message;
            t->color = colour;
        }
        if (auto* o = stripRef.get()) o->setActive(true);
        *since = fh::Time::unscaledTime();
    };
}

// The avatar component sits on the image's own object and gets a pointer to that image, so the two
// live and die together. The returned image lets the caller style it further.
fh::Image& playerAvatar(fh::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    fh::Image& img = ui::image(parent, name, fh::Color::white(), anchor, position, size);
    auto& pa = img.gameObject().addComponent<PlayerAvatar>();
    pa.PlayerPic = kPlayerPictures;
    pa.PlayerImage = &img;
    return img;
}

// Keeps a flag image matching the code that country returns, asking again on each run so that a
// changed player or opponent needs no call from outside. An empty code hides the flag.
void flagFor(SceneLook& look, fh::Image& flag, std::function<std::string()> country) {
    fh::Ref<fh::Image> ref(&flag);
    auto dress = [ref, country = std::move(country)] {
        if (auto* f = ref.get()) {
            const std::string c = country();
            constexpr std::string_view kPrefix = "flag_";
            const std::string_view now = f->sprite;
            // Compares in place so that an unchanged flag builds no new name. For the code "fr"
            // the sprite must be 5 + 2 = 7 characters long, start with "flag_" and end with "fr".
            // The length test matters: without it "flag_xfr" would pass as well.
            if (!(now.size() == kPrefix.size() + c.size() && now.starts_with(kPrefix) && now.ends_with(c)))
                f->sprite.assign(kPrefix).append(c);
            f->gameObject().setActive(!c.empty());
        }
    };
    // It shows and hides the flag, so it runs while the flag's holder is shown.
    if (fh::GameObject* holder = flag.gameObject().parent())
        look.add(*holder, std::move(dress));
    else
        look.always(std::move(dress));
}

fh::Text& title(fh::GameObject& panel, const std::string& text) {
    return ui::label(panel, "Title", text, ui::kTop, {0, -90}, {1400, 100}, 64);
}

fh::GameObject& box(fh::GameObject& panel, const std::string& name, Vec2 size) {
    fh::GameObject& o = ui::rect(panel, name, ui::kCentre, {}, size);
    o.addComponent<fh::Image>().color = fh::Color{0.10f, 0.13f, 0.18f, 0.95f};
    return o;
}

// Moves a ready-made group of sliders onto a panel and gives each slider a live percentage. A null
// group is skipped, so a scene without these sliders still builds. A group that is passed must
// carry a UiRect, since its position is set here.
void adoptSliders(fh::GameObject* group, fh::GameObject& panel, SceneLook& look, float y) {
    if (!group) return;
    auto* r = group->getComponent<fh::UiRect>();
    // A group that already has a background keeps it; adding a second image would put two on one
    // object.
    if (!group->getComponent<fh::Image>()) group->addComponent<fh::Image>().color = ui::kCard;
    group->setParent(&panel, false);
    r->position = {0, y};
    group->setActive(true);
    for (fh::Slider* s : group->getComponentsInChildren<fh::Slider>(true)) {
        const auto* sr = s->gameObject().getComponent<fh::UiRect>();
        // The value is a child of the group, not of the panel, so it travels along when
        // buildSettings later moves the duel's sliders to the practice panel. It is centred 90
        // past the slider's right end: a slider at x 0 that is 400 wide gets its value at 290.
        fh::Text& value = ui::label(*group, s->gameObject().name + "Value", "", ui::kCentre,
                                    {sr->position.x + sr->size.x / 2 + 90, sr->position.y}, {130, 56}, ui::kTypeBody,
                                    ui::kGold);
        fh::Ref<fh::Slider> slider(s);
        fh::Ref<fh::Text> text(&value);
        look.add(value.gameObject(), [slider, text] {
            const fh::Slider* sl = slider.get();
            fh::Text* t = text.get();
            if (!sl || !t) return;
            const float range = sl->maxValue - sl->minValue;
            // Measures how far the value lies between the slider's own ends, so the range need not
            // be 0 to 1: a value of 2.5 between 0 and 10 gives 25. An empty range reads as 0
            // instead of dividing by zero.
            const int percent = int(std::lround(range > 0 ? (sl->value() - sl->minValue) / range * 100 : 0));
            // The text is put together on the stack, as this runs again and again while the value
            // is shown. The digits may use 15 of the 16 bytes, which keeps one for the percent
            // sign; an int needs at most 11. No terminating zero is written, so the view below
            // carries the length.
            char shown[16];
            char* end = std::to_chars(shown, shown + sizeof shown - 1, percent).ptr;
            *end++ = '%';
            t->setText(std::string_view(shown, size_t(end - shown)));
        });
    }
}

}  // namespace menu

namespace {

// ---------------------------------------------------------------- [SECTION] main menu

// The top bar over every menu panel: the player, both balances with their
// plus buttons (which open the shop), settings. It stands on a canvas of its
// own over the menu canvas, not on a panel, and shows while any menu panel
// does; its avatar is the first of the scene, the one that draws the
// player's picture on a first run.
void buildTopBar(MenuParts& m, SceneLook& look, fh::GameObject& canvas) {
    // Needs the panels, m.coins and m.names in place: it takes references to the panels and hands
    // its texts to the other two as their displays.
    IG& g = m.menus;
    // Positions refer to an element's centre, so half the bar's height below the top anchor sets
    // its upper edge flush with the screen.
    fh::GameObject& bar = ui::rect(canvas, "TopBar", ui::kTop, {0, -ui::kTopBarHeight / 2},
                                   {1920, ui::kTopBarHeight});
    bar.getComponent<fh::UiRect>()->stretchX = true;
    bar.addComponent<fh::Image>().color = fh::Color{0.03f, 0.04f, 0.07f, 1};
    ui::image(bar, "Rule", ui::kGold, ui::kBottom, {0, 2}, {1920, 4}).gameObject().getComponent<fh::UiRect>()->stretchX =
        true;

    // The ring is a disc 118 across behind a picture of 104, which leaves a gold rim 7 wide. It
    // has to be made first, since later elements draw over earlier ones.
    ui::image(bar, "AvatarRing", ui::kGold, ui::kLeft, {95, 0}, {118, 118}).shape = fh::Image::Shape::Ellipse;
    menu::playerAvatar(bar, "PlayerAvatar", ui::kLeft, {95, 0}, {104, 104});
    fh::Text& name = ui::label(bar, "playerName", "", ui::kLeft, {300, 26}, {240, 56});
    name.align = fh::Text::Align::Left;
    m.names->playerName = &name;
    fh::Text& level = ui::label(bar, "Tagline", "Shooter", ui::kLeft, {300, -32}, {240, 52}, ui::kTypeBody, ui::kMuted);
    level.align = fh::Text::Align::Left;

    // A balance: its icon, the counter, the plus button (a thumb's size, at
    // the pill's end).
    auto balance = [&](const char* icon, const char* counter, float x, const char* handler, void (IG::*op)()) {
        // The counter's name also names its pill, which keeps the two balances apart in the object
        // tree. The lambda returns the counter's text so that the caller can hand it to m.coins.
        fh::GameObject& pill = ui::rect(bar, std::string(counter) + "Pill", ui::kCentre, {x, 0}, {300, 124});
        pill.addComponent<fh::Image>().color = fh::Color{0.10f, 0.13f, 0.20f, 1};
        ui::picture(pill, std::string(icon) + "Icon", icon, ui::kLeft, {36, 0}, {56, 56});
        fh::Text& t = ui::display(pill, counter, "0", ui::kCentre, {-22, 0}, {124, 70}, ui::kTypeControl);
        menu::button(pill, handler, "+", ui::kRight, {-62, 0}, {114, 114}, g, op, ui::kBuyColour);
        return &t;
    };
    m.coins->CoinCounter = balance("coin", "CoinCounter", -160, "inGameUiManager.plusCoins", &IG::plusCoins);
    m.coins->gemsCounter = balance("gem", "gemsCounter", 160, "inGameUiManager.plusdiamond", &IG::plusdiamond);
    menu::button(bar, "inGameUiManager.SettingMain", "SETTINGS", ui::kRight, {-160, 0}, {260, 114}, g,
                 &IG::SettingMain, ui::kSecondary);

    // The panels that bring the bar up. References are held instead of pointers, so a panel that
    // has been destroyed simply no longer counts.
    std::vector<fh::Ref<fh::GameObject>> menuPanels;
    for (Panel id : {Panel::MainMenu, Panel::Controls, Panel::RankList, Panel::Settings, Panel::Tutorial,
                     Panel::Profile, Panel::DailyCoins, Panel::ComingSoon, Panel::Shop, Panel::Bet, Panel::Back,
                     Panel::Rate, Panel::Welcome, Panel::Privacy})
        menuPanels.push_back(m.panel(id).ref());
    fh::Ref<fh::GameObject> barRef = bar.ref();
    // The bar is switched from the state of the panels themselves, not by the handlers that open
    // and close them. It stays up while at least one listed panel is active, so opening one menu
    // panel over another does not make it blink.
    look.onTreeChange([menuPanels, barRef] {
        bool shown = false;
        for (auto& p : menuPanels)
            if (auto* o = p.get()) shown = shown || o->activeSelf();
        if (auto* b = barRef.get()) b->setActive(shown);
    });
}

// A mode tile of the main menu: the choice, what it means, and a frame and
// tick that show while it is the chosen mode.
fh::Button& modeTile(MenuParts& m, SceneLook& look, const char* handler, const char* caption, const char* blurb,
                     float x, void (IG::*op)(), bool (IG::*chosen)() const) {
    fh::GameObject& p0 = m.panel(Panel::MainMenu);
    constexpr float kY = 115;
    // Made before the tile so that it lies behind it. At 306 by 226 against the tile's 290 by 210,
    // it shows as a gold rim 8 wide.
    fh::Image& frame = ui::image(p0, std::string(caption) + "Chosen", ui::kGold, ui::kCentre, {x, kY}, {306, 226});
    // The button gets an empty caption because the tile adds its own label, in a size that suits
    // the tile.
    fh::Button& tile = menu::button(p0, handler, "", ui::kCentre, {x, kY}, {290, 210}, m.menus, op, ui::kSecondary);
    ui::label(tile.gameObject(), "Caption", caption, ui::kCentre, {0, 0}, {270, 80}, ui::kTypeControl);
    ui::label(p0, std::string(caption) + "Blurb", blurb, ui::kCentre, {x, kY - 150}, {300, 52}, ui::kTypeBody,
              ui::kMuted);
    fh::Image& tick = ui::picture(tile.gameObject(), "Tick", "marker_highlight", ui::kTopRight, {-30, -30}, {48, 48});
    fh::Ref<IG> menus(&m.menus);
    fh::Ref<fh::Image> frameRef(&frame), tickRef(&tick), tileImg(tile.gameObject().getComponent<fh::Image>());
    // The chosen state is read through the member pointer on each run, so the two tiles follow the
    // controller's mode without being told of a change. The task belongs to the panel because it
    // hides the frame and the tick, and must keep running while they are hidden. Without a live
    // controller neither tile shows as chosen.
    look.add(p0, [menus, frameRef, tickRef, tileImg, chosen] {
        const IG* g = menus.get();
        const bool on = g && (g->*chosen)();
        if (auto* f = frameRef.get()) f->gameObject().setActive(on);
        if (auto* t = tickRef.get()) t->gameObject().setActive(on);
        if (auto* i = tileImg.get()) i->color = on ? fh::Color{0.22f, 0.42f, 0.72f, 1} : ui::kSecondary;
    });
    return tile;
}

// Lays out the first screen: the two mode tiles and PLAY in the middle, the other destinations in
// columns at the sides. Nearly all it builds is a button bound to a method of the menu controller;
// only PLAY and the tiles need tasks that follow state.
void buildMainMenu(MenuParts& m, SceneLook& look) {
    IG& g = m.menus;
    fh::GameObject& p0 = m.panel(Panel::MainMenu);
    ui::picture(p0, "Emblem", "target", ui::kTop, {-460, -85}, {100, 100});
    ui::display(p0, "GameTitle", "FERNHOLLOW", ui::kTop, {40, -85}, {820, 130}, ui::kTypeDisplay, ui::kGold);

    // Mode choice and play, in the middle 600 (the side columns keep the rest
    // of a 4:3 screen).
    modeTile(m, look, "inGameUiManager.MultiClick", "DUEL", "Stake coins", -160, &IG::MultiClick,
             &IG::duelChosen);
    modeTile(m, look, "inGameUiManager.PraticeClick", "PRACTICE", "Free shots", 160, &IG::PraticeClick,
             &IG::practiceChosen);
    fh::Button& playBtn = menu::button(p0, "inGameUiManager.play", "PLAY", ui::kCentre, {0, -145}, {560, 130}, g,
                                       &IG::play, ui::kGoColour);
    playBtn.interactable = false;  // until a mode is chosen
    // The controller gets the button itself, so a change to its interactable flag there is picked
    // up by both the greying and the hint below.
    g.PlayBtn = &playBtn;
    fh::Text& hint = ui::label(p0, "PlayHint", "Choose DUEL or PRACTICE", ui::kCentre, {0, -245}, {600, 52},
                               ui::kTypeBody, ui::kMuted);
    // PLAY is grey, with its caption dimmed and a hint under it, exactly while
    // it cannot be pressed.
    menu::greyWhenOff(look, playBtn, ui::kGoColour);
    fh::Ref<fh::Button> playRef(&playBtn);
    fh::Ref<fh::Text> hintRef(&hint);
    // Attached to the panel, not to the hint: a task that belonged to the hint would stop once it
    // had hidden the hint, and could not bring it back. A missing button also leaves the hint
    // showing.
    look.add(p0, [playRef, hintRef] {
        if (auto* h = hintRef.get()) h->gameObject().setActive(!(playRef.get() && playRef->interactable));
    });
    menu::button(p0, "inGameUiManager.PractiseScene", "PRACTICE RANGE", ui::kCentre, {0, -345}, {460, 114}, g,
                 &IG::PractiseScene, ui::kSecondary);

    // Side columns.
    const struct {
        // The table keeps a button's text and its method side by side; rows appear on screen from
        // top to bottom in this order.
        const char* handler;
        const char* caption;
        void (IG::*op)();
    } left[] = {
        {"inGameUiManager.profile", "PROFILE", &IG::profile},
        {"inGameUiManager.Rank", "RANKS", &IG::Rank},
        {"inGameUiManager.dailycoins", "COINS & MISSIONS", &IG::dailycoins},
        {"inGameUiManager.shop", "SHOP", &IG::shop},
    };
    // Rows are 130 apart and 114 high, which leaves a gap of 16. The four buttons come to stand at
    // 195, 65, -65 and -195, evenly about the middle of the screen.
    float y = 195;
    for (auto& b : left) {
        menu::button(p0, b.handler, b.caption, ui::kLeft, {215, y}, {370, 114}, g, b.op, ui::kSecondary);
        y -= 130;
    }
    const struct {
        const char* handler;
        const char* caption;
        void (IG::*op)();
    } right[] = {
        {"inGameUiManager.comingsoon", "TOURNAMENT", &IG::comingsoon},
        {"inGameUiManager.RateBtn", "RATE US", &IG::RateBtn},
        {"inGameUiManager.BackBtn", "EXIT", &IG::BackBtn},
    };
    // Back to the same height, so the three rows on the right line up with the first three on the
    // left.
    y = 195;
    for (auto& b : right) {
        // EXIT is told apart by its method and not by its caption, so rewording the caption keeps
        // the stop colour.
        menu::button(p0, b.handler, b.caption, ui::kRight, {-215, y}, {370, 114}, g, b.op,
                     b.op == &IG::BackBtn ? ui::kStopColour : ui::kSecondary);
        y -= 130;
    }
}

// ---------------------------------------------------------------- [SECTION] settings, controls and tutorial

// The two layout choices with their selection marks (only the menu's controls
// panel carries the marks; the in-duel one shares the handlers).
void layoutChoice(MenuParts& m, fh::GameObject& panel, bool marks) {
    IG& g = m.menus;
    // A small screen under each choice shows where its thumb controls sit.
    auto preview = [&](fh::Button& choice, bool left) {
        // Hangs from the choice's lower edge: the centre is 150 below it and the card is 170 high,
        // so a gap of 65 remains between button and picture. As a child of the button it moves
        // with it.
        fh::GameObject& screen = ui::card(choice.gameObject(), "Preview", ui::kBottom, {0, -150}, {300, 170},
                                          fh::Color{0.30f, 0.55f, 0.30f, 1});
        // One sign mirrors the whole picture. For the left-handed layout the fire button lands at
        // x -100 and the sight at 20; for the right-handed one they land at 100 and -20.
        const float side = left ? -1.0f : 1.0f;
        ui::image(screen, "Fire", ui::kStopColour, ui::kCentre, {side * 100, -30}, {64, 64}).shape =
            fh::Image::Shape::Ellipse;
        ui::image(screen, "Aim", ui::kButtonColour, ui::kCentre, {side * 105, 45}, {44, 44}).shape =
            fh::Image::Shape::Ellipse;
        ui::image(screen, "Reload", ui::kMuted, ui::kCentre, {side * 40, -50}, {34, 34}).shape =
            fh::Image::Shape::Ellipse;
        ui::image(screen, "Sight", fh::Color::white(), ui::kCentre, {-side * 20, 10}, {30, 4});
        ui::image(screen, "SightV", fh::Color::white(), ui::kCentre, {-side * 20, 10}, {4, 30});
    };
    fh::Button& l = menu::button(panel, "inGameUiManager.LEftpanel", "LEFT-HANDED", ui::kCentre, {-280, 90}, kWide,
                                 g, &IG::LEftpanel, ui::kSecondary);
    fh::Button& r = menu::button(panel, "inGameUiManager.RIGHTpanel", "RIGHT-HANDED", ui::kCentre, {280, 90}, kWide,
                                 g, &IG::RIGHTpanel, ui::kSecondary);
    preview(l, true);
    preview(r, false);
    // The controller has one pair of mark fields, and buildSettings calls this for two panels.
    // Without this return the later call, for the in-duel panel, would replace the menu's marks
    // with its own.
    if (!marks) return;
    // The chosen layout's tick (the selection marks the handlers switch).
    fh::Image& gl = ui::picture(l.gameObject(), "Greenpic", "marker_highlight", ui::kTopRight, {-10, -10}, {56, 56});
    // Only the left mark is switched off here, so the right-handed layout starts out as the ticked
    // one.
    gl.gameObject().setActive(false);
    fh::Image& gr = ui::picture(r.gameObject(), "Greenpic1", "marker_highlight", ui::kTopRight, {-10, -10}, {56, 56});
    g.Greenpic = &gl;
    g.Greenpic1 = &gr;
}

// Fills the settings, controls and tutorial panels of the menu and their in-play counterparts. The
// menu and the duel have separate slider groups, while the duel and practice share one that moves
// between their panels, so the order below matters: the duel panel adopts that group first.
void buildSettings(MenuParts& m, SceneLook& look) {
    IG& g = m.menus;
    fh::GameObject& p6 = m.panel(Panel::Settings);
    menu::title(p6, "SETTINGS");
    menu::adoptSliders(m.p.menuSettingsSliders, p6, look, 60);
    // One row of the panel's other ways, within 4:3.
    const struct {
        const char* handler;
        const char* caption;
        void (IG::*op)();
        fh::Color colour;
        float width;
    } row[] = {{"inGameUiManager.Controls", "CONTROLS", &IG::Controls, ui::kSecondary, 290},
               {"inGameUiManager.tutorial", "HOW TO PLAY", &IG::tutorial, ui::kSecondary, 270},
               {"inGameUiManager.privacyweb", "PRIVACY", &IG::privacyweb, ui::kSecondary, 250},
               {"inGameUiManager.Termsofservicesweb", "TERMS", &IG::Termsofservicesweb, ui::kSecondary, 250},
               {"inGameUiManager.SettingMainBB", "BACK", &IG::SettingMainBB, kBackColour, 250}};
    // Left edge of the next button, starting at -688. The widths add up to 1310 and the four gaps
    // to 64, so the row ends at 686 and stays centred to within a unit. A changed width or an
    // added button calls for a new start value.
    float x = -688;
    for (auto& b : row) {
        // Half the width turns the left edge into the centre that the button expects: the first,
        // 290 wide, stands at -543, and the next one starts at -382.
        menu::button(p6, b.handler, b.caption, ui::kBottom, {x + b.width / 2, 200}, {b.width, 114}, g, b.op,
                     b.colour);
        x += b.width + 16;
    }

    fh::GameObject& p2 = m.panel(Panel::Controls);
    menu::title(p2, "CONTROLS");
    layoutChoice(m, p2, true);
    menu::button(p2, "inGameUiManager.ControlBack", "BACK", ui::kBottom, {0, 180}, kSmall, g, &IG::ControlBack,
                 kBackColour);

    fh::GameObject& p8 = m.panel(Panel::Tutorial);
    menu::title(p8, "HOW TO PLAY");
    // Left empty here because the text depends on the input device; the DeviceWords component
    // below holds both versions.
    fh::Text& steps = ui::label(p8, "Steps", "", ui::kCentre, {0, 60}, {1380, 360}, 42);
    // Worded for the finger or the mouse and keys the player plays with.
    auto& stepWords = steps.gameObject().addComponent<DeviceWords>();
    // The opening and closing sentences are shared by both versions, so the rules and the points
    // cannot come to differ between touch and keys.
    const std::string bet = "Bet on a door, meet your opponent, pick a difficulty.\n";
    const std::string points = "Melon 100, chalk 500, fire stick 1000. Most points wins twice the bet.";
    stepWords.touch = bet + "Tap AIM to look through the sight, drag to aim, hold FIRE to shoot.\n" + points;
    stepWords.keys = bet + "Click AIM to look through the sight, aim with the arrow keys, hold FIRE down to shoot.\n" + points;
    menu::button(p8, "inGameUiManager.Continue", "CONTROLS", ui::kBottom, {-200, 180}, kSmall, g, &IG::Continue,
                 ui::kSecondary);
    menu::button(p8, "inGameUiManager.Resume", "GOT IT", ui::kBottom, {200, 180}, kSmall, g, &IG::Resume, kGoColour);

    fh::GameObject& p20 = m.panel(Panel::SettingsInGame);
    menu::title(p20, "SETTINGS");
    // Places the shared group and adds its percentages once. The practice panel further down
    // relies on this and only changes the group's parent, so it must not adopt the group again, or
    // each slider would get a second value text.
    menu::adoptSliders(m.p.duelSettingsSliders, p20, look, 60);
    // No tutorial here: its controls button leads to the menu's controls and settings.
    menu::button(p20, "inGameUiManager.ControlsIngame", "CONTROLS", ui::kBottom, {-170, 180}, kSmall, g,
                 &IG::ControlsIngame, ui::kSecondary);
    menu::button(p20, "inGameUiManager.SETTINGInGameBB", "BACK", ui::kBottom, {170, 180}, kSmall, g,
                 &IG::SETTINGInGameBB, kBackColour);

    fh::GameObject& p21 = m.panel(Panel::ControlsInGame);
    menu::title(p21, "CONTROLS");
    layoutChoice(m, p21, false);
    menu::button(p21, "inGameUiManager.ControlBackInGame", "BACK", ui::kBottom, {0, 180}, kSmall, g,
                 &IG::ControlBackInGame, kBackColour);

    fh::GameObject& p27 = m.panel(Panel::PracticeSettings);
    menu::title(p27, "SETTINGS");
    // In-scene practice has the duel's look and volume sliders: they stand on
    // whichever of the two in-play settings panels is shown.
    if (fh::GameObject* group = m.p.duelSettingsSliders) {
        // References, because the task may run after any of the three objects is gone; a missing
        // group ends the run and a missing panel is passed over.
        fh::Ref<fh::GameObject> sliders = group->ref(), duel = p20.ref(), practice = p27.ref();
        look.onTreeChange([sliders, duel, practice] {
            fh::GameObject* g = sliders.get();
            if (!g) return;
            // Moves the group only when a shown panel does not hold it yet. Without the parent
            // test, each change in the tree would attach it again, although attaching is itself
            // such a change. Practice is looked at first, so it would get the sliders if both
            // panels were active.
            for (const fh::Ref<fh::GameObject>& p : {practice, duel})
                if (fh::GameObject* panel = p.get(); panel && panel->activeSelf() && g->parent() != panel) {
                    g->setParent(panel, false);
                    return;
                }
        });
    }
    menu::button(p27, "inGameUiManager.PractiseSettingBack", "BACK", ui::kBottom, {0, 180}, kSmall, g,
                 &IG::PractiseSettingBack, kBackColour);
}

// ---------------------------------------------------------------- [SECTION] pause flows

struct Choice {
    const char* handler;
    const char* caption;
    // Called on the one menu controller, so a choice in a column has to be a method of that class
    // without parameters.
    void (IG::*op)();
    fh::Color colour;
};

// Builds a titled stack of buttons, top to bottom in the order given, on a card that grows with
// their number. The pause and leave panels of the duel and of practice all go through it, which
// keeps their spacing the same.
void column(MenuParts& m, fh::GameObject& panel, const char* heading, std::initializer_list<Choice> choices) {
    menu::title(panel, heading);
    const float n = float(choices.size());
    // The card's top edge stays at 250 for any number of choices, and only its bottom moves. Four
    // choices give a centre of -60 and a height of 620, down to -370; two give 80 and 340, down to
    // -90. Either way 45 remains above the first button and below the last.
    ui::card(panel, "Card", ui::kCentre, {0, 150 - 70 * (n - 1)}, {640, 140 * n + 60});
    float y = 150;
    for (const Choice& c : choices) {
        menu::button(panel, c.handler, c.caption, ui::kCentre, {0, y}, {520, 110}, m.menus, c.op, c.colour);
        y -= 140;
    }
}

// Covers the ways out of a duel and out of practice as two parallel sets: a pause button, a paused
// panel and a question before leaving. The sets use separate handlers, so a change to one flow
// usually needs its twin looked at too.
void buildPauseFlows(MenuParts& m) {
    IG& g = m.menus;
    // The pause control sits on both control layouts of the duel.
    for (fh::GameObject* layout : {m.p.controlsLeft, m.p.controlsRight})
        if (layout)
            menu::button(*layout, "inGameUiManager.PauseButton", "II", ui::kTopRight, {-110, -200}, {100, 100}, g,
                         &IG::PauseButton, kBackColour);

    column(m, m.panel(Panel::Pause), "PAUSED",
           {{"inGameUiManager.RESUMEButton", "RESUME", &IG::RESUMEButton, kGoColour},
            {"inGameUiManager.SETTINGInGame", "SETTINGS", &IG::SETTINGInGame, ui::kButtonColour},
            {"inGameUiManager.RESTARTButton", "RESTART", &IG::RESTARTButton, ui::kButtonColour},
            {"inGameUiManager.MainMenu", "MAIN MENU", &IG::MainMenu, kStopColour}});
    fh::GameObject& p24 = m.panel(Panel::LeaveDuel);
    column(m, p24, "LEAVE THE DUEL?",
           {{"inGameUiManager.REQUITButtonYes", "YES, LEAVE", &IG::REQUITButtonYes, kStopColour},
            {"inGameUiManager.REQUITButtonNo", "NO, STAY", &IG::REQUITButtonNo, kGoColour}});
    // Added after the column, and anchored to the foot of the screen so that it stays clear of the
    // card, whose size depends on the number of choices.
    ui::label(p24, "Warning", "Your stake is not returned.", ui::kBottom, {0, 200}, {1200, 70}, 40);

    fh::GameObject& p25 = m.panel(Panel::PracticePlay);
    // On the range, without a plate: outlined.
    ui::display(p25, "Mode", "PRACTICE", ui::kTop, {0, -60}, {600, 80}, ui::kTypeHeading).outlined = true;
    // The practice score: the display hub's player score, which the hits raise.
    fh::GameObject& chip = ui::rect(p25, "ScoreChip", ui::kTopLeft, {230, -70}, {400, 100});
    fh::Image& chipImg = chip.addComponent<fh::Image>();
    chipImg.color = fh::Color{0.03f, 0.04f, 0.07f, 0.85f};
    // The play panel lets taps through to the practice controls, and a score chip that caught them
    // would leave a dead patch in its corner.
    chipImg.raycastTarget = false;
    ui::label(chip, "Label", "SCORE", ui::kLeft, {90, 0}, {160, 60}, ui::kTypeBody, ui::kMuted);
    fh::Text& score = ui::display(chip, "Score", "0", ui::kRight, {-100, 0}, {180, 80}, ui::kTypeControl, ui::kGold);
    // The score is copied from the hub's own text instead of being counted a second time. Without
    // a hub the chip keeps showing its initial 0.
    if (m.p.hub) score.gameObject().addComponent<TextFrom>().source = m.p.hub->Player1Score_Text;
    menu::button(p25, "inGameUiManager.PractisePause", "II", ui::kTopRight, {-110, -100}, {100, 100}, g,
                 &IG::PractisePause, kBackColour);
    column(m, m.panel(Panel::PracticePause), "PRACTICE PAUSED",
           {{"inGameUiManager.RESUMEButtonPractise", "RESUME", &IG::RESUMEButtonPractise, kGoColour},
            {"inGameUiManager.practiseSetting", "SETTINGS", &IG::practiseSetting, ui::kButtonColour},
            {"inGameUiManager.RESTARTButtonPractise", "RESTART", &IG::RESTARTButtonPractise, ui::kButtonColour},
            {"inGameUiManager.MainMenuPractise", "MAIN MENU", &IG::MainMenuPractise, kStopColour}});
    column(m, m.panel(Panel::LeavePractice), "LEAVE PRACTICE?",
           {{"inGameUiManager.REQUITButtonYesPractise", "YES, LEAVE", &IG::REQUITButtonYesPractise, kStopColour},
            {"inGameUiManager.REQUITButtonNoPractise", "NO, STAY", &IG::REQUITButtonNoPractise, kGoColour}});
}

// ---------------------------------------------------------------- [SECTION] notices and small panels

void buildNotices(MenuParts& m) {
    // Builds the boxed messages and questions, then the loading screen. The boxes stand on panels
    // from the list, while the loading screen is a child of the menu canvas itself and is reached
    // through g.LoadingScreen.
    IG& g = m.menus;
    fh::GameObject& p23 = m.panel(Panel::Welcome);
    fh::GameObject& welcome = menu::box(p23, "Box", {1100, 560});
    ui::label(welcome, "Title", "WELCOME TO FERNHOLLOW", ui::kTop, {0, -80}, {1000, 90}, 56);
    ui::label(welcome, "Text", "Stake your coins, beat the range, win twice the bet.", ui::kCentre, {0, 20},
              {1000, 160}, 42);
    // This button belongs to GameManager and not to the menu controller, so it is wired by hand
    // and given its click sound separately.
    fh::Button& ok = ui::button(welcome, "GameManager.okbutton", "OK", ui::kBottom, {0, 100}, kSmall, kGoColour);
    ui::onClick(ok, "GameManager.okbutton", [] {
        // The manager is looked up at the press; if none is live, the press does nothing beyond
        // its sound.
        if (auto* gm = fh::liveFor(GameManager::instance, "GameManager.okbutton")) gm->okbutton();
    });
    menu::clickSound(ok);

    fh::GameObject& p29 = m.panel(Panel::Privacy);
    fh::GameObject& privacy = menu::box(p29, "Box", {1200, 620});
    ui::label(privacy, "Title", "YOUR PRIVACY", ui::kTop, {0, -80}, {1000, 90}, 56);
    ui::label(privacy, "Text", "We show ads and count app starts. Read how we treat your data.", ui::kCentre,
              {0, 60}, {1100, 160}, 42);
    menu::button(privacy, "inGameUiManager.privacyweb", "PRIVACY POLICY", ui::kBottom, {-300, 230}, {420, 90}, g,
                 &IG::privacyweb, kBackColour);
    menu::button(privacy, "inGameUiManager.Termsofservicesweb", "TERMS OF SERVICE", ui::kBottom, {300, 230},
                 {420, 90}, g, &IG::Termsofservicesweb, kBackColour);
    menu::button(privacy, "inGameUiManager.privacybutton", "ACCEPT", ui::kBottom, {0, 90}, kSmall, g,
                 &IG::privacybutton, kGoColour);

    fh::GameObject& p15 = m.panel(Panel::ComingSoon);
    fh::GameObject& soon = menu::box(p15, "Box", {900, 420});
    ui::label(soon, "Text", "Tournaments are coming soon!", ui::kCentre, {0, 50}, {800, 120}, 48);
    menu::button(soon, "inGameUiManager.closeComingsoon", "CLOSE", ui::kBottom, {0, 90}, kSmall, g,
                 &IG::closeComingsoon, kBackColour);

    fh::GameObject& p19 = m.panel(Panel::Back);
    fh::GameObject& leave = menu::box(p19, "Box", {1000, 620});
    ui::label(leave, "Title", "LEAVE FERNHOLLOW?", ui::kTop, {0, -80}, {900, 90}, 56);
    menu::button(leave, "inGameUiManager.QuitGame", "QUIT", ui::kCentre, {0, 60}, {460, 100}, g, &IG::QuitGame,
                 kStopColour);
    // Stands between QUIT and CANCEL in the neutral colour, so the caption alone has to warn that
    // progress is lost. Keep that part when rewording it.
    menu::button(leave, "inGameUiManager.logoutGame", "LOG OUT (ERASE PROGRESS)", ui::kCentre, {0, -70},
                 {620, 100}, g, &IG::logoutGame, kBackColour);
    menu::button(leave, "inGameUiManager.closeBack", "CANCEL", ui::kBottom, {0, 90}, kSmall, g, &IG::closeBack,
                 kGoColour);

    fh::GameObject& p31 = m.panel(Panel::Rate);
    fh::GameObject& rate = menu::box(p31, "Box", {1000, 460});
    ui::label(rate, "Text", "Enjoying the duels? Rate us!", ui::kCentre, {0, 80}, {900, 100}, 48);
    menu::button(rate, "inGameUiManager.RateUs", "RATE NOW", ui::kBottom, {-170, 90}, kSmall, g, &IG::RateUs,
                 kGoColour);
    menu::button(rate, "inGameUiManager.closeRate", "LATER", ui::kBottom, {170, 90}, kSmall, g, &IG::closeRate,
                 kBackColour);

    // The loading screen of the practice scene: loads scene 2 once shown.
    fh::GameObject& loading = ui::panel(*m.canvasObject, "LoadingScreen", fh::Color{0.02f, 0.03f, 0.05f, 1});
    // The screen is made after the panels on the same canvas, so it covers whichever of them is
    // open when loading begins.
    ui::label(loading, "Title", "LOADING PRACTICE RANGE", ui::kCentre, {0, 120}, {1200, 100}, 56);
    fh::Slider& bar = ui::slider(loading, "Progress", ui::kCentre, {0, 0}, 0, 1, 0);
    // The slider serves as a progress bar from 0 to 1; switched off, it cannot be dragged by the
    // player.
    bar.interactable = false;
    fh::Text& percent = ui::label(loading, "progressText", "", ui::kCentre, {0, -80}, {300, 70}, 44);
    auto& sb = loading.addComponent<SliderBar>();
    // The component is given its own object, the bar and the text, all three before the screen can
    // be shown for the first time.
    sb.loadingscreenObj = loading.ref();
    sb.Slider = &bar;
    sb.progressText = &percent;
    // Has to start hidden, because showing it is what starts the load.
    loading.setActive(false);
    g.LoadingScreen = loading.ref();
}

// ---------------------------------------------------------------- [SECTION] controller

// The cameras of the menus: the menu view over the range (drawn over the duel
// cameras while shown) and the effects camera of the win screen.
void buildCameras(MenuParts& m) {
    // Makes both cameras and hands them to the controller. It must run before the menu canvas is
    // given its camera, since m.menuCamera is set here.
    fh::GameObject& cam = m.p.builder.create("MenuCamera");
    cam.transform().setLocalPosition({-4, 3.2f, -6});
    cam.transform().setLocalEulerAngles({14, 25, 0});
    cam.addComponent<fh::Camera>().depth = 5;
    m.menuCamera = &cam;
    m.menus.camera = cam.ref();

    fh::GameObject& fx = m.p.builder.create("FxCamera");
    fx.transform().setLocalPosition({0, 4, -3});
    fx.transform().setLocalEulerAngles({20, 0, 0});
    // One step above the menu camera's depth of 5, so while it is active its picture goes over the
    // menu view as well.
    fx.addComponent<fh::Camera>().depth = 6;
    // Starts off and is reached through the controller's reference, so the menu view is what shows
    // at first.
    fx.setActive(false);
    m.menus.FxCamera = fx.ref();
}

void buildOneShots(MenuParts& m) {
    // A child of the controller, so the sounds stay available whichever panels are open or closed.
    fh::GameObject& o = fh::createObject("OneShotMusic", m.controller);
    // One source serves all five clips. It is kept apart from the controller's own source, which
    // holds the looping music, so a short sound need not take the music's place.
    auto& src = o.addComponent<fh::AudioSource>();
    auto& music = o.addComponent<OneShotMusic>();
    music.audio = &src;
    music.thenderStorm = clips::thunder();
    music.hitsound = clips::hit();
    music.coinSound = clips::coin();
    music.FiringSound = clips::gunShot();
    music.HittingSound = clips::glass();
    // Kept in two places: the builders that run later find it through m, and the controller uses
    // it during play.
    m.oneShot = &music;
    m.menus.music = &music;
}

}  // namespace

// Builds the whole menu side of the scene around one controller object. The order is the point:
// the controller and its shared components come first, then canvases and cameras, then the empty
// panels, and last the builders that fill them. The controller is also stored in p, so parts of
// the scene built afterwards can reach it.
void buildMainMenus(MainSceneParts& p) {
    fh::GameObject& obj = p.builder.create("MenuController");
    auto& menus = obj.addComponent<inGameUiManager>();
    p.menusObject = &obj;
    p.menus = &menus;
    // Carries what the builders below share. Its fields are filled step by step in this function,
    // so a builder moved further up would find some of them still unset.
    MenuParts m(p, menus);
    m.controller = &obj;
    // Scene-wide menu components sit on the controller, which is always shown,
    // so they start with the scene and not with the panel that shows them.
    m.coins = &obj.addComponent<totalCoins>();
    m.names = &obj.addComponent<NameTransfer>();

    // The clip is only prepared here, set to loop; the controller receives the source and decides
    // when it plays.
    auto& menuAudio = obj.addComponent<fh::AudioSource>();
    menuAudio.clip = clips::music();
    menuAudio.loop = true;
    menus.audio = &menuAudio;

    // Sorted at 11 against the menu canvas's 10, so the bar stays above the veils of the panels
    // and its buttons can still be reached.
    fh::GameObject& barCanvas = p.builder.create("TopBarCanvas");
    barCanvas.tag = "canvas";
    ui::canvas(barCanvas, 11);
    fh::GameObject& canvasObj = p.builder.create("MenuCanvas");
    canvasObj.tag = "canvas";
    menus.canvas = &ui::canvas(canvasObj, 10);
    m.canvasObject = &canvasObj;
    buildCameras(m);
    // Only the menu canvas is tied to the menu camera; the bar's canvas gets none here. The camera
    // exists by now because buildCameras has just run.
    if (auto* c = menus.canvas.get()) c->camera = m.menuCamera->getComponent<fh::Camera>();
    buildOneShots(m);

    // The two control layouts are the display hub's. Later panels draw over
    // earlier ones; the controls panel is made last, since the tutorial's
    // controls button opens it over the tutorial and settings. Entries 4 and 22
    // are in the list but no handler addresses them.
    m.panels.assign(kPanelCount, nullptr);
    // These two slots borrow existing objects. If the scene has no such layout the slot stays
    // null, and makePanel fills it with an ordinary panel, so the list ends up without gaps.
    m.panels[panelIndex(Panel::LeftLayout)] = p.controlsLeft;
    m.panels[panelIndex(Panel::RightLayout)] = p.controlsRight;
    auto& look = obj.addComponent<SceneLook>();
    // One SceneLook on the controller serves all the builders here; its tasks name the object they
    // belong to.
    m.look = &look;
    auto makePanel = [&](size_t i) {
        // Leaves the borrowed control layouts alone, and would also make a second call for the
        // same index harmless.
        if (m.panels[i]) return;
        const Panel id{i};
        // Menu panels sit under the top bar; the duel's own panels and the
        // set-up screens take the whole screen. Every one stands on the range
        // behind a dim veil that hides the panels under it, except the
        // in-scene practice play panel, through which taps reach the practice
        // controls.
        const bool menuPanel = !inDuel(id);
        const bool veiled = id != Panel::PracticePlay;
        // Named by index, so a panel in the object tree can be matched to its place in the list.
        // The last argument is the room kept free at the top, zero for panels that take the whole
        // screen.
        fh::GameObject& panel = ui::panel(canvasObj, "Panel" + std::to_string(i),
                                          veiled ? ui::kVeil : fh::Color::clear(), menuPanel ? ui::kTopBarHeight : 0);
        // Hiding what lies below goes together with the veil: the clear practice panel must leave
        // the things under it visible.
        panel.getComponent<fh::Image>()->hidesBelow = veiled;
        // The main menu alone starts open, which also brings up the top bar.
        panel.setActive(id == Panel::MainMenu);
        m.panels[i] = &panel;
    };
    for (size_t i = 0; i < kPanelCount; ++i)
        if (Panel{i} != Panel::Controls) makePanel(i);
    makePanel(panelIndex(Panel::Controls));
    // Copied in index order once all slots are filled, so a position here means the same panel as
    // in m.panels. Doing this before the controls panel exists would follow a null pointer.
    for (fh::GameObject* panel : m.panels) menus.Gamepannel.push_back(panel->ref());

    // The controller receives these in this order, melon, chalk and fire stick, so a new comment
    // belongs at the end unless the code that picks one changes too.
    const char* comments[] = {"Juicy!", "Chalked it!", "On fire!"};
    for (const char* c : comments) {
        fh::Text& t = ui::label(canvasObj, "Comment", c, ui::kCentre, {0, 260}, {900, 120}, 72,
                                fh::Color{1, 0.9f, 0.3f, 1});
        // Made after the panels so that they draw over them, and hidden until a hit calls for one.
        t.gameObject().setActive(false);
        menus.comments.push_back(&t);
    }

    // The parts below are optional: one the scene lacks leaves the controller's reference unset,
    // and the menus are built all the same.
    if (p.weaponRig) menus.WeaponSystem = p.weaponRig->ref();
    if (p.tpsCam) menus.TpsCamera = p.tpsCam->ref();
    // One object fills two roles here, so switching it through either reference affects the other.
    if (p.tpsController) {
        menus.pathan = p.tpsController->ref();
        menus.TpsCamera_base = p.tpsController->ref();
    }
    if (p.practiceWeaponRig) menus.WeaponSystemPractise = p.practiceWeaponRig->ref();
    if (p.canvasObject) menus.CanvasObj = p.canvasObject->ref();
    if (p.practiceObjects) menus.Objects = p.practiceObjects->ref();
    // The order of the variants is kept, so an index into one list fits the other.
    for (fh::GameObject* v : p.rangeVariants) menus.Origionals.push_back(v->ref());

    // From here on the panels exist and only get their contents. The top bar comes first, so its
    // avatar is the first one made in this scene.
    buildTopBar(m, look, barCanvas);
    buildMainMenu(m, look);
    buildSettings(m, look);
    buildPauseFlows(m);
    buildNotices(m);
    // The last four builders live elsewhere and receive the same m, complete by now with panels,
    // cameras, sounds and balances.
    buildMenuSetup(m);
    buildMenuProfile(m);
    buildMenuCutscene(m);
    buildMatchSummaries(m);
}
