// Scene 1's share of practice and services: the practice weapon rig (shown by
// the menus when in-scene practice starts) with its controls, and the ad,
// reward and analytics components.
#include <memory>

#include "duel/UiManager_GamePlay.h"
#include "economy/Prices.h"
#include "economy/StoredKeys.h"
#include "frontend/ControlMirror.h"
#include "frontend/SceneLook.h"
#include "frontend/Ui.h"
#include "frontend/inGameUiManager.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "scenes/Clips.h"
#include "scenes/MainSceneParts.h"
#include "scenes/MenuParts.h"
#include "scenes/Meshes.h"
#include "scenes/PracticeParts.h"
#include "scenes/Tuning.h"
#include "services/AdsHandler.h"
#include "services/AnalyticsInit.h"
#include "services/RewardedAD.h"
#include "shooter/CamShake.h"
#include "shooter/practiseweapon.h"

namespace {

void practiceFireDown() {
    if (auto* w = fh::liveFor(practiseweapon::instance, "practiseweapon.onShootButton_Click")) w->onShootButton_Click();
}
void practiceFireUp() {
    if (auto* w = fh::liveFor(practiseweapon::instance, "practiseweapon.onShootButton_Up")) w->onShootButton_Up();
}
void practiceReload() {
    if (auto* w = fh::liveFor(practiseweapon::instance, "practiseweapon.onReloadButton_Click"))
        w->onReloadButton_Click();
}
void practiceAim() {
    if (auto* w = fh::liveFor(practiseweapon::instance, "practiseweapon.onAimButton_Click")) w->onAimButton_Click();
}
void practiceView() {
    if (auto* h = fh::liveFor(UiManager_GamePlay::instance, "UiManager_GamePlay.AimButton")) h->AimButton();
}

// The practice controls ride on the rig: they show and hide with it. They lie
// beneath the menu canvas, so the practice pause and leave panels cover them
// and take their taps; the practice play panel above them is see-through.
// Returns the practice weapon's round counter (the duel's counter is on the
// duel-only panel, hidden in practice). The weapon drives the display hub's
// fire button and fill, which sit on the hidden duel controls; this FIRE
// button mirrors them, so it greys out and fills here too.
fh::Text& buildPracticeControls(fh::GameObject& rig, const MainSceneParts& p) {
    fh::GameObject& canvasObj = fh::createObject("PracticeControls", &rig);
    ui::canvas(canvasObj, kPracticeControlsOrder);
    fh::Button& fire = ui::button(canvasObj, "FireButton", "FIRE", ui::kBottomRight, {-200, 220}, {220, 220},
                                  fh::Color{0.85f, 0.2f, 0.15f, 1});
    ui::onDown(fire, "practiseweapon.onShootButton_Click", practiceFireDown);
    ui::onUp(fire, "practiseweapon.onShootButton_Up", practiceFireUp);
    fh::Image& fill = ui::image(fire.gameObject(), "FireFill", fh::Color{1, 1, 1, 0.35f}, ui::kCentre, {}, {220, 220});
    fill.fillMethod = fh::Image::FillMethod::Radial;
    auto& mirror = canvasObj.addComponent<ControlMirror>();
    mirror.buttons.emplace_back(fh::Ref<fh::Button>(p.fireButton), fh::Ref<fh::Button>(&fire));
    mirror.fills.emplace_back(fh::Ref<fh::Image>(p.fireFill), fh::Ref<fh::Image>(&fill));
    fh::Button& aim = ui::button(canvasObj, "AimButton", "AIM", ui::kBottomRight, {-200, 470}, {170, 170});
    ui::onClick(aim, "UiManager_GamePlay.AimButton", practiceView);
    ui::onClick(aim, "practiseweapon.onAimButton_Click", practiceAim);
    fh::Button& rel = ui::button(canvasObj, "ReloadButton", "R", ui::kBottomRight, {-420, 170}, {130, 130});
    ui::onClick(rel, "practiseweapon.onReloadButton_Click", practiceReload);
    return ui::label(canvasObj, "megazine_Counter", "", ui::kBottomLeft, {260, 80}, {420, 70}, 44);
}

}  // namespace

