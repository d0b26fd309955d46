// The profile and economy panels of scene 1: the profile with name entry and
// country picker (11), the rank list (5), the shop (16), and the daily coins
// with the missions (14).
#include <charconv>
#include <iterator>
#include <memory>
#include <string>

#include "economy/AiPlayerdata.h"
#include "economy/CountryPicker.h"
#include "economy/NameTransfer.h"
#include "economy/PlayerAvatar.h"
#include "economy/PlayerData.h"
#include "economy/Prices.h"
#include "economy/Shop.h"
#include "economy/StoredKeys.h"
#include "economy/Wallet.h"
#include "economy/missionHandler.h"
#include "economy/rewardTimer.h"
#include "economy/totalCoins.h"
#include "frontend/SceneLook.h"
#include "frontend/Ui.h"
#include "frontend/inGameUiManager.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "scenes/MenuParts.h"

namespace {

using fh::Vec2;
using IG = inGameUiManager;

using ui::kBackColour;
using ui::kGold;
using ui::kGoColour;
const Vec2 kSmall{300, 100};

// Seconds between two daily-coin claims in one visit of the menus.
constexpr float kRewardCountdown = 300;

// Shared by the rank list, the shop and the daily panel, whose close control needs one call on the
// menu manager. The profile makes its own because it attaches a second call to the same button.
void closeButton(MenuParts& m, fh::GameObject& panel, const char* handler, void (IG::*op)()) {
    menu::button(panel, handler, "CLOSE", ui::kBottomRight, {-190, 80}, kSmall, m.menus, op, kBackColour);
}

void buildProfile(MenuParts& m) {
    fh::GameObject& p11 = m.panel(Panel::Profile);
    menu::title(p11, "PROFILE");
    NameTransfer& names = *m.names;

    // Two cards within 4:3: the player as others see them, and what they can change.
    ui::card(p11, "AvatarCard", ui::kCentre, {-480, 0}, {400, 540});
    ui::card(p11, "EntryCard", ui::kCentre, {210, 0}, {940, 540});
    ui::image(p11, "AvatarRing", ui::kGold, ui::kCentre, {-480, 90}, {316, 316}).shape = fh::Image::Shape::Ellipse;
    menu::playerAvatar(p11, "PlayerAvatar", ui::kCentre, {-480, 90}, {300, 300});
    names.TextDisplay = &ui::display(p11, "TextDisplay", "", ui::kCentre, {-480, -125}, {380, 64}, ui::kTypeControl);

    // Name entry: typing lights up the OK control, which stores the name.
    ui::label(p11, "NameLabel", "YOUR NAME", ui::kCentre, {110, 225}, {560, 56}, ui::kTypeBody, ui::kMuted);
    fh::GameObject& entry = ui::rect(p11, "inputFeild", ui::kCentre, {110, 140}, {560, 114});
    entry.addComponent<fh::Image>().color = fh::Color{0.9f, 0.9f, 0.92f, 1};
    auto& box = entry.addComponent<fh::InputField>();
    box.placeholder = "Type your name";
    box.characterLimit = NameTransfer::kNameLimit;
    fh::Ref<NameTransfer> namesRef(&names);
    box.onValueChanged.add("NameTransfer.showbutton", [namesRef](std::string) {
        if (auto* n = namesRef.get()) n->showbutton();
    });
    names.inputFeild = &box;
    names.ok = &menu::button(p11, "NameTransfer.StoreName", "OK", ui::kCentre, {500, 140}, {160, 114}, names,
                             &NameTransfer::StoreName, kGoColour);

    // Country picker: the arrows step through the list, SET stores the shown one.
    ui::label(p11, "CountryLabel", "YOUR COUNTRY", ui::kCentre, {110, 30}, {560, 56}, ui::kTypeBody, ui::kMuted);
    auto& picker = p11.addComponent<CountryPicker>();
    picker.countries = {"Australia", "Brazil", "Canada", "France", "Germany", "India", "Italy",
                        "Japan",     "Kenya",  "Mexico", "Nigeria", "Pakistan", "Spain", "United Kingdom",
                        "United States"};
    fh::Text& shown = ui::label(p11, "CountryName", picker.countries.front(), ui::kCentre, {95, -55}, {340, 100});
    picker.CountryName = &shown;
    names.CountryName = &shown;
    menu::button(p11, "CountryPicker.Previous", "<", ui::kCentre, {-150, -55}, {114, 114}, picker,
                 &CountryPicker::Previous);
    menu::button(p11, "CountryPicker.Next", ">", ui::kCentre, {335, -55}, {114, 114}, picker, &CountryPicker::Next);
    menu::button(p11, "NameTransfer.StoreCountry", "SET", ui::kCentre, {500, -55}, {160, 114}, names,
                 &NameTransfer::StoreCountry, kGoColour);
    ui::label(p11, "CountryShownLabel", "Playing for", ui::kCentre, {110, -160}, {560, 52}, ui::kTypeBody,
              ui::kMuted);
    names.DisplayCountry = &ui::label(p11, "DisplayCountry", "", ui::kCentre, {150, -222}, {440, 60}, ui::kTypeBody,
                                      kGold);
    // Flags beside the picker's country and the stored one.
    fh::Ref<fh::Text> stored(names.DisplayCountry.get());
    auto country = [stored] { return stored.get() ? stored->text : std::string(); };
    menu::flagFor(*m.look, ui::picture(p11, "StoredFlag", "", ui::kCentre, {-120, -222}, {72, 48}), country);
    menu::flagFor(*m.look, ui::picture(p11, "Flag", "", ui::kCentre, {-480, -200}, {72, 48}), country);
    // Opened, the profile shows what is stored: the picker on the stored
    // country, the name box holding the stored name.
    {
        fh::Ref<CountryPicker> pickerRef(&picker);
        fh::Ref<fh::InputField> boxRef(&box);
        fh::Ref<fh::GameObject> panel = p11.ref();
        m.look->onTreeChange([pickerRef, boxRef, panel, shownBefore = false]() mutable {
            const bool now = panel.get() && panel->activeInHierarchy();
            const bool opened = now && !shownBefore;
            shownBefore = now;
            if (!opened) return;
            if (CountryPicker* p = pickerRef.get()) {
                const std::string want = fh::Prefs::getString(keys::CountryName);
                for (size_t i = 0; i < p->countries.size(); ++i)
                    if (p->countries[i] == want) {
                        p->index = int32_t(i);
                        if (auto* t = p->CountryName.get()) t->text = want;
                    }
            }
            if (fh::InputField* b = boxRef.get(); b && b->text.empty() && !b->focused)
                b->text = fh::Prefs::getString(keys::PlayerName);
        });
    }

    // The profile hid the main menu: its close control brings the lobby back too.
    fh::Button& close = menu::button(p11, "inGameUiManager.closeProfile", "CLOSE", ui::kBottomRight, {-190, 80},
                                     kSmall, m.menus, &IG::closeProfile, kBackColour);
    menu::bind(close, "inGameUiManager.Lobby", m.menus, &IG::Lobby);
}

// The made-up leaderboard. Every row draws its entry as the rows always do,
// but each row's list holds one player only, at the list index of the rank
// it stands for: whatever the draw, row N shows the N-th best player with
// rank N, and the rows stand in rank order. The panel's own list is the
// whole board.
struct Ranked {
    const char* name;
    const char* country;
    int32_t score;
};
// Keep this sorted by falling score: nothing sorts it later, and the position alone gives the rank
// (index 0 is rank 1). The loops below that fill the lists count to a fixed 10, the number of
// entries here, so adding or removing a player means changing them too.
constexpr Ranked kBoard[] = {
    {"Rustam", "India", 98400},   {"Mei", "Japan", 91250},      {"Okonkwo", "Nigeria", 86700},
    {"Ingrid", "Germany", 80150}, {"Tariq", "Pakistan", 74900}, {"Lucia", "Italy", 69300},
    {"Dmitri", "Canada", 61800},  {"Aiyana", "Mexico", 55200},  {"Bram", "Australia", 48650},
    {"Noor", "France", 42100},
};
// Only the first six players get a row; the other four are just in the panel's own list. The way
// each row's list is filled sets a limit of nine, because rank 10 would need index 10 in a list
// that ends at 9.
constexpr int kShownRows = 6;

void buildRankList(MenuParts& m) {
    fh::GameObject& p5 = m.panel(Panel::RankList);
    menu::title(p5, "RANKS");
    auto& board = p5.addComponent<PlayerData>();
    // The entry's fields are name, rank and score, with the rank counted from 1.
    for (int32_t i = 0; i < 10; ++i) board.mydata.push_back({kBoard[i].name, i + 1, kBoard[i].score});

    ui::label(p5, "RankHead", "RANK", ui::kTop, {-510, -175}, {140, 40}, 28, ui::kMuted);
    ui::label(p5, "PlayerHead", "PLAYER", ui::kTop, {-150, -175}, {300, 40}, 28, ui::kMuted);
    ui::label(p5, "ScoreHead", "POINTS", ui::kTop, {440, -175}, {260, 40}, 28, ui::kMuted);
    const fh::Color medals[] = {ui::kGold, {0.78f, 0.80f, 0.84f, 1}, {0.80f, 0.52f, 0.28f, 1}};
    // Rows go down in steps of 86, a card of 78 plus a gap of 8: row 0 is at -235 and row 5 at
    // -665. The loop leaves y at -751, and the player's own row goes 16 lower, at -767, so a wider
    // gap sets it apart.
    float y = -235;
    for (int row = 0; row < kShownRows; ++row) {
        const Ranked& who = kBoard[row];
        const int32_t rank = row + 1;
        fh::GameObject& r = ui::card(p5, "Row" + std::to_string(row), ui::kTop, {0, y}, {1240, 78});
        auto& list = r.addComponent<PlayerData>();
        // All ten entries carry the same name and score, so the draw cannot change who is shown.
        // Only the entry at the index equal to the rank holds that rank, the others hold -1: in
        // row 0 index 1 holds 1, in row 5 index 6 holds 6.
        for (int32_t i = 0; i < 10; ++i) list.mydata.push_back({who.name, i == rank ? rank : -1, who.score});
        // The test also keeps the index inside the three medal colours. The same test gives the
        // number on a medal a dark colour, while the other ranks are written in white.
        if (row < 3) ui::image(r, "Medal", medals[row], ui::kLeft, {80, 0}, {62, 62}).shape = fh::Image::Shape::Ellipse;
        auto& ai = r.addComponent<AiPlayerdata>();
        ai.rankNum = &ui::label(r, "rankNum", std::to_string(rank), ui::kLeft, {80, 0}, {110, 66}, 40,
                                row < 3 ? fh::Color{0.12f, 0.10f, 0.05f, 1} : fh::Color::white());
        // Picture names are put together from the board's text, such as "avatar_Mei" and
        // "flag_Japan". A changed name or country therefore needs a picture under the matching
        // name.
        ui::picture(r, "Avatar", std::string("avatar_") + who.name, ui::kLeft, {190, 0}, {64, 64});
        ui::picture(r, "Flag", std::string("flag_") + who.country, ui::kLeft, {265, 0}, {54, 36});
        fh::Text& name = ui::label(r, "playerName", who.name, ui::kLeft, {480, 0}, {360, 66}, 40);
        name.align = fh::Text::Align::Left;
        ai.playerName = &name;
        fh::Text& score = ui::label(r, "score", std::to_string(who.score), ui::kRight, {-150, 0}, {240, 66}, 40,
                                    ui::kGold);
        score.align = fh::Text::Align::Right;
        ai.score = &score;
        ai.playerData = &list;
        y -= 86;
    }
    // The player's own row: the name, set by the profile.
    fh::GameObject& me = ui::card(p5, "YourRow", ui::kTop, {0, y - 16}, {1240, 78}, fh::Color{0.14f, 0.30f, 0.20f, 1});
    ui::label(me, "rankNum", "YOU", ui::kLeft, {80, 0}, {110, 66}, 34, ui::kGold);
    menu::playerAvatar(me, "Avatar", ui::kLeft, {190, 0}, {64, 64});
    fh::Text& mine = ui::label(me, "playerName", "", ui::kLeft, {480, 0}, {360, 66}, 40);
    mine.align = fh::Text::Align::Left;
    // Built empty and handed to the name component, which is how the stored name reaches this row.
    // The row stands outside the ranking, so it has "YOU" in place of a number and no score.
    m.names->TextDisplay4 = &mine;
    closeButton(m, p5, "inGameUiManager.closeRank", &IG::closeRank);
}

// The shop: three exchanges of gems for coins, each a card of two lines (the
// gems it takes, the coins it gives), greyed while the gems do not cover it.
// Every press says what happened: what it bought, or why it bought nothing.
void buildShop(MenuParts& m) {
    fh::GameObject& p16 = m.panel(Panel::Shop);
    SceneLook& look = *m.look;
    menu::title(p16, "SHOP");
    auto& shop = p16.addComponent<Shop>();
    shop.coins = m.coins;
    ui::label(p16, "Subtitle", "Trade gems for coins", ui::kTop, {0, -150}, {800, 52}, ui::kTypeBody, ui::kMuted);

    fh::GameObject& wallet = ui::card(p16, "Wallet", ui::kTop, {0, -235}, {700, 90});
    ui::picture(wallet, "CoinIcon", "coin", ui::kCentre, {-270, 0}, {60, 60});
    m.coins->ShopCoinCounter =
        &ui::display(wallet, "ShopCoinCounter", "0", ui::kCentre, {-130, 0}, {200, 70}, ui::kTypeControl);
    ui::picture(wallet, "GemIcon", "gem", ui::kCentre, {90, 0}, {60, 60});
    m.coins->ShopgemsCounter =
        &ui::display(wallet, "ShopgemsCounter", "0", ui::kCentre, {210, 0}, {160, 70}, ui::kTypeControl);

    // Over the wallet row for its few seconds, clear of every control.
    auto say = menu::notice(look, p16, ui::kTop, {0, -235}, {900, 90});
    // One card per exchange of the price table, left to right.
    const struct {
        const char* handler;
        void (Shop::*op)();
        float x;
        const char* tag;
    } cards[] = {
        {"Shop.buycoin1", &Shop::buycoin1, -460, ""},
        {"Shop.buycoin2", &Shop::buycoin2, 0, "POPULAR"},
        {"Shop.buycoin3", &Shop::buycoin3, 460, "BEST VALUE"},
    };
    static_assert(std::size(cards) == prices::kExchangeCount);
    for (size_t i = 0; i < prices::kExchangeCount; ++i) {
        const auto& o = cards[i];
        const prices::Exchange& price = prices::kExchanges[i];
        fh::Button& b = ui::button(p16, o.handler, "", ui::kCentre, {o.x, 20}, {400, 300}, ui::kSecondary);
        b.oncePerFrame = true;
        fh::GameObject& card = b.gameObject();
        ui::picture(card, "GemIcon", "gem", ui::kCentre, {-135, 20}, {64, 64});
        ui::label(card, "Price", std::to_string(price.gems) + " GEMS", ui::kCentre, {35, 20}, {260, 60});
        ui::image(card, "Line", fh::Color{1, 1, 1, 0.25f}, ui::kCentre, {0, -28}, {340, 3});
        ui::picture(card, "CoinIcon", "coin", ui::kCentre, {-150, -80}, {64, 64});
        ui::label(card, "Coins", std::to_string(price.coins) + " COINS", ui::kCentre, {35, -80}, {300, 60},
                  ui::kTypeControl, ui::kGold);
        // The ribbon: a gold band along the card's top, dark ink on it.
        if (*o.tag) {
            fh::GameObject& tag = ui::rect(card, "Tag", ui::kTop, {0, -50}, {340, 60});
            tag.addComponent<fh::Image>().color = ui::kBuyColour;
            ui::label(tag, "Text", o.tag, ui::kCentre, {}, {330, 60}, ui::kTypeControl, ui::kInk);
        }
        // The gems before the press, to tell afterwards what the press did.
        auto before = std::make_shared<int32_t>(0);
        ui::onClick(b, "Shop.before", [before] { *before = Wallet::gems(); });
        menu::bind(b, o.handler, shop, o.op);
        menu::clickSound(b);
        const int32_t gems = price.gems, coins = price.coins;
        ui::onClick(b, "Shop.after", [before, say, gems, coins] {
            if (Wallet::gems() < *before)
                say("+" + std::to_string(coins) + " coins for " + std::to_string(gems) + " gems", ui::kGold);
            else
                say("Not enough gems: this takes " + std::to_string(gems), fh::Color{1, 0.55f, 0.5f, 1});
        });
        // Grey while the gems do not cover it (its words as readable as ever);
        // a press still says why.
        fh::Ref<fh::Image> img(card.getComponent<fh::Image>());
        look.add(card, [img, gems, seen = ~uint64_t(0), diamonds = int32_t(0)]() mutable {
            if (const uint64_t changes = fh::Prefs::changes(); changes != seen) {
                seen = changes;
                diamonds = Wallet::gems();
            }
            const bool affordable = diamonds >= gems;
            if (auto* i = img.get()) i->color = affordable ? ui::kSecondary : ui::kDisabled;
        });
    }
    closeButton(m, p16, "inGameUiManager.closeShop", &IG::closeShop);
}

// One mission row: what it counts with its target, the progress label, the
// claim control and the claimed marker.
struct MissionRow {
    // Plain pointers for wiring during the build only. What has to last is taken from them as a
    // reference, for example through ref().
    fh::Text* progress;
    fh::GameObject* claim;
    fh::GameObject* claimed;
};

MissionRow missionRow(fh::GameObject& parent, const std::string& name, const std::string& caption, int target,
                      float y) {
    fh::GameObject& r = ui::card(parent, name, ui::kTop, {0, y}, {780, 134});
    fh::Text& what = ui::label(r, "Caption", caption, ui::kLeft, {200, 0}, {370, 120});
    what.align = fh::Text::Align::Left;
    MissionRow row{};
    fh::Text& count = ui::display(r, name + "Text", "0", ui::kCentre, {40, 0}, {80, 70}, ui::kTypeControl, ui::kGold);
    count.align = fh::Text::Align::Right;
    row.progress = &count;
    ui::display(r, "Target", " / " + std::to_string(target), ui::kCentre, {135, 0}, {110, 70}, ui::kTypeControl,
                ui::kGold)
        .align = fh::Text::Align::Left;
    fh::Button& claim = ui::button(r, name + "Claim", "CLAIM", ui::kRight, {-105, 0}, {190, 114}, kGoColour);
    row.claim = &claim.gameObject();
    fh::Button& claimed =
        ui::button(r, name + "Claimed", "CLAIMED", ui::kRight, {-105, 0}, {190, 114}, kBackColour);
    claimed.gameObject().setActive(false);
    row.claimed = &claimed.gameObject();
    return row;
}

void buildDailyAndMissions(MenuParts& m) {
    fh::GameObject& p14 = m.panel(Panel::DailyCoins);
    SceneLook& look = *m.look;
    menu::title(p14, "FREE COINS & MISSIONS");

    // The countdown runs from the scene's start, so it lives on the controller.
    auto& reward = m.controller->addComponent<rewardTimer>();
    reward.startTime = kRewardCountdown;
    // Two cards side by side within 4:3.
    fh::GameObject& daily = ui::card(p14, "Daily", ui::kCentre, {-430, -5}, {540, 620});
    ui::display(daily, "Caption", "FREE COINS", ui::kTop, {0, -50}, {500, 70}, ui::kTypeControl, ui::kGold);
    ui::picture(daily, "CoinIcon", "coin", ui::kTop, {-110, -150}, {100, 100});
    ui::display(daily, "Amount", "+" + std::to_string(prices::kDailyReward), ui::kTop, {70, -150}, {240, 100}, ui::kTypeHeading, ui::kGold);
    fh::Text& next = ui::label(daily, "NextLabel", "Next coins in", ui::kCentre, {0, 40}, {500, 56}, ui::kTypeBody,
                               ui::kMuted);
    reward.timerText1 = &ui::display(daily, "timerText1", "", ui::kCentre, {0, -20}, {500, 64}, ui::kTypeControl);
    fh::Text& ready = ui::label(daily, "Ready", "READY TO CLAIM!", ui::kCentre, {0, 10}, {500, 60}, ui::kTypeControl,
                                fh::Color{0.45f, 0.85f, 0.5f, 1});
    fh::Button& claim = menu::button(daily, "rewardTimer.Claimedreward", "CLAIM " + std::to_string(prices::kDailyReward), ui::kBottom, {0, 190},
                                     {320, 114}, reward, &rewardTimer::Claimedreward, kGoColour);
    claim.oncePerFrame = true;
    reward.Claimreward = &claim;
    menu::greyWhenOff(look, claim, kGoColour);
    // After a claim: what it paid, and under it the balance it left.
    fh::GameObject& paid = ui::rect(daily, "Paid", ui::kBottom, {0, 70}, {520, 110});
    ui::label(paid, "Text", "Paid " + std::to_string(prices::kDailyReward) + " coins, balance", ui::kCentre, {0, 27}, {510, 54});
    reward.Reward = &ui::display(paid, "Reward", "", ui::kCentre, {0, -27}, {300, 54}, ui::kTypeControl, ui::kGold);
    paid.setActive(false);
    {
        fh::Ref<fh::Button> c(&claim);
        fh::Ref<fh::Text> nextRef(&next), timerRef(reward.timerText1.get()), readyRef(&ready), rewardText(reward.Reward.get());
        fh::Ref<fh::GameObject> paidRef = paid.ref();
        look.add(daily, [c, nextRef, timerRef, readyRef, rewardText, paidRef] {
            const bool on = c.get() && c->interactable;
            if (auto* t = nextRef.get()) t->gameObject().setActive(!on);
            if (auto* t = timerRef.get()) t->gameObject().setActive(!on);
            if (auto* t = readyRef.get()) t->gameObject().setActive(on);
            if (auto* p = paidRef.get()) p->setActive(rewardText.get() && !rewardText->text.empty());
        });
    }

    // The main menu shows the countdown too, and a badge once a reward is ready.
    fh::GameObject& p0 = m.panel(Panel::MainMenu);
    fh::GameObject& chip = ui::rect(p0, "DailyChip", ui::kLeft, {215, -330}, {370, 60});
    ui::picture(chip, "CoinIcon", "coin", ui::kLeft, {24, 0}, {48, 48});
    fh::Text& in = ui::label(chip, "Label", "Coins in", ui::kLeft, {150, 0}, {180, 52}, ui::kTypeBody, ui::kMuted);
    in.align = fh::Text::Align::Left;
    reward.timerText2 = &ui::label(chip, "timerText2", "", ui::kLeft, {350, 0}, {200, 52}, ui::kTypeBody);
    reward.timerText2->align = fh::Text::Align::Left;
    fh::GameObject& badge = ui::rect(p0, "TimerPannel", ui::kLeft, {390, -15}, {56, 56});  // on DAILY's corner
    badge.addComponent<fh::Image>().color = fh::Color{0.9f, 0.15f, 0.15f, 1};
    badge.getComponent<fh::Image>()->shape = fh::Image::Shape::Ellipse;
    ui::label(badge, "Mark", "!", ui::kCentre, {}, {56, 56}, 42);
    badge.setActive(false);
    reward.TimerPannel = badge.ref();

    fh::GameObject& missions = ui::card(p14, "Missions", ui::kCentre, {290, -5}, {820, 620});
    ui::display(missions, "Caption", "MISSIONS", ui::kTop, {0, -45}, {600, 64}, ui::kTypeControl, ui::kGold);
    // Missions pay mission points ("Gold"), a counter of their own. What a
    // claim paid is said in the counter's own line, in its place.
    fh::GameObject& goldRow = ui::rect(missions, "Gold", ui::kBottom, {0, 60}, {790, 110});
    fh::Text& gold = ui::label(goldRow, "Text", "", ui::kCentre, {}, {790, 110}, ui::kTypeBody, ui::kMuted);
    auto saidGold = menu::notice(look, goldRow, ui::kCentre, {}, {790, 110});
    fh::Ref<fh::GameObject> saying = goldRow.findChild("Notice")->ref();
    const std::string lead =
        "Each claim pays " + std::to_string(prices::kMissionPoints) + " mission points (not coins). Yours: ";
    look.add(gold.gameObject(), [goldRef = fh::Ref<fh::Text>(&gold), saying, lead] {
        if (auto* t = goldRef.get()) {
            if (const fh::GameObject* n = saying.get(); n && n->activeSelf()) return t->setText("");
            char line[80];
            lead.copy(line, lead.size());
            char* end = std::to_chars(line + lead.size(), line + sizeof line, fh::Prefs::getInt(keys::Gold)).ptr;
            t->setText(std::string_view(line, size_t(end - line)));
        }
    });
    auto& mh = missions.addComponent<missionHandler>();
    // The watermelon mission is claimable from the fourth melon on; the
    // matches mission is marked claimed once the level counter passes 3.
    MissionRow melons = missionRow(missions, "pluspoints", "Break 4 watermelons", 4, -150);
    MissionRow matches = missionRow(missions, "Play5Matches", "Reach level 4", 4, -290);
    MissionRow sixty = missionRow(missions, "Sixtymin", "Play for 60 minutes", 60, -430);
    sixty.claim->getComponent<fh::Button>()->interactable = false;
    mh.pluspointsText = melons.progress;
    mh.pluspointsClaim = melons.claim->ref();
    mh.pluspointsClaimed = melons.claimed->ref();
    melons.claim->getComponent<fh::Button>()->oncePerFrame = true;
    matches.claim->getComponent<fh::Button>()->oncePerFrame = true;
    menu::bind(*melons.claim->getComponent<fh::Button>(), "missionHandler.ClaimedWaterMelonAchivement", mh,
               &missionHandler::ClaimedWaterMelonAchivement);
    // The matches mission's own label counts melons, not levels: it stays off
    // screen, and its row shows the level counter it is about.
    mh.Play5MatchesText = matches.progress;
    matches.progress->gameObject().setActive(false);
    fh::Text& level = ui::display(*matches.progress->gameObject().parent(), "LevelText", "1", ui::kCentre, {40, 0},
                                  {80, 70}, ui::kTypeControl, ui::kGold);
    level.align = fh::Text::Align::Right;
    sixty.progress->text = "0";
    look.add(level.gameObject(), [levelRef = fh::Ref<fh::Text>(&level)] {
        if (auto* t = levelRef.get()) t->text = std::to_string(fh::Prefs::getInt(keys::currentLevel));
    });
    mh.Play5MatchesClaim = matches.claim->ref();
    mh.Play5MatchesClaimed = matches.claimed->ref();
    menu::bind(*matches.claim->getComponent<fh::Button>(), "missionHandler.Claimed5MatchsAchivement", mh,
               &missionHandler::Claimed5MatchsAchivement);
    for (fh::GameObject* c : {melons.claim, matches.claim}) {
        fh::Button& b = *c->getComponent<fh::Button>();
        const std::string paid = "+" + std::to_string(prices::kMissionPoints) + " mission points";
        ui::onClick(b, "missionHandler.paid", [saidGold, paid] { saidGold(paid, ui::kGold); });
        menu::greyWhenOff(look, b, kGoColour);
    }
    menu::greyWhenOff(look, *sixty.claim->getComponent<fh::Button>(), kGoColour);

    closeButton(m, p14, "inGameUiManager.closeDailycoins", &IG::closeDailycoins);
}

}  // namespace

// Needs the controller, the panels, the look, and the coin and name components already on the
// parts: they are used unchecked, and asking for a panel that is not in the list throws. The last
// call also reaches outside its own panel, adding the timer to the controller and the countdown
// and badge to the main menu.
void buildMenuProfile(MenuParts& m) {
    buildProfile(m);
    buildRankList(m);
    buildShop(m);
    buildDailyAndMissions(m);
}
