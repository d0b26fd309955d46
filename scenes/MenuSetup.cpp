// The match set-up screens of scene 1: the bet panel with its three doors, the
// matching panel with the opponent reveal, the versus screen and its confetti,
// the difficulty choice, and the win, loss and tie screens.
#include <string>

#include "economy/Ai_Avatar.h"
#include "economy/NameTransfer.h"
#include "economy/PlayerAvatar.h"
#include "flow/AudioManager.h"
#include "flow/OneShotMusic.h"
#include "frontend/Betscenario.h"
#include "frontend/RandomPlayers.h"
#include "frontend/inGameUiManager.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "scenes/MenuParts.h"
#include "scenes/Ui.h"

namespace {

using fh::Vec2;
using IG = inGameUiManager;

constexpr fh::Color kGoColour{0.20f, 0.66f, 0.30f, 1};
constexpr fh::Color kBackColour{0.35f, 0.38f, 0.45f, 1};
constexpr fh::Color kGold{1, 0.85f, 0.2f, 1};
const Vec2 kSmall{300, 100};

// A door leaf that folds away while its "OpeningN" parameter is set; the
// controller stays off until its door is chosen.
fh::Animator& doorAnimator(fh::GameObject& door, const std::string& param) {
    auto& a = door.addComponent<fh::Animator>();
    auto clip = [](const char* name, fh::Vec3 from, fh::Vec3 to) {
        fh::AnimClip c;
        c.name = name;
        c.length = 0.8f;
        c.loop = false;
        c.tracks.push_back(fh::AnimTrack{"Leaf", fh::AnimTrack::Property::LocalScale,
                                         {fh::AnimKey{0, from}, fh::AnimKey{0.8f, to}}});
        return c;
    };
    a.clips.push_back(clip("Closed", {1, 1, 1}, {1, 1, 1}));
    a.clips.push_back(clip("Open", {1, 1, 1}, {0.08f, 1, 1}));
    a.rule = [param](fh::Animator& an) { return std::string(an.getBool(param) ? "Open" : "Closed"); };
    a.enabled = false;
    return a;
}

void buildBetPanel(MenuParts& m) {
    fh::GameObject& p18 = m.panel(Panel::Bet);
    auto& bet = p18.addComponent<Betscenario>();
    menu::title(p18, "PICK A DOOR");
    ui::label(p18, "Hint", "The stake is taken when you play. Win and you get twice the stake.", ui::kTop,
              {0, -170}, {1500, 60}, 36);

    struct DoorLayout {
        const char* handler;
        void (Betscenario::*choose)();
        const char* caption;
        const char* param;
        float x;
        fh::Color glow;
    };
    const DoorLayout doors[] = {
        {"Betscenario.firstBet", &Betscenario::firstBet, "500", "Opening1", -520, {0.4f, 0.9f, 0.5f, 0.6f}},
        {"Betscenario.SecondBet", &Betscenario::SecondBet, "1000", "Opening2", 0, {0.4f, 0.6f, 1, 0.6f}},
        {"Betscenario.ThirdBet", &Betscenario::ThirdBet, "5000", "Opening3", 520, {1, 0.5f, 0.3f, 0.6f}},
    };
    fh::Animator* anims[3] = {};
    int i = 0;
    for (const DoorLayout& d : doors) {
        // The effect glows behind the door once it opens.
        fh::Image& glow = ui::image(p18, std::string("Effect") + d.caption, d.glow, ui::kCentre, {d.x, 20}, {380, 500});
        glow.gameObject().setActive(false);
        bet.particles.push_back(glow.gameObject().ref());

        // Choosing a door opens it at once: the stake is set, then the door tried.
        fh::Button& door = ui::button(p18, std::string("Door") + d.caption, "", ui::kCentre, {d.x, 20}, {340, 460},
                                      fh::Color{0.25f, 0.16f, 0.08f, 1});
        fh::GameObject& leaf = ui::rect(door.gameObject(), "Leaf", ui::kCentre, {}, {340, 460});
        leaf.addComponent<fh::Image>().color = fh::Color{0.55f, 0.37f, 0.20f, 1};
        ui::label(leaf, "Stake", d.caption, ui::kCentre, {0, 40}, {300, 120}, 84, kGold);
        ui::label(leaf, "Coins", "COINS", ui::kCentre, {0, -50}, {300, 60}, 36);
        menu::bind(door, d.handler, bet, d.choose);
        menu::bind(door, "Betscenario.onclick", bet, &Betscenario::onclick);
        menu::clickSound(door);
        anims[i] = &doorAnimator(door.gameObject(), d.param);
        bet.doorsRemianing.push_back(door.gameObject().ref());
        ++i;
    }
    bet.anim = anims[0];
    bet.anim2 = anims[1];
    bet.anim3 = anims[2];

    fh::GameObject& less = ui::rect(p18, "lessCoins", ui::kBottom, {0, 300}, {900, 80});
    less.addComponent<fh::Image>().color = fh::Color{0.6f, 0.1f, 0.1f, 0.9f};
    ui::label(less, "Text", "Not enough coins for this door!", ui::kCentre, {}, {880, 70}, 40);
    less.setActive(false);
    bet.lessCoins = less.ref();

    fh::Button& play = menu::button(p18, "Betscenario.Betplay", "BET & PLAY", ui::kBottom, {0, 150}, {460, 120}, bet,
                                    &Betscenario::Betplay, kGoColour);
    ui::onClick(play, "AudioManager.vibration", [] {
        if (auto* a = AudioManager::instance.get()) a->vibration();
    });
    // Bottom right: the duel's ammo counter sits bottom left, and it draws over
    // this panel while the canvas renders in camera space.
    bet.LOOBY = &menu::button(p18, "inGameUiManager.Lobbymatch", "LOBBY", ui::kBottomRight, {-200, 100}, kSmall,
                              m.menus, &IG::Lobbymatch, kBackColour);
    // Short of coins: the shop, in place of the bet panel.
    menu::button(p18, "inGameUiManager.plusCoins", "GET COINS", ui::kTopRight, {-200, -90}, kSmall, m.menus,
                 &IG::plusCoins);
    bet.canvas = m.menus.canvas;
    bet.oneshot = m.oneShot;
}

// The player's side of the matching and versus screens.
void playerCard(fh::GameObject& panel, float x, fh::Ref<fh::Text>& nameLabel) {
    fh::Image& avatar = ui::image(panel, "PlayerAvatar", fh::Color::white(), ui::kCentre, {x, 60}, {300, 300});
    auto& pa = avatar.gameObject().addComponent<PlayerAvatar>();
    pa.PlayerPic = menu::kPlayerPictures;
    pa.PlayerImage = &avatar;
    nameLabel = &ui::label(panel, "PlayerName", "", ui::kCentre, {x, -150}, {500, 80}, 48);
}

void buildMatching(MenuParts& m, Betscenario& bet) {
    fh::GameObject& p3 = m.panel(Panel::Matching);
    menu::title(p3, "FINDING AN OPPONENT");
    playerCard(p3, -500, m.names->TextDisplay3);
    ui::label(p3, "Vs", "VS", ui::kCentre, {0, 60}, {200, 140}, 110, kGold);

    auto& rp = p3.addComponent<RandomPlayers>();
    rp.MatchImages = menu::kOpponentPictures;
    rp.music = m.oneShot;

    // The search animation spins until the opponent is found.
    fh::GameObject& search = ui::rect(p3, "ImagesAnim", ui::kCentre, {500, 60}, {300, 300});
    fh::GameObject& spinner = ui::rect(search, "Spinner", ui::kCentre, {}, {220, 220});
    spinner.addComponent<fh::Image>().color = fh::Color{0.5f, 0.5f, 0.6f, 1};
    ui::label(search, "Searching", "SEARCHING...", ui::kCentre, {0, -210}, {500, 70}, 40);
    auto& spin = search.addComponent<fh::Animator>();
    fh::AnimClip c;
    c.name = "Spin";
    c.length = 1;
    c.tracks.push_back(fh::AnimTrack{"Spinner", fh::AnimTrack::Property::LocalEuler,
                                     {fh::AnimKey{0, {0, 0, 0}}, fh::AnimKey{1, {0, 0, -360}}}});
    spin.clips.push_back(c);
    spin.rule = [](fh::Animator&) { return std::string("Spin"); };
    rp.ImagesAnim = &spin;

    fh::Image& ai = ui::image(p3, "aiImage", fh::Color::white(), ui::kCentre, {500, 60}, {300, 300});
    ai.gameObject().setActive(false);
    rp.aiImage = &ai;
    rp.NameText = &ui::label(p3, "NameText", "", ui::kCentre, {500, -150}, {500, 80}, 48);

    // The pot: both stakes, shown once the opponent is found.
    fh::GameObject& pot = ui::rect(p3, "Pot", ui::kBottom, {0, 300}, {900, 120});
    ui::label(pot, "StakeLabel", "STAKE", ui::kCentre, {0, 40}, {300, 50}, 34);
    bet.CoinsBet = &ui::label(pot, "CoinsBet", "", ui::kCentre, {0, -20}, {300, 70}, 52, kGold);
    auto coinStack = [&](const char* name, float x) {
        fh::GameObject& stack = ui::rect(pot, name, ui::kCentre, {x, 0}, {120, 120});
        stack.addComponent<fh::Image>().color = kGold;
        ui::label(stack, "Coin", "$", ui::kCentre, {}, {120, 120}, 80, fh::Color{0.5f, 0.35f, 0, 1});
        stack.setActive(false);
        return stack.ref();
    };
    rp.CoinContainer1 = coinStack("CoinContainer1", -320);
    rp.CoinContainer2 = coinStack("CoinContainer2", 320);

    menu::button(p3, "inGameUiManager.Lobbymatch", "CANCEL", ui::kBottomRight, {-200, 100}, kSmall, m.menus,
                 &IG::Lobbymatch, kBackColour);
    m.randomPlayers = &rp;
}

void buildVersus(MenuParts& m) {
    fh::GameObject& p1 = m.panel(Panel::Versus);
    playerCard(p1, -520, m.names->TextDisplay2);
    ui::label(p1, "Vs", "VS", ui::kCentre, {0, 60}, {300, 200}, 170, fh::Color{1, 0.3f, 0.2f, 1});
    fh::Image& ai = ui::image(p1, "AiAvatar", fh::Color::white(), ui::kCentre, {520, 60}, {300, 300});
    auto& aa = ai.gameObject().addComponent<Ai_Avatar>();
    aa.PlayerPic = menu::kOpponentPictures;
    aa.PlayerImage = &ai;
    ui::label(p1, "Ready", "GET READY!", ui::kBottom, {0, 200}, {900, 100}, 64, kGold);

    // Confetti bursts in front of the menu camera.
    fh::GameObject& conf = fh::createObject("confeti", m.menuCamera);
    conf.transform().setLocalPosition({0, -0.6f, 3});
    auto& fx = conf.addComponent<fh::ParticleEffect>();
    fx.colors = {kGold, fh::Color{0.9f, 0.2f, 0.3f, 1}, fh::Color{0.2f, 0.6f, 1, 1}, fh::Color{0.3f, 0.9f, 0.4f, 1}};
    fx.count = 80;
    fx.speed = 4;
    fx.spreadDegrees = 35;
    fx.lifetime = 2;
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
                 &IG::winlosepanelRematch);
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
