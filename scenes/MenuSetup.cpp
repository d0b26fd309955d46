// The match set-up screens of scene 1: the bet panel with its three doors, the
// matching panel with the opponent reveal, the versus screen and its confetti,
// the difficulty choice, and the win, loss and tie screens.
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "economy/Ai_Avatar.h"
#include "economy/NameTransfer.h"
#include "economy/PlayerAvatar.h"
#include "economy/Prices.h"
#include "economy/StoredKeys.h"
#include "flow/AudioManager.h"
#include "frontend/Betscenario.h"
#include "frontend/OneShotMusic.h"
#include "frontend/RandomPlayers.h"
#include "frontend/SceneLook.h"
#include "frontend/SearchRoulette.h"
#include "frontend/Ui.h"
#include "frontend/inGameUiManager.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Share.h"
#include "platform/Time.h"
#include "scenes/MenuParts.h"

namespace {

using fh::Vec2;
using IG = inGameUiManager;

using ui::kBackColour;
using ui::kGold;
using ui::kGoColour;
const Vec2 kSmall{300, 100};

// A door's leaf swings open on its hinge (the left edge): its width folds to
// the hinge while its "OpeningN" parameter is set; the controller stays off
// until its door is chosen.
fh::Animator& doorAnimator(fh::GameObject& door, const std::string& param) {
    auto& a = door.addComponent<fh::Animator>();
    auto clip = [](const char* name, fh::Vec3 from, fh::Vec3 to) {
        fh::AnimClip c;
        c.name = name;
        c.length = 0.8f;
        c.loop = false;
        c.tracks.push_back(fh::AnimTrack{"Doorway/Leaf", fh::AnimTrack::Property::LocalScale,
                                         {fh::AnimKey{0, from}, fh::AnimKey{0.8f, to}}});
        return c;
    };
    a.clips.push_back(clip("Closed", {1, 1, 1}, {1, 1, 1}));
    a.clips.push_back(clip("Open", {1, 1, 1}, {0.06f, 1, 1}));
    a.rule = [param](fh::Animator& an) { return std::string(an.getBool(param) ? "Open" : "Closed"); };
    a.enabled = false;
    return a;
}

constexpr Vec2 kDoor{300, 410};

// A wooden door in its frame, with four sunk panels, a brass knob and its
// stake on a plaque; behind the leaf, the dark doorway and the door's glow.
fh::Button& door(fh::GameObject& parent, const std::string& name, const std::string& stake, float x, fh::Color glowColour,
                 fh::GameObject*& glow) {
    fh::Button& frame = ui::button(parent, name, "", ui::kCentre, {x, 20}, {kDoor.x + 40, kDoor.y + 30},
                                   fh::Color{0.22f, 0.13f, 0.07f, 1});
    fh::GameObject& d = frame.gameObject();
    d.getComponent<fh::Image>()->shape = fh::Image::Shape::Rect;  // a door frame, not a raised control
    fh::GameObject& doorway =
        ui::image(d, "Doorway", fh::Color{0.03f, 0.02f, 0.02f, 1}, ui::kBottom, {0, kDoor.y / 2}, kDoor).gameObject();
    fh::Image& g = ui::image(doorway, "Glow", glowColour, ui::kCentre, {}, {kDoor.x - 30, kDoor.y - 30});
    g.shape = fh::Image::Shape::Ellipse;
    g.gameObject().setActive(false);
    glow = &g.gameObject();
    // The leaf hangs on the doorway's left edge: a scale of its width swings
    // it open there, in perspective.
    fh::GameObject& leaf = ui::rect(doorway, "Leaf", ui::kLeft, {kDoor.x / 2, 0}, kDoor);
    leaf.getComponent<fh::UiRect>()->hinged = true;
    leaf.addComponent<fh::Image>().color = fh::Color{0.55f, 0.34f, 0.17f, 1};
    const fh::Color sunk{0.45f, 0.27f, 0.13f, 1};
    for (float px : {-65.0f, 65.0f})
        for (float py : {90.0f, -100.0f}) ui::image(leaf, "Panel", sunk, ui::kCentre, {px, py}, {100, 140});
    ui::image(leaf, "Edge", fh::Color{0.38f, 0.22f, 0.10f, 1}, ui::kRight, {-6, 0}, {12, kDoor.y});
    ui::picture(leaf, "Knob", "knob", ui::kRight, {-34, -20}, {40, 40});
    fh::GameObject& plaque = ui::rect(leaf, "Plaque", ui::kCentre, {-14, 0}, {220, 92});
    plaque.addComponent<fh::Image>().color = fh::Color{0.16f, 0.10f, 0.05f, 1};
    ui::picture(plaque, "CoinIcon", "coin", ui::kLeft, {34, 0}, {50, 50});
    ui::label(plaque, "Stake", stake, ui::kCentre, {28, 0}, {150, 80}, 50, ui::kGold);
    return frame;
}

void buildBetPanel(MenuParts& m) {
    fh::GameObject& p18 = m.panel(Panel::Bet);
    auto& bet = p18.addComponent<Betscenario>();
    menu::title(p18, "PICK A DOOR");
    ui::label(p18, "Hint", "The stake goes in when you play; a win pays it back twice.", ui::kTop, {0, -175},
              {1300, 52}, ui::kTypeBody, ui::kMuted);

    struct DoorLayout {
        const char* handler;
        void (Betscenario::*choose)();
        const char* param;
        float x;
        fh::Color glow;
    };
    const DoorLayout doors[] = {
        {"Betscenario.firstBet", &Betscenario::firstBet, "Opening1", -480, {0.45f, 1, 0.55f, 0.85f}},
        {"Betscenario.SecondBet", &Betscenario::SecondBet, "Opening2", 0, {0.45f, 0.7f, 1, 0.85f}},
        {"Betscenario.ThirdBet", &Betscenario::ThirdBet, "Opening3", 480, {1, 0.6f, 0.3f, 0.85f}},
    };
    static_assert(std::size(doors) == prices::kDoorCount);
    fh::Animator* anims[3] = {};
    int i = 0;
    for (const DoorLayout& d : doors) {
        fh::GameObject* glow = nullptr;
        // Choosing a door opens it at once: the stake is set, then the door tried.
        const std::string caption = std::to_string(prices::kDoorStakes[i]);
        fh::Button& b = door(p18, "Door" + caption, caption, d.x, d.glow, glow);
        bet.particles.push_back(glow->ref());
        menu::bind(b, d.handler, bet, d.choose);
        menu::bind(b, "Betscenario.onclick", bet, &Betscenario::onclick);
        menu::clickSound(b);
        anims[i] = &doorAnimator(b.gameObject(), d.param);
        bet.doorsRemianing.push_back(b.gameObject().ref());
        ++i;
    }
    bet.anim = anims[0];
    bet.anim2 = anims[1];
    bet.anim3 = anims[2];

    // Over the doors, and see-through to presses: a smaller door can still be picked.
    fh::GameObject& less = ui::rect(p18, "lessCoins", ui::kCentre, {0, 40}, {900, 90});
    fh::Image& lessImg = less.addComponent<fh::Image>();
    lessImg.color = fh::Color{0.65f, 0.1f, 0.1f, 0.95f};
    lessImg.raycastTarget = false;
    ui::label(less, "Text", "Not enough coins for this door!", ui::kCentre, {}, {880, 70}, 42);
    less.setActive(false);
    bet.lessCoins = less.ref();

    fh::Button& play = menu::button(p18, "Betscenario.Betplay", "BET & PLAY", ui::kBottom,
                                    {0, ui::kBannerTop + 60}, {460, 110}, bet, &Betscenario::Betplay, kGoColour);
    ui::onClick(play, "AudioManager.vibration", [] {
        if (auto* a = fh::liveFor(AudioManager::instance, "AudioManager.vibration")) a->vibration();
    });
    // Bottom right: the duel's ammo counter sits bottom left, and it draws over
    // this panel while the canvas renders in camera space.
    bet.LOOBY = &menu::button(p18, "inGameUiManager.Lobbymatch", "LOBBY", ui::kBottomRight, {-190, 80}, kSmall,
                              m.menus, &IG::Lobbymatch, kBackColour);
    // Short of coins: the shop, in place of the bet panel.
    menu::button(p18, "inGameUiManager.plusCoins", "GET COINS", ui::kTopRight, {-190, -80}, kSmall, m.menus,
                 &IG::plusCoins, ui::kBuyColour);
    bet.canvas = m.menus.canvas;
    bet.oneshot = m.oneShot;
}

// One side of the matching and versus screens: a portrait in a ring, the
// name under it, the flag beside the name.
fh::Image& sideCard(fh::GameObject& panel, const char* side, float x, fh::Color ring) {
    ui::card(panel, std::string(side) + "Card", ui::kCentre, {x, 20}, {440, 520});
    ui::image(panel, std::string(side) + "Ring", ring, ui::kCentre, {x, 80}, {324, 324}).shape =
        fh::Image::Shape::Ellipse;
    return ui::image(panel, std::string(side) + "Avatar", fh::Color::white(), ui::kCentre, {x, 80}, {300, 300});
}

// The made-up opponents' countries, by name.
std::string opponentCountry(const std::string& name) {
    if (name.empty()) return "";
    static const char* countries[] = {"Brazil", "Spain", "Kenya", "United States", "France", "Japan"};
    size_t h = 0;
    for (unsigned char c : name) h = h * 31 + c;
    return countries[h % 6];
}

// The player's side of the matching and versus screens.
void playerCard(MenuParts& m, fh::GameObject& panel, float x, fh::Ref<fh::Text>& nameLabel) {
    fh::Image& avatar = sideCard(panel, "Player", x, ui::kSecondary);
    auto& pa = avatar.gameObject().addComponent<PlayerAvatar>();
    pa.PlayerPic = menu::kPlayerPictures;
    pa.PlayerImage = &avatar;
    // As many of the widest letters as a name may have fit on one line.
    nameLabel = &ui::label(panel, "PlayerName", "", ui::kCentre, {x + 45, -150}, {330, 70}, 38);
    fh::Image& flag = ui::picture(panel, "PlayerFlag", "", ui::kCentre, {x - 170, -150}, {66, 44});
    menu::flagFor(*m.look, flag, [] { return fh::Prefs::getString(keys::CountryName); });
}

// Coins standing for a stake: a little stack of three.
fh::Ref<fh::GameObject> coinStack(fh::GameObject& parent, const char* name, float x) {
    fh::GameObject& stack = ui::rect(parent, name, ui::kCentre, {x, 0}, {140, 120});
    for (int i = 0; i < 3; ++i)
        ui::picture(stack, "Coin", "coin", ui::kCentre, {float(i - 1) * 26, float(i) * 10 - 10}, {84, 84});
    stack.setActive(false);
    return stack.ref();
}

void buildMatching(MenuParts& m, Betscenario& bet) {
    fh::GameObject& p3 = m.panel(Panel::Matching);
    menu::title(p3, "FINDING AN OPPONENT");
    playerCard(m, p3, -500, m.names->TextDisplay3);
    ui::label(p3, "Vs", "VS", ui::kCentre, {0, 80}, {200, 140}, 110, kGold);

    auto& rp = p3.addComponent<RandomPlayers>();
    rp.MatchImages = menu::kOpponentPictures;
    rp.music = m.oneShot;

    // The search, until the opponent is found: faces flick past in the
    // opponent's frame, which beats gently, and rings pulse out from it.
    ui::card(p3, "OpponentCard", ui::kCentre, {500, 20}, {440, 520});
    fh::GameObject& search = ui::rect(p3, "ImagesAnim", ui::kCentre, {500, 80}, {300, 300});
    auto& roulette = search.addComponent<SearchRoulette>();
    for (int i = 0; i < 2; ++i) {
        fh::Image& ring = ui::image(search, "Pulse", kGold, ui::kCentre, {}, {324, 324});
        ring.shape = fh::Image::Shape::Ellipse;
        ring.raycastTarget = false;
        roulette.rings.push_back(ring.gameObject().ref());
    }
    fh::GameObject& spinner = ui::rect(search, "Spinner", ui::kCentre, {}, {324, 324});
    ui::image(spinner, "Frame", ui::kMuted, ui::kCentre, {}, {324, 324}).shape = fh::Image::Shape::Ellipse;
    fh::Image& face = ui::image(spinner, "Face", fh::Color::white(), ui::kCentre, {}, {300, 300});
    roulette.portrait = &face;
    for (int i = 0; i < 8; ++i) roulette.faces.push_back("avatar_search_" + std::to_string(i));
    ui::label(search, "Searching", "SEARCHING...", ui::kCentre, {0, -230}, {400, 60}, 38, ui::kMuted);
    auto& spin = search.addComponent<fh::Animator>();
    fh::AnimClip c;
    c.name = "Spin";
    c.length = 1;
    c.tracks.push_back(fh::AnimTrack{"Spinner", fh::AnimTrack::Property::LocalScale,
                                     {fh::AnimKey{0, {1, 1, 1}}, fh::AnimKey{0.5f, {0.94f, 0.94f, 1}},
                                      fh::AnimKey{1, {1, 1, 1}}}});
    spin.clips.push_back(c);
    spin.rule = [](fh::Animator&) { return std::string("Spin"); };
    rp.ImagesAnim = &spin;

    fh::Image& ring = ui::image(p3, "OpponentRing", ui::kStopColour, ui::kCentre, {500, 80}, {324, 324});
    ring.shape = fh::Image::Shape::Ellipse;
    fh::Image& ai = ui::image(p3, "aiImage", fh::Color::white(), ui::kCentre, {500, 80}, {300, 300});
    ai.gameObject().setActive(false);
    rp.aiImage = &ai;
    rp.NameText = &ui::label(p3, "NameText", "", ui::kCentre, {545, -150}, {330, 70}, 46);
    fh::Image& flag = ui::picture(p3, "OpponentFlag", "", ui::kCentre, {330, -150}, {66, 44});
    fh::Ref<fh::Text> opponent(rp.NameText.get());
    menu::flagFor(*m.look, flag, [opponent] { return opponentCountry(opponent.get() ? opponent->text : ""); });
    // The ring comes with the opponent's picture.
    fh::Ref<fh::Image> aiRef(&ai);
    fh::Ref<fh::GameObject> ringRef = ring.gameObject().ref();
    m.look->add(p3, [aiRef, ringRef] {
        if (auto* r = ringRef.get()) r->setActive(aiRef.get() && aiRef->gameObject().activeSelf());
    });

    // The pot: the stake in coins, shown once the opponent is found.
    fh::GameObject& pot = ui::rect(p3, "Pot", ui::kBottom, {0, ui::kBannerTop + 95}, {900, 150});
    ui::label(pot, "StakeLabel", "STAKE", ui::kCentre, {0, 45}, {300, 50}, 34, ui::kMuted);
    bet.CoinsBet = &ui::label(pot, "CoinsBet", "", ui::kCentre, {0, -20}, {300, 70}, 56, kGold);
    rp.CoinContainer1 = coinStack(pot, "CoinContainer1", -300);
    rp.CoinContainer2 = coinStack(pot, "CoinContainer2", 300);

    menu::button(p3, "inGameUiManager.Lobbymatch", "CANCEL", ui::kBottomRight, {-190, 80}, kSmall, m.menus,
                 &IG::Lobbymatch, kBackColour);
    m.randomPlayers = &rp;
}

// Confetti that falls over the screen while shown: paper pieces dropped from
// above the top edge, each at its own speed and sway, in screen space.
void screenConfetti(SceneLook& look, fh::GameObject& confetti) {
    constexpr int kPieces = 90;
    const fh::Color colours[] = {ui::kGold, {0.9f, 0.2f, 0.3f, 1}, {0.2f, 0.6f, 1, 1}, {0.3f, 0.9f, 0.4f, 1},
                                 {0.95f, 0.5f, 0.9f, 1}};
    struct Piece {
        fh::Ref<fh::UiRect> rect;
        float x, y, speed, sway, phase;
    };
    auto pieces = std::make_shared<std::vector<Piece>>();
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kPieces; ++i) {
        const bool wide = i % 2 == 0;
        fh::Image& img = ui::image(confetti, "Piece", colours[i % 5], ui::kTopLeft, {}, wide ? Vec2{22, 12} : Vec2{12, 22});
        img.raycastTarget = false;
        pieces->push_back({img.gameObject().getComponent<fh::UiRect>(), next() * 1920, -next() * 900 - 20,
                           260 + next() * 320, 20 + next() * 50, next() * 6.28f});
    }
    fh::Ref<fh::GameObject> ref = confetti.ref();
    auto was = std::make_shared<bool>(false);
    look.onTreeChange([ref, was] {
        if (const fh::GameObject* c = ref.get(); !c || !c->activeInHierarchy()) *was = false;
    });
    look.add(confetti, [pieces, was] {
        const float dt = fh::Time::deltaTime();
        const float t = float(fh::Time::time());
        if (!*was) {  // each burst starts above the screen
            for (Piece& p : *pieces) p.y = -std::fmod(p.phase * 150, 900.0f) - 20;
            *was = true;
        }
        for (Piece& p : *pieces) {
            p.y += p.speed * dt;
            if (auto* r = p.rect.get()) r->position = {p.x + std::sin(t * 3 + p.phase) * p.sway, -p.y};
        }
    });
}

