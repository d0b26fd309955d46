/*
 * Holds the scene objects of the gameplay screen that other code reaches through instance, and
 * answers the screen's controls. awake() claims the live slot, and start() goes on only for its
 * holder: it collects the effect sources, hides the message and opens in the third-person view.
 * After that the class acts through its operations: the aim button, the look sensitivity and the
 * volume sliders. A volume handler reads its slider and writes the value straight to the audio
 * sources, without storing it.
 */
#include "duel/UiManager_GamePlay.h"

#include "platform/Log.h"
#include "platform/Registry.h"
#include "shooter/playerController.h"

fh::Live<UiManager_GamePlay> UiManager_GamePlay::instance;
FH_LIVE(UiManager_GamePlay, instance)

namespace {

void setVolume(const fh::Ref<fh::AudioSource>& src, float v) {
    if (auto* s = src.get()) s->volume = v;
}

// The slider's value, or nothing when the slider is not wired.
bool read(const fh::Ref<fh::Slider>& slider, float& v) {
    auto* s = slider.get();
    // v stays unset here and the callers declare it without a value, so they must test the result
    // first.
    if (!s) return false;
    v = s->value();
    return true;
}

}  // namespace

void UiManager_GamePlay::describe(fh::Describe& d) {
    d.field("cameraBase", cameraBase);
    d.field("senstivity_Slider", senstivity_Slider);
    d.field("Tps_Controller", Tps_Controller);
    d.field("Tps_Cam", Tps_Cam);
    d.field("Fps_Controller", Fps_Controller);
    d.field("Fps_Cam", Fps_Cam);
    d.field("AI_FpsController", AI_FpsController);
    d.field("AI_FpsCam", AI_FpsCam);
    d.field("AI_TpsCam", AI_TpsCam);
    d.field("fire_Button", fire_Button);
    d.field("fireButton_fillImage", fireButton_fillImage);
    d.field("bullet_Template", bullet_Template);
    d.field("holdbreath_Button", holdbreath_Button);
    d.field("gamePlayPanel", gamePlayPanel);
    d.field("gamePlayPanel_Ai", gamePlayPanel_Ai);
    d.field("Player1Score_Text", Player1Score_Text);
    d.field("Player1Score_Text2", Player1Score_Text2);
    d.field("Player2Score_Text", Player2Score_Text);
    d.field("Message_Text", Message_Text);
    d.field("levelTimer_Text", levelTimer_Text);
    d.field("spawnDestroyedHere", spawnDestroyedHere);
    d.field("watermelonDestroyed_template", watermelonDestroyed_template);
    d.field("chalkDestroyed_template", chalkDestroyed_template);
    d.field("fireStickDestroyed_template", fireStickDestroyed_template);
    d.field("SFXAudio", SFXAudio);
    d.field("UiAUdio", UiAUdio);
    d.field("Masteraudio", Masteraudio);
    d.field("Musicaudio", Musicaudio);
    d.field("SFXSlider", SFXSlider);
    d.field("UiSlider", UiSlider);
    d.field("MusicSlider", MusicSlider);
    d.field("MasterSlider", MasterSlider);
    d.field("SFXSliderGameplay", SFXSliderGameplay);
    d.field("UiSliderGameplay", UiSliderGameplay);
    d.field("MusicSliderGameplay", MusicSliderGameplay);
    d.field("MasterSliderGameplay", MasterSliderGameplay);
    d.field("sfxAudio", sfxAudio);
    d.field("Arrowbtn", Arrowbtn);

    d.op("defaultConditionsOnStartUp", [this] { defaultConditionsOnStartUp(); });
    d.op("startStateForPlay", [this] { startStateForPlay(); });
    d.op("AimButton", [this] { AimButton(); });
    d.op("changeSenstivity", [this] { changeSenstivity(); });
    d.op("Changesfxsound", [this] { Changesfxsound(); });
    d.op("ChangesfxsoundGameplay", [this] { ChangesfxsoundGameplay(); });
    d.op("ChangeUisound", [this] { ChangeUisound(); });
    d.op("ChangesUisoundGameplay", [this] { ChangesUisoundGameplay(); });
    d.op("ChangeMusicsound", [this] { ChangeMusicsound(); });
    d.op("ChangeMusicsoundGameplay", [this] { ChangeMusicsoundGameplay(); });
    d.op("ChangeMastersound", [this] { ChangeMastersound(); });
    d.op("ChangeMastersoundGameplay", [this] { ChangeMastersoundGameplay(); });
}

