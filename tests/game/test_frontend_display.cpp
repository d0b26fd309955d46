// The in-match display hub and the sound catalogue: start-of-match view,
// the aim button, the sensitivity and volume sliders, and named sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "duel/UiManager_GamePlay.h"
#include "flow/AudioManager.h"
#include "platform/Audio.h"
#include "shooter/playerController.h"
#include "tests/game/test_duel_fixture.h"

namespace duel_test {
namespace {

// [SECTION] display hub

class HubTest : public DuelFixture {
protected:
    // The fixture's tests share this rig. SetUp fills it and the pointers below from objects the
    // scene owns, so they are meaningful only once SetUp has run.
    Rig r;
    playerController* pc = nullptr;
    fh::Slider* sensitivity = nullptr;
    fh::GameObject* arrow = nullptr;
    fh::GameObject* holdBreath = nullptr;
    fh::GameObject* sfx = nullptr;
    fh::AudioSource *sfx0 = nullptr, *sfx1 = nullptr, *sfx2 = nullptr;
    fh::AudioSource *uiSrc = nullptr, *masterSrc = nullptr, *musicSrc = nullptr;
    std::vector<fh::Slider*> sliders;  // SFX, Ui, Music, Master, then the in-match four
    fh::GameObject* secondHub = nullptr;