void buildVersus(MenuParts& m) {
    fh::GameObject& p1 = m.panel(Panel::Versus);
    fh::GameObject& header = ui::rect(p1, "Header", ui::kTop, {0, -90}, {1920, 120});
    header.getComponent<fh::UiRect>()->stretchX = true;
    header.addComponent<fh::Image>().color = fh::Color{0.03f, 0.04f, 0.07f, 1};
    ui::label(header, "Title", "DUEL", ui::kCentre, {}, {600, 100}, 72, kGold);
    playerCard(m, p1, -520, m.names->TextDisplay2);
    ui::label(p1, "Vs", "VS", ui::kCentre, {0, 80}, {300, 200}, 170, fh::Color{1, 0.3f, 0.2f, 1});
    fh::Image& ai = sideCard(p1, "Opponent", 520, ui::kStopColour);
    auto& aa = ai.gameObject().addComponent<Ai_Avatar>();
    aa.PlayerPic = menu::kOpponentPictures;
    aa.PlayerImage = &ai;
    // The opponent's name and flag, as matching found them.
    fh::Text& name = ui::label(p1, "OpponentName", "", ui::kCentre, {550, -150}, {340, 70}, 46);
    fh::Image& flag = ui::picture(p1, "OpponentFlag", "", ui::kCentre, {350, -150}, {66, 44});
    fh::Ref<fh::Text> found(m.randomPlayers->NameText.get()), shown(&name);
    m.look->add(name.gameObject(), [found, shown] {
        if (found.get() && shown.get()) shown->text = found->text;
    });
    menu::flagFor(*m.look, flag, [found] { return opponentCountry(found.get() ? found->text : ""); });
    // The stake, in coins.
    fh::GameObject& pot = ui::rect(p1, "Pot", ui::kBottom, {0, ui::kBannerTop + 70}, {700, 110});
    ui::picture(pot, "CoinIcon", "coin", ui::kCentre, {-170, 0}, {80, 80});
    fh::Text& stake = ui::label(pot, "Stake", "", ui::kCentre, {60, 0}, {360, 90}, 64, kGold);
    fh::Ref<fh::Text> bet(m.panel(Panel::Bet).getComponent<Betscenario>()->CoinsBet.get()), stakeRef(&stake);
    m.look->add(stake.gameObject(), [bet, stakeRef] {
        if (bet.get() && stakeRef.get()) stakeRef->text = bet->text;
    });

    // The confetti falls over the whole screen.
    fh::GameObject& conf = ui::panel(p1, "confeti", fh::Color::clear());
    screenConfetti(*m.look, conf);
    conf.setActive(false);
    m.menus.confeti = conf.ref();
}