void UiManager_GamePlay::awake() {
    // The first hub keeps the slot, so a second one cannot take over from the hub other code
    // already uses.
    fh::claimLive(instance, *this, fh::LiveClaim::FirstStays);
}

void UiManager_GamePlay::start() {
    // A hub without the slot must not reset the screen that the live one runs.
    if (instance.get() != this) return;
    // The list is also a described field and may arrive filled; without this the sources could be
    // in it twice.
    sfxAudio.clear();
    if (auto* carrier = wired(SFXAudio, "SFXAudio")) {
        // Component order decides which sources come first, and setSfxVolume() reaches only the
        // first two.
        for (auto& c : carrier->components())
            if (auto* src = dynamic_cast<fh::AudioSource*>(c.get())) sfxAudio.emplace_back(src);
    }
    defaultConditionsOnStartUp();
    startStateForPlay();
}

void UiManager_GamePlay::defaultConditionsOnStartUp() {
    // TurnController::showMessage() shows the label again when there is a text.
    if (auto* t = wired(Message_Text, "Message_Text")) t->gameObject().setActive(false);
}

void UiManager_GamePlay::startStateForPlay() {
    if (auto* b = wired(fire_Button, "fire_Button")) b->interactable = false;
    if (auto* b = wired(holdbreath_Button, "holdbreath_Button")) b->gameObject().setActive(false);
    // Set to the first-person camera although that is hidden just below, because play opens in
    // third person.
    cameraBase = Fps_Cam;
    show(Fps_Cam, false);
    show(Fps_Controller, false);
    show(Tps_Controller, true);
}

void UiManager_GamePlay::AimButton() {
    if (auto* pc = needs(playerController::instance)) pc->Aim();
    show(Arrowbtn, false);
}

void UiManager_GamePlay::changeSenstivity() {
    auto* s = senstivity_Slider.get();
    if (!s) return;
    const float max = s->maxValue;
    // Never rest at the maximum, so the look divisor stays at 0.1 or more.
    if (s->value() == max) s->setValue(s->value() - 0.1f);
    // The scale is inverted: with a maximum of 10, a slider at 4 gives 6 and one at 9 gives 1; at
    // 10 it is first moved to 9.9 and gives about 0.1.
    if (auto* pc = needs(playerController::instance)) pc->mouseSenstivity = max - s->value();
}

// The effect sources beyond the first two are left alone; fewer than two are all set.
void UiManager_GamePlay::setSfxVolume(float v) {
    for (size_t i = 0; i < 2 && i < sfxAudio.size(); ++i) setVolume(sfxAudio[i], v);
}

// This slider and its gameplay twin write to the same sources; neither handler moves the other
// slider, so the last one used decides the volume.
void UiManager_GamePlay::Changesfxsound() {
    if (float v; read(SFXSlider, v)) setSfxVolume(v);
}

void UiManager_GamePlay::ChangesfxsoundGameplay() {
    if (float v; read(SFXSliderGameplay, v)) setSfxVolume(v);
}

void UiManager_GamePlay::ChangeUisound() {
    if (float v; read(UiSlider, v)) setVolume(UiAUdio, v);
}

void UiManager_GamePlay::ChangesUisoundGameplay() {
    if (float v; read(UiSliderGameplay, v)) setVolume(UiAUdio, v);
}

void UiManager_GamePlay::ChangeMusicsound() {
    if (float v; read(MusicSlider, v)) setVolume(Musicaudio, v);
}

void UiManager_GamePlay::ChangeMusicsoundGameplay() {
    if (float v; read(MusicSliderGameplay, v)) setVolume(Musicaudio, v);
}

void UiManager_GamePlay::ChangeMastersound() {
    fh::Log::info("cHANGE");
    float v;
    if (!read(MasterSlider, v)) return;
    // The master value replaces the separate volumes and does not scale them: music at 0.2 goes to
    // 0.8 when the master is set to 0.8, while the music slider stays where it is.
    setVolume(UiAUdio, v);
    setVolume(Musicaudio, v);
    setSfxVolume(v);
}

void UiManager_GamePlay::ChangeMastersoundGameplay() {
    float v;
    if (!read(MasterSliderGameplay, v)) return;
    // Masteraudio is set here and not in ChangeMastersound(); the other sources are the same in
    // both.
    setVolume(Masteraudio, v);
    setSfxVolume(v);
    setVolume(UiAUdio, v);
    setVolume(Musicaudio, v);
}