void buildMainPractice(MainSceneParts& p) {
    using namespace tuning::practice;
    if (!p.playerRig) return;
    fh::GameObject& rig = meshes::group(*p.playerRig, "WeaponSystemPractise");
    auto& gunShot = rig.addComponent<fh::AudioSource>();
    gunShot.clip = clips::gunShot();
    gunShot.volume = tuning::audio::sfxVolume;
    auto& w = rig.addComponent<practiseweapon>();
    w.reloadTime = reloadTime;
    w.timeBetweenShots = timeBetweenShots;
    w.megazineSize = megazineSize;
    wireToPlayerRig(w, p);
    w.megazine_Counter = &buildPracticeControls(rig, p);
    rig.setActive(false);
    p.practiceWeaponRig = &rig;
}

void buildMainServices(MainSceneParts& p) {
    // The ad controller outlives the scene: a reload finds it still there.
    if (!AdsHandler::AdsInstance) {
        fh::GameObject& adsObj = p.builder.create("AdsHandler");
        auto& ads = adsObj.addComponent<AdsHandler>();
        ads._androidGameId = tuning::practice::androidGameId;
        ads._iOSGameId = tuning::practice::iOSGameId;
    }
    p.builder.create("AnalyticsInit").addComponent<AnalyticsInit>();

    // The reward button sits on the shop panel.
    if (!p.menus || p.menus->Gamepannel.size() <= panelIndex(Panel::Shop)) return;
    fh::GameObject* shop = p.menus->Gamepannel[panelIndex(Panel::Shop)].get();
    if (!shop) return;
    // The component stays on a shown object, so it loads while the shop is closed.
    fh::GameObject& rewardObj = p.builder.create("RewardedAD");
    // It pays into its own counter, the reward points, not into the coins: it
    // says so, shows that counter, and says when an ad has paid into it.
    // Above the banner's band, clear of the shop's cards.
    fh::Button& button = ui::button(*shop, "RewardButton", "", ui::kBottomLeft, {300, 220}, {520, 160},
                                    ui::kBuyColour);
    ui::label(button.gameObject(), "Caption", "WATCH AN AD", ui::kCentre, {0, 32}, {490, 56}, ui::kTypeControl,
              ui::kInk);
    ui::label(button.gameObject(), "Gives", "+" + std::to_string(prices::kRewardedAdPoints) + " reward points", ui::kCentre, {0, -30}, {490, 56},
              ui::kTypeControl, ui::kInk);
    fh::Text& bonus = ui::label(*shop, "AdBonus", "", ui::kBottomLeft, {940, 220}, {700, 110}, ui::kTypeBody,
                                ui::kMuted);
    bonus.align = fh::Text::Align::Left;
    if (auto* look = p.menusObject ? p.menusObject->getComponent<SceneLook>() : nullptr) {
        auto said = menu::notice(*look, *shop, ui::kBottomLeft, {940, 220}, {700, 110});
        auto seen = std::make_shared<int32_t>(fh::Prefs::getInt(keys::Coins));
        look->add(bonus.gameObject(), [bonusRef = fh::Ref<fh::Text>(&bonus), said, seen] {
            const int32_t now = fh::Prefs::getInt(keys::Coins);
            if (auto* t = bonusRef.get()) t->text = "Reward points: " + std::to_string(now) + " (not coins)";
            // A watched ad has paid: say so over the counter it paid into.
            if (now > *seen) said("+" + std::to_string(now - *seen) + " reward points for the ad", ui::kGold);
            *seen = now;
        });
    }
    menu::clickSound(button);
    button.oncePerFrame = true;
    auto& reward = rewardObj.addComponent<RewardedAD>();
    reward._showAdButton = &button;
}