void buildDifficulty(MenuParts& m) {
    fh::GameObject& p17 = m.panel(Panel::Difficulty);
    menu::title(p17, "CHOOSE YOUR OPPONENT'S SKILL");
    // Above the duel's aim and fire controls, which show beneath this panel.
    menu::button(p17, "inGameUiManager.Easy", "EASY", ui::kCentre, {-460, 140}, {380, 140}, m.menus, &IG::Easy,
                 kGoColour);
    menu::button(p17, "inGameUiManager.Normal", "NORMAL", ui::kCentre, {0, 140}, {380, 140}, m.menus, &IG::Normal);
    menu::button(p17, "inGameUiManager.Hard", "HARD", ui::kCentre, {460, 140}, {380, 140}, m.menus, &IG::Hard,
                 fh::Color{0.8f, 0.22f, 0.2f, 1});
}

// SHARE, where the build can share the duel's replay (the web page copies a
// link that plays it), with a strip that says what came of it.
void shareButton(MenuParts& m, fh::GameObject& panel) {
    if (!fh::Share::offered()) return;
    fh::Button& b = ui::button(panel, "Share.replay", "SHARE", ui::kBottomRight, {-200, 330}, {300, 110});
    ui::onClick(b, "Share.replay", [] { fh::Share::request(); });
    menu::clickSound(b);
    auto say = menu::notice(*m.look, panel, ui::kTop, {0, -235}, {900, 90});
    // Taken while this SHARE is shown: the answer is the shown result screen's.
    m.look->add(b.gameObject(), [say] {
        switch (fh::Share::take()) {
            case fh::Share::Answer::None: break;
            case fh::Share::Answer::Copied: say("Link copied", ui::kTextColour); break;
            case fh::Share::Answer::Shown: say("Copy the link shown", ui::kTextColour); break;
            case fh::Share::Answer::TooLong: say("This duel is too long to share", ui::kTextColour); break;
        }
    });
}

