// The in-match display hub: the scene's in-match widgets, cameras, rigs and
// templates, reached by the duel components through `instance`. It also sets up
// the start-of-match view, handles the aim button and applies the settings
// sliders (sensitivity and the eight volume sliders).
#pragma once

#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/Widgets.h"

class UiManager_GamePlay : public fh::Component {
    FH_COMPONENT(UiManager_GamePlay)
public:
    static fh::Live<UiManager_GamePlay> instance;

    fh::Ref<fh::GameObject> cameraBase;  // the player's look direction
    fh::Ref<fh::Slider> senstivity_Slider;
    fh::Ref<fh::GameObject> Tps_Controller;
    fh::Ref<fh::GameObject> Tps_Cam;
    fh::Ref<fh::GameObject> Fps_Controller;
    fh::Ref<fh::GameObject> Fps_Cam;
    fh::Ref<fh::GameObject> AI_FpsController;
    fh::Ref<fh::GameObject> AI_FpsCam;
    fh::Ref<fh::GameObject> AI_TpsCam;
    fh::Ref<fh::Button> fire_Button;
    fh::Ref<fh::Image> fireButton_fillImage;
    fh::Template bullet_Template;
    fh::Ref<fh::Button> holdbreath_Button;
    fh::Ref<fh::GameObject> gamePlayPanel;
    fh::Ref<fh::GameObject> gamePlayPanel_Ai;
    fh::Ref<fh::Text> Player1Score_Text;
    fh::Ref<fh::Text> Player1Score_Text2;
    fh::Ref<fh::Text> Player2Score_Text;
    fh::Ref<fh::Text> Message_Text;
    fh::Ref<fh::Text> levelTimer_Text;
    fh::Ref<fh::GameObject> spawnDestroyedHere;
    fh::Template watermelonDestroyed_template;
    fh::Template chalkDestroyed_template;
    fh::Template fireStickDestroyed_template;
    fh::Ref<fh::GameObject> SFXAudio;
    fh::Ref<fh::AudioSource> UiAUdio;
    fh::Ref<fh::AudioSource> Masteraudio;
    fh::Ref<fh::AudioSource> Musicaudio;
    fh::Ref<fh::Slider> SFXSlider;
    fh::Ref<fh::Slider> UiSlider;
    fh::Ref<fh::Slider> MusicSlider;
    fh::Ref<fh::Slider> MasterSlider;
    fh::Ref<fh::Slider> SFXSliderGameplay;
    fh::Ref<fh::Slider> UiSliderGameplay;
    fh::Ref<fh::Slider> MusicSliderGameplay;
    fh::Ref<fh::Slider> MasterSliderGameplay;

private:
    std::vector<fh::Ref<fh::AudioSource>> sfxAudio;  // the sources on SFXAudio

public:
    fh::Ref<fh::GameObject> Arrowbtn;

    void describe(fh::Describe& d) override;
    void awake() override;
    void start() override;

    void defaultConditionsOnStartUp();
    void startStateForPlay();
    // Control handlers.
    void AimButton();
    void changeSenstivity();
    void Changesfxsound();
    void ChangesfxsoundGameplay();
    void ChangeUisound();
    void ChangesUisoundGameplay();
    void ChangeMusicsound();
    void ChangeMusicsoundGameplay();
    void ChangeMastersound();
    void ChangeMastersoundGameplay();

private:
    void setSfxVolume(float v);
};
