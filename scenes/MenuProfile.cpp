// The profile and economy panels of scene 1: the profile with name entry and
// country picker (11), the rank list (5), the shop (16), and the daily coins
// with the missions (14).
#include <string>

#include "economy/AiPlayerdata.h"
#include "economy/CountryPicker.h"
#include "economy/NameTransfer.h"
#include "economy/PlayerAvatar.h"
#include "economy/PlayerData.h"
#include "economy/Shop.h"
#include "economy/missionHandler.h"
#include "economy/rewardTimer.h"
#include "economy/totalCoins.h"
#include "frontend/inGameUiManager.h"
#include "platform/GameObject.h"
#include "scenes/MenuParts.h"
#include "scenes/Ui.h"

namespace {

using fh::Vec2;
using IG = inGameUiManager;

constexpr fh::Color kGoColour{0.20f, 0.66f, 0.30f, 1};
constexpr fh::Color kBackColour{0.35f, 0.38f, 0.45f, 1};
constexpr fh::Color kGold{1, 0.85f, 0.2f, 1};
const Vec2 kSmall{300, 100};

// Seconds between two daily-coin claims in one visit of the menus.
constexpr float kRewardCountdown = 300;

void closeButton(MenuParts& m, fh::GameObject& panel, const char* handler, void (IG::*op)()) {
    menu::button(panel, handler, "CLOSE", ui::kBottomRight, {-220, 100}, kSmall, m.menus, op, kBackColour);
}

void buildProfile(MenuParts& m) {
    fh::GameObject& p11 = m.panel(Panel::Profile);
    menu::title(p11, "PROFILE");
    NameTransfer& names = *m.names;

    fh::Image& avatar = ui::image(p11, "PlayerAvatar", fh::Color::white(), ui::kCentre, {-560, 80}, {320, 320});
    auto& pa = avatar.gameObject().addComponent<PlayerAvatar>();
    pa.PlayerPic = {"avatar_0", "avatar_1"};
    pa.PlayerImage = &avatar;
    names.TextDisplay = &ui::label(p11, "TextDisplay", "", ui::kCentre, {-560, -130}, {500, 80}, 48);

    // Name entry: typing lights up the OK control, which stores the name.
    ui::label(p11, "NameLabel", "YOUR NAME", ui::kCentre, {200, 230}, {600, 60}, 36);
    fh::GameObject& entry = ui::rect(p11, "inputFeild", ui::kCentre, {80, 160}, {600, 90});
    entry.addComponent<fh::Image>().color = fh::Color{0.9f, 0.9f, 0.92f, 1};
    auto& box = entry.addComponent<fh::InputField>();
    box.placeholder = "Type your name";
    fh::Ref<NameTransfer> namesRef(&names);
    box.onValueChanged.add("NameTransfer.showbutton", [namesRef](std::string) {
        if (auto* n = namesRef.get()) n->showbutton();
    });
    names.inputFeild = &box;
    names.ok = &menu::button(p11, "NameTransfer.StoreName", "OK", ui::kCentre, {500, 160}, {160, 90}, names,
                             &NameTransfer::StoreName, kGoColour);

    // Country picker: the arrows step through the list, SET stores the shown one.
    ui::label(p11, "CountryLabel", "YOUR COUNTRY", ui::kCentre, {200, 30}, {600, 60}, 36);
    auto& picker = p11.addComponent<CountryPicker>();
    picker.countries = {"Australia", "Brazil", "Canada", "France", "Germany", "India", "Italy",
                        "Japan",     "Kenya",  "Mexico", "Nigeria", "Pakistan", "Spain", "United Kingdom",
                        "United States"};
    fh::Text& shown = ui::label(p11, "CountryName", picker.countries.front(), ui::kCentre, {80, -40}, {440, 80}, 44);
    picker.CountryName = &shown;
    names.CountryName = &shown;
    menu::button(p11, "CountryPicker.Previous", "<", ui::kCentre, {-200, -40}, {90, 90}, picker,
                 &CountryPicker::Previous);
    menu::button(p11, "CountryPicker.Next", ">", ui::kCentre, {360, -40}, {90, 90}, picker, &CountryPicker::Next);
    menu::button(p11, "NameTransfer.StoreCountry", "SET", ui::kCentre, {500, -40}, {160, 90}, names,
                 &NameTransfer::StoreCountry, kGoColour);
    ui::label(p11, "CountryShownLabel", "Playing for", ui::kCentre, {80, -150}, {440, 50}, 32);
    names.DisplayCountry = &ui::label(p11, "DisplayCountry", "", ui::kCentre, {80, -210}, {600, 70}, 44, kGold);

    // The profile hid the main menu: its close control brings the lobby back too.
    fh::Button& close = menu::button(p11, "inGameUiManager.closeProfile", "CLOSE", ui::kBottomRight, {-220, 100},
                                     kSmall, m.menus, &IG::closeProfile, kBackColour);
    menu::bind(close, "inGameUiManager.Lobby", m.menus, &IG::Lobby);
}

void buildRankList(MenuParts& m) {
    fh::GameObject& p5 = m.panel(Panel::RankList);
    menu::title(p5, "RANKS");
    auto& data = p5.addComponent<PlayerData>();
    const char* names[] = {"Rustam", "Mei", "Okonkwo", "Ingrid", "Tariq", "Lucia", "Dmitri", "Aiyana", "Bram", "Noor"};
    for (int32_t i = 0; i < 10; ++i) data.mydata.push_back({names[i], i, 98000 - 9000 * i});

    // Made-up rows, each drawing its own entry; the player's own row last.
    float y = 260;
    for (int row = 0; row < 5; ++row) {
        fh::GameObject& r = ui::rect(p5, "Row" + std::to_string(row), ui::kCentre, {0, y}, {1200, 90});
        r.addComponent<fh::Image>().color = fh::Color{0.12f, 0.16f, 0.22f, 0.9f};
        auto& ai = r.addComponent<AiPlayerdata>();
        ai.rankNum = &ui::label(r, "rankNum", std::to_string(row + 1), ui::kLeft, {80, 0}, {120, 80}, 44, kGold);
        ai.playerName = &ui::label(r, "playerName", "Newcomer", ui::kCentre, {-100, 0}, {600, 80}, 44);
        ai.score = &ui::label(r, "score", "0", ui::kRight, {-150, 0}, {260, 80}, 44);
        ai.playerData = &data;
        y -= 110;
    }
    fh::GameObject& me = ui::rect(p5, "YourRow", ui::kCentre, {0, y - 30}, {1200, 90});
    me.addComponent<fh::Image>().color = fh::Color{0.2f, 0.35f, 0.2f, 0.9f};
    ui::label(me, "rankNum", "YOU", ui::kLeft, {80, 0}, {120, 80}, 40, kGold);
    m.names->TextDisplay4 = &ui::label(me, "playerName", "", ui::kCentre, {-100, 0}, {600, 80}, 44);
    closeButton(m, p5, "inGameUiManager.closeRank", &IG::closeRank);
}

void buildShop(MenuParts& m) {
    fh::GameObject& p16 = m.panel(Panel::Shop);
    menu::title(p16, "SHOP");
    auto& shop = p16.addComponent<Shop>();
    shop.coins = m.coins;
    ui::label(p16, "CoinsLabel", "COINS", ui::kTop, {-300, -190}, {240, 60}, 36, kGold);
    m.coins->ShopCoinCounter = &ui::label(p16, "ShopCoinCounter", "0", ui::kTop, {-300, -250}, {300, 70}, 52);
    ui::label(p16, "GemsLabel", "GEMS", ui::kTop, {300, -190}, {240, 60}, 36, fh::Color{0.5f, 0.85f, 1, 1});
    m.coins->ShopgemsCounter = &ui::label(p16, "ShopgemsCounter", "0", ui::kTop, {300, -250}, {300, 70}, 52);
    const struct {
        const char* handler;
        const char* caption;
        void (Shop::*op)();
        float x;
    } offers[] = {
        {"Shop.buycoin1", "10 GEMS\n500 COINS", &Shop::buycoin1, -520},
        {"Shop.buycoin2", "20 GEMS\n1500 COINS", &Shop::buycoin2, 0},
        {"Shop.buycoin3", "30 GEMS\n5000 COINS", &Shop::buycoin3, 520},
    };
    for (auto& o : offers)
        menu::button(p16, o.handler, o.caption, ui::kCentre, {o.x, -40}, {420, 240}, shop, o.op,
                     fh::Color{0.25f, 0.45f, 0.75f, 1});
    closeButton(m, p16, "inGameUiManager.closeShop", &IG::closeShop);
}

// One mission row: progress label, claim control and claimed marker.
struct MissionRow {
    fh::Text* progress;
    fh::GameObject* claim;
    fh::GameObject* claimed;
};

MissionRow missionRow(fh::GameObject& parent, const std::string& name, const std::string& caption, float y) {
    fh::GameObject& r = ui::rect(parent, name, ui::kCentre, {0, y}, {800, 100});
    r.addComponent<fh::Image>().color = fh::Color{0.12f, 0.16f, 0.22f, 0.9f};
    ui::label(r, "Caption", caption, ui::kLeft, {230, 0}, {440, 80}, 36);
    MissionRow row{};
    row.progress = &ui::label(r, name + "Text", "0", ui::kCentre, {110, 0}, {140, 80}, 40, kGold);
    fh::Button& claim = ui::button(r, name + "Claim", "CLAIM", ui::kRight, {-110, 0}, {180, 80}, kGoColour);
    row.claim = &claim.gameObject();
    fh::Button& claimed = ui::button(r, name + "Claimed", "CLAIMED", ui::kRight, {-110, 0}, {180, 80}, kBackColour);
    claimed.gameObject().setActive(false);
    row.claimed = &claimed.gameObject();
    return row;
}

void buildDailyAndMissions(MenuParts& m) {
    fh::GameObject& p14 = m.panel(Panel::DailyCoins);
    menu::title(p14, "DAILY COINS & MISSIONS");

    // The countdown runs from the scene's start, so it lives on the controller.
    auto& reward = m.controller->addComponent<rewardTimer>();
    reward.startTime = kRewardCountdown;
    fh::GameObject& daily = ui::rect(p14, "Daily", ui::kCentre, {-500, 0}, {700, 600});
    daily.addComponent<fh::Image>().color = fh::Color{0.10f, 0.13f, 0.18f, 0.95f};
    ui::label(daily, "Caption", "500 FREE COINS", ui::kTop, {0, -70}, {600, 80}, 48, kGold);
    ui::label(daily, "NextLabel", "Next reward in", ui::kCentre, {0, 110}, {600, 60}, 36);
    reward.timerText1 = &ui::label(daily, "timerText1", "", ui::kCentre, {0, 40}, {600, 80}, 52);
    reward.Claimreward = &menu::button(daily, "rewardTimer.Claimedreward", "CLAIM", ui::kCentre, {0, -90}, {300, 110},
                                       reward, &rewardTimer::Claimedreward, kGoColour);
    reward.Reward = &ui::label(daily, "Reward", "", ui::kBottom, {0, 70}, {600, 70}, 44);

    // The main menu shows the countdown too, and a badge once a reward is ready.
    fh::GameObject& p0 = m.panel(Panel::MainMenu);
    reward.timerText2 = &ui::label(p0, "timerText2", "", ui::kLeft, {220, -330}, {360, 50}, 30);
    fh::GameObject& badge = ui::rect(p0, "TimerPannel", ui::kLeft, {445, -60}, {70, 70});  // beside DAILY
    badge.addComponent<fh::Image>().color = fh::Color{0.9f, 0.15f, 0.15f, 1};
    ui::label(badge, "Mark", "!", ui::kCentre, {}, {70, 70}, 54);
    badge.setActive(false);
    reward.TimerPannel = badge.ref();

    fh::GameObject& missions = ui::rect(p14, "Missions", ui::kCentre, {400, 0}, {900, 600});
    missions.addComponent<fh::Image>().color = fh::Color{0.10f, 0.13f, 0.18f, 0.95f};
    ui::label(missions, "Caption", "MISSIONS (500 GOLD EACH)", ui::kTop, {0, -70}, {850, 80}, 44, kGold);
    auto& mh = missions.addComponent<missionHandler>();
    MissionRow melons = missionRow(missions, "pluspoints", "Break 4 watermelons", 120);
    MissionRow matches = missionRow(missions, "Play5Matches", "Play 5 matches", 0);
    MissionRow sixty = missionRow(missions, "Sixtymin", "Play for 60 minutes", -120);
    sixty.claim->getComponent<fh::Button>()->interactable = false;
    mh.pluspointsText = melons.progress;
    mh.pluspointsClaim = melons.claim->ref();
    mh.pluspointsClaimed = melons.claimed->ref();
    menu::bind(*melons.claim->getComponent<fh::Button>(), "missionHandler.ClaimedWaterMelonAchivement", mh,
               &missionHandler::ClaimedWaterMelonAchivement);
    mh.Play5MatchesText = matches.progress;
    mh.Play5MatchesClaim = matches.claim->ref();
    mh.Play5MatchesClaimed = matches.claimed->ref();
    menu::bind(*matches.claim->getComponent<fh::Button>(), "missionHandler.Claimed5MatchsAchivement", mh,
               &missionHandler::Claimed5MatchsAchivement);

    closeButton(m, p14, "inGameUiManager.closeDailycoins", &IG::closeDailycoins);
}

}  // namespace

void buildMenuProfile(MenuParts& m) {
    buildProfile(m);
    buildRankList(m);
    buildShop(m);
    buildDailyAndMissions(m);
}
