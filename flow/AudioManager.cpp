/*
 * Plays catalogue sounds by name, each through an audio source of its own. At awake every entry in
 * the list gets a source carrying its clip and settings, and playSound and stopSound look the
 * entry up and drive that source. Until awake has done this, a name can be found but its source
 * reference has nothing to play.
 */
#include "flow/AudioManager.h"

#include "duel/DuelEvents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"

fh::Live<AudioManager> AudioManager::instance;
FH_LIVE(AudioManager, instance)

void AudioManager::describe(fh::Describe& d) {
    d.field("btnclick", btnclick);

    d.opString("playSound", [this](std::string name) { playSound(std::move(name)); });
    d.opString("stopSound", [this](std::string name) { stopSound(std::move(name)); });
    d.opStrings("changeMusic",
                [this](std::string current, std::string next) { changeMusic(std::move(current), std::move(next)); });
    d.op("vibration", [this] { vibration(); });
    d.op("Btnclick", [this] { Btnclick(); });
}

void AudioManager::awake() {
    // A manager that loses the claim leaves before listening or adding sources, so one broken
    // target isn't answered by two managers.
    if (!fh::claimLive(instance, *this, fh::LiveClaim::FirstStays)) return;
    // Every broken target sounds.
    DuelEvents::targetBroken.listen(*this, [this] { playSound("succesGlass"); });
    for (Sounds& s : sounds) {
        auto& src = gameObject().addComponent<fh::AudioSource>();
        src.clip = s.audioClip;
        src.volume = s.volume;
        src.pitch = s.pitch;
        src.loop = s.loop;
        s.audioSource = &src;
    }
}

Sounds* AudioManager::find(const std::string& name) {
    // The first entry with the name wins, so a second entry with the same clipName can't be
    // reached by name.
    for (Sounds& s : sounds)
        if (s.clipName == name) return &s;
    fh::Log::warning("Sound: " + name + "not exist!");
    return nullptr;
}

void AudioManager::playSound(std::string _name) {
    if (Sounds* s = find(_name)) {
        if (auto* src = s->audioSource.get()) src->play();
    }
}

void AudioManager::stopSound(std::string _name) {
    if (Sounds* s = find(_name)) {
        if (auto* src = s->audioSource.get()) src->stop();
    }
}

void AudioManager::changeMusic(std::string current, std::string next) {
    if (find(current)) playSound(std::move(next));
}

void AudioManager::vibration() { fh::Vibration::vibrate(); }

void AudioManager::Btnclick() {
    // Needs both the source and the clip; with either one missing the press is silent.
    if (auto* src = btnclick.get(); src && clicksound) src->playOneShot(clicksound);
}