    // buildRig has to run first inside the builder, because the lines after it store widgets and
    // sources into r.ui. armRig follows once startScene has returned.
    void SetUp() override {
        startScene([this](fh::SceneBuilder& b) {
            buildRig(b, r);
            pc = &make(b, "Player").addComponent<playerController>();
            sensitivity = &widget<fh::Slider>(b, "Sensitivity");
            // The 0 to 2 range is what the sensitivity cases are worked out from: the look divisor
            // they expect is 2 minus the slider's resting value.
            sensitivity->minValue = 0;
            sensitivity->maxValue = 2;
            r.ui->senstivity_Slider = sensitivity;
            arrow = &make(b, "Arrow");
            r.ui->Arrowbtn = arrow->ref();
            auto& hb = widget<fh::Button>(b, "HoldBreath");
            holdBreath = &hb.gameObject();
            r.ui->holdbreath_Button = &hb;
            // Three sources sit on one object although the volume handlers drive two. The third is
            // there to show that it is left alone.
            sfx = &make(b, "SFX");
            sfx0 = &sfx->addComponent<fh::AudioSource>();
            sfx1 = &sfx->addComponent<fh::AudioSource>();
            sfx2 = &sfx->addComponent<fh::AudioSource>();
            r.ui->SFXAudio = sfx->ref();
            uiSrc = &make(b, "UiAudio").addComponent<fh::AudioSource>();
            masterSrc = &make(b, "MasterAudio").addComponent<fh::AudioSource>();
            musicSrc = &make(b, "MusicAudio").addComponent<fh::AudioSource>();
            r.ui->UiAUdio = uiSrc;
            r.ui->Masteraudio = masterSrc;
            r.ui->Musicaudio = musicSrc;
            // The order of this table fixes the indices that VolumeCase::slider uses: 0 to 3 are
            // the menu sliders for effects, UI, music and master, and 4 to 7 the in-match ones in
            // the same order. Reordering it would make the volume rows move the wrong slider.
            fh::Ref<fh::Slider>* slots[] = {&r.ui->SFXSlider,         &r.ui->UiSlider,         &r.ui->MusicSlider,
                                            &r.ui->MasterSlider,      &r.ui->SFXSliderGameplay, &r.ui->UiSliderGameplay,
                                            &r.ui->MusicSliderGameplay, &r.ui->MasterSliderGameplay};
            for (size_t i = 0; i < 8; ++i) {
                auto& s = widget<fh::Slider>(b, "Volume" + std::to_string(i));
                *slots[i] = &s;
                sliders.push_back(&s);
            }
            // Built after the rig's own hub, so the scene starts with two hubs and one of them has
            // to give way.
            secondHub = &make(b, "Hub2");
            secondHub->addComponent<UiManager_GamePlay>();
        });
        armRig(r, false, false);
    }
};

// The first-person camera is already stored as the hub's camera base while it and its controls are
// still hidden; only the third-person controls are up.
TEST_F(HubTest, MatchStartsInThirdPersonWithFireAndHoldBreathUnavailable) {
    EXPECT_FALSE(r.fire->interactable);
    EXPECT_FALSE(shown(holdBreath));
    EXPECT_EQ(r.ui->cameraBase.get(), r.fpsCam);
    EXPECT_FALSE(shown(r.fpsCam));
    EXPECT_FALSE(shown(r.fpsCtrl));
    EXPECT_TRUE(shown(r.tpsCtrl));
    EXPECT_FALSE(shown(&r.message->gameObject()));
}

TEST_F(HubTest, ASecondHubRemovesItself) {
    EXPECT_EQ(UiManager_GamePlay::instance.get(), r.ui);
    bool found = false;
    // Searching the whole world by name shows that the object itself is gone, not merely its hub
    // component.
    engine().world().forEachObject([&](fh::GameObject& o) { found |= o.name == "Hub2"; });
    EXPECT_FALSE(found);
}

TEST_F(HubTest, AimButtonHidesTheArrowForGood) {
    r.ui->AimButton();
    EXPECT_FALSE(shown(arrow));
    // Time passes between the presses, so the second one is a separate press on a running scene. A
    // handler that toggled the arrow would bring it back here.
    seconds(1);
    r.ui->AimButton();
    EXPECT_FALSE(shown(arrow));
}

// One row: the value the slider is dragged to, where the handler leaves the slider, and the
// divisor the player controller receives.
struct SensitivityCase {
    float value;
    float expectSlider;
    float expectDivisor;
};

class Sensitivity : public HubTest, public ::testing::WithParamInterface<SensitivityCase> {};

TEST_P(Sensitivity, SliderBecomesTheLookDivisorAndNeverRestsAtItsMaximum) {
    sensitivity->setValue(GetParam().value);
    // The handler reads the slider and may also write it back, so both the slider and the player's
    // divisor are checked afterwards.
    r.ui->changeSenstivity();
    EXPECT_FLOAT_EQ(sensitivity->value(), GetParam().expectSlider);
    EXPECT_NEAR(pc->mouseSenstivity, GetParam().expectDivisor, 1e-5f);
}

// At the maximum of 2 the slider is pulled back to 1.9, giving 2 - 1.9 = 0.1; left at 2 the
// divisor would be zero. At 0 the divisor is 2, and at 0.5 it is 1.5, with the slider untouched in
// both.
INSTANTIATE_TEST_SUITE_P(Cases, Sensitivity,
                         ::testing::Values(SensitivityCase{2, 1.9f, 0.1f}, SensitivityCase{0, 0, 2},
                                           SensitivityCase{0.5f, 0.5f, 1.5f}));

// The index picks an entry of HubTest::sliders, and each flag says whether that group of sources
// must take the slider's value.
struct VolumeCase {
    const char* handler;
    size_t slider;
    bool sfx, ui, master, music;
};

class Volume : public HubTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(Volume, EachSliderSetsItsRowOfSources) {
    const VolumeCase& c = GetParam();
    // Every source starts at 0.9 and the slider is set to 0.25, so a source that still reads 0.9
    // was not touched by the handler.
    for (auto* s : {sfx0, sfx1, sfx2, uiSrc, masterSrc, musicSrc}) s->volume = 0.9f;
    sliders[c.slider]->setValue(0.25f);
    ASSERT_TRUE(callOp(*r.ui, c.handler));
    auto expect = [](bool set) { return set ? 0.25f : 0.9f; };
    EXPECT_FLOAT_EQ(sfx0->volume, expect(c.sfx));
    EXPECT_FLOAT_EQ(sfx1->volume, expect(c.sfx));
    EXPECT_FLOAT_EQ(sfx2->volume, 0.9f) << "only the first two effect sources are driven";
    EXPECT_FLOAT_EQ(uiSrc->volume, expect(c.ui));
    EXPECT_FLOAT_EQ(masterSrc->volume, expect(c.master));
    EXPECT_FLOAT_EQ(musicSrc->volume, expect(c.music));
}

// The two master rows differ: the menu slider sets effects, UI and music but leaves the master
// source at 0.9, while the in-match slider sets that source as well. The other pairs behave alike
// in the menu and in the match.
INSTANTIATE_TEST_SUITE_P(Cases, Volume,
                         ::testing::Values(VolumeCase{"Changesfxsound", 0, true, false, false, false},
                                           VolumeCase{"ChangesfxsoundGameplay", 4, true, false, false, false},
                                           VolumeCase{"ChangeUisound", 1, false, true, false, false},
                                           VolumeCase{"ChangesUisoundGameplay", 5, false, true, false, false},
                                           VolumeCase{"ChangeMusicsound", 2, false, false, false, true},
                                           VolumeCase{"ChangeMusicsoundGameplay", 6, false, false, false, true},
                                           VolumeCase{"ChangeMastersound", 3, true, true, false, true},
                                           VolumeCase{"ChangeMastersoundGameplay", 7, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.handler); });

TEST_F(HubTest, MenuMasterSliderWritesItsLogLine) {
    LogTap log;
    r.ui->ChangeMastersound();
    EXPECT_EQ(log.count("cHANGE"), 1);
}

// [SECTION] sound catalogue

class SoundTest : public DuelFixture {
protected:
    AudioManager* audio = nullptr;
    fh::AudioSource* click = nullptr;
    fh::GameObject* secondObj = nullptr;