void buildResults(MenuParts& m, Betscenario& bet) {
    IG& g = m.menus;
    fh::GameObject& p12 = m.panel(Panel::Win);
    menu::title(p12, "YOU WIN!");
    ui::label(p12, "Against", "You beat", ui::kCentre, {0, 200}, {600, 60}, 40);
    m.randomPlayers->WinNameText = &ui::label(p12, "WinNameText", "", ui::kCentre, {0, 130}, {700, 80}, 56);
    ui::label(p12, "StakeLabel", "Stake (paid back twice)", ui::kCentre, {0, 40}, {800, 60}, 40);
    bet.winlosecoins = &ui::label(p12, "winlosecoins", "", ui::kCentre, {0, -30}, {400, 80}, 60, kGold);
    menu::button(p12, "inGameUiManager.WinRematch", "BET AGAIN", ui::kBottom, {-420, 150}, {380, 110}, g,
                 &IG::WinRematch, kGoColour);
    menu::button(p12, "inGameUiManager.winlosepanelRematch", "NEW MATCH", ui::kBottom, {0, 150}, {380, 110}, g,
                 &IG::winlosepanelRematch, kGoColour);
    menu::button(p12, "inGameUiManager.winlosepanellobby", "LOBBY", ui::kBottom, {420, 150}, {380, 110}, g,
                 &IG::winlosepanellobby, kBackColour);

    fh::GameObject& p13 = m.panel(Panel::Lose);
    menu::title(p13, "YOU LOSE");
    ui::label(p13, "Against", "Beaten by", ui::kCentre, {0, 200}, {600, 60}, 40);
    m.randomPlayers->LoseNameText = &ui::label(p13, "LoseNameText", "", ui::kCentre, {0, 130}, {700, 80}, 56);
    ui::label(p13, "StakeLabel", "Stake lost", ui::kCentre, {0, 40}, {800, 60}, 40);
    bet.losecoins = &ui::label(p13, "losecoins", "", ui::kCentre, {0, -30}, {400, 80}, 60, kGold);
    menu::button(p13, "inGameUiManager.winlosepanelRematch", "NEW MATCH", ui::kBottom, {-220, 150}, {380, 110}, g,
                 &IG::winlosepanelRematch, kGoColour);
    menu::button(p13, "inGameUiManager.winlosepanellobby", "LOBBY", ui::kBottom, {220, 150}, {380, 110}, g,
                 &IG::winlosepanellobby, kBackColour);

    // The tie screen is left through its own controls: a new match reloads the
    // scene, the lobby control also closes the tie screen itself.
    fh::GameObject& p30 = m.panel(Panel::Tie);
    menu::title(p30, "IT'S A TIE");
    ui::label(p30, "Text", "Equal points: the stake is not returned.", ui::kCentre, {0, 60}, {1200, 80}, 44);
    menu::button(p30, "inGameUiManager.winlosepanelRematch", "NEW MATCH", ui::kBottom, {-220, 150}, {380, 110}, g,
                 &IG::winlosepanelRematch, kGoColour);
    fh::Button& lobby = menu::button(p30, "inGameUiManager.closeTie", "LOBBY", ui::kBottom, {220, 150}, {380, 110},
                                     g, &IG::closeTie, kBackColour);
    menu::bind(lobby, "inGameUiManager.winlosepanellobby", g, &IG::winlosepanellobby);

    for (Panel screen : {Panel::Win, Panel::Lose, Panel::Tie}) shareButton(m, m.panel(screen));
}

}  // namespace

void buildMenuSetup(MenuParts& m) {
    buildBetPanel(m);
    Betscenario& bet = *m.panel(Panel::Bet).getComponent<Betscenario>();
    buildMatching(m, bet);
    buildVersus(m);
    buildDifficulty(m);
    buildResults(m, bet);
}