    // Makes a separate clip for each call, told apart by name in the audio history. Its 220500
    // samples are five seconds at 44.1 kHz, long enough to be still playing when a test asks
    // isPlaying.
    static std::shared_ptr<const fh::AudioClip> clip(const std::string& name) {
        auto c = std::make_shared<fh::AudioClip>();
        c->name = name;
        c->samples.assign(44100 * 5, 0.1f);
        return c;
    }

    void SetUp() override {
        startScene([this](fh::SceneBuilder& b) {
            auto& o = b.create("Sounds");
            audio = &o.addComponent<AudioManager>();
            // The empty first member is the entry's audio source, which the catalogue fills in at
            // start. After the name and clip come volume, pitch and loop.
            audio->sounds.push_back(Sounds{{}, "theme", clip("themeClip"), 0.4f, 1.2f, true});
            audio->sounds.push_back(Sounds{{}, "succesGlass", clip("glassClip"), 1, 1, false});
            // Shares its name with the first entry but has another clip, so the history reveals
            // which of the two a lookup by name picked.
            audio->sounds.push_back(Sounds{{}, "theme", clip("otherTheme"), 1, 1, false});
            auto& c = b.create("Click");
            click = &c.addComponent<fh::AudioSource>();
            audio->btnclick = click;
            audio->clicksound = clip("clickClip");
            secondObj = &b.create("Sounds2");
            secondObj->addComponent<AudioManager>().sounds.push_back(Sounds{{}, "x", clip("x"), 1, 1, false});
        });
        frames(1);
        // Drops whatever was recorded while the scene came up, so the counts in the tests start
        // from zero.
        fh::Audio::clearHistory();
    }
    // Counts full plays of the clip only; one-shots are a different event kind and are not
    // included.
    int plays(const std::string& clipName) const {
        int n = 0;
        for (auto& e : fh::Audio::history()) n += e.kind == fh::AudioEvent::Kind::Play && e.clip == clipName;
        return n;
    }
};

TEST_F(SoundTest, EveryEntryGetsItsOwnSourceSetFromTheEntry) {
    ASSERT_EQ(audio->sounds.size(), 3u);
    auto* theme = audio->sounds[0].audioSource.get();
    ASSERT_NE(theme, nullptr);
    // The sources are added to the catalogue's own object, one for each entry, rather than to
    // objects of their own.
    EXPECT_EQ(&theme->gameObject(), &audio->gameObject());
    EXPECT_EQ(theme->clip->name, "themeClip");
    EXPECT_FLOAT_EQ(theme->volume, 0.4f);
    EXPECT_FLOAT_EQ(theme->pitch, 1.2f);
    EXPECT_TRUE(theme->loop);
    EXPECT_NE(audio->sounds[1].audioSource.get(), theme);
}

TEST_F(SoundTest, PlayRestartsAndTheFirstOfTwoNamesWins) {
    audio->playSound("theme");
    audio->playSound("theme");
    // Two calls leave two play events, so a sound that is already playing is started again and not
    // skipped.
    EXPECT_EQ(plays("themeClip"), 2);
    EXPECT_EQ(plays("otherTheme"), 0);
    audio->playSound("succesGlass");
    EXPECT_TRUE(audio->sounds[0].audioSource->isPlaying()) << "another entry does not cut it";
    audio->stopSound("theme");
    EXPECT_FALSE(audio->sounds[0].audioSource->isPlaying());
    EXPECT_TRUE(audio->sounds[1].audioSource->isPlaying());
}

// One row of a failing or succeeding lookup. The empty strings act as switches: they choose
// playSound over changeMusic, or state that no warning or no sound is expected.
struct MissingCase {
    const char* name;
    const char* current;  // "" plays `next` directly
    const char* next;
    const char* expectWarning;
    const char* expectPlayed;  // "" for nothing
};

class MissingSound : public SoundTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingSound, WarnsWithTheNameRunTogether) {
    const MissingCase& c = GetParam();
    LogTap log;
    if (std::string(c.current).empty()) audio->playSound(c.next);
    else audio->changeMusic(c.current, c.next);
    int warnings = 0;
    // Only warnings are counted, so log lines of other levels cannot fail a row.
    for (auto& [level, text] : log.lines) warnings += level == fh::LogLevel::Warning;
    if (std::string(c.expectWarning).empty()) {
        EXPECT_EQ(warnings, 0);
    } else {
        EXPECT_EQ(warnings, 1);
        EXPECT_EQ(log.count(c.expectWarning), 1);
    }
    int played = 0;
    // Counts plays of every clip first, so that an unexpected sound is noticed too; the clip's
    // name is checked after that.
    for (auto& e : fh::Audio::history()) played += e.kind == fh::AudioEvent::Kind::Play;
    EXPECT_EQ(played, std::string(c.expectPlayed).empty() ? 0 : 1);
    if (played) {
        EXPECT_EQ(plays(c.expectPlayed), 1);
    }
}

// An unknown current sound stops the change: going from "nope" to "theme" warns about "nope" and
// plays nothing, although "theme" exists. With a known current sound the warning names the missing
// next one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingSound,
    ::testing::Values(MissingCase{"PlayUnknown", "", "nope", "Sound: nopenot exist!", ""},
                      MissingCase{"ChangeFromUnknown", "nope", "theme", "Sound: nopenot exist!", ""},
                      MissingCase{"ChangeToUnknown", "theme", "gone", "Sound: gonenot exist!", ""},
                      MissingCase{"ChangeKnown", "succesGlass", "theme", "", "themeClip"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, ASecondCatalogueRemovesItselfAndTheFirstServes) {
    EXPECT_EQ(AudioManager::instance.get(), audio);
    bool found = false;
    engine().world().forEachObject([&](fh::GameObject& o) { found |= o.name == "Sounds2"; });
    EXPECT_FALSE(found);
    // The surviving catalogue must still find and play its own entries after the duplicate has
    // gone.
    audio->playSound("succesGlass");
    EXPECT_EQ(plays("glassClip"), 1);
}

TEST_F(SoundTest, ClickPlaysOverlappingOneShotsAndVibrationBuzzes) {
    audio->Btnclick();
    audio->Btnclick();
    int oneShots = 0;
    // One-shots overlap instead of restarting, so two quick clicks leave two events of this kind.
    for (auto& e : fh::Audio::history()) oneShots += e.kind == fh::AudioEvent::Kind::OneShot && e.clip == "clickClip";
    EXPECT_EQ(oneShots, 2);
    // Compared with its earlier value, so the check does not depend on the counter starting at
    // zero.
    const int before = fh::Vibration::count();
    audio->vibration();
    EXPECT_EQ(fh::Vibration::count(), before + 1);
}

}  // namespace
}  // namespace duel_test
