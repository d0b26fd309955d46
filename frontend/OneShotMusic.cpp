/*
 * Registers the effects as operations under fixed names and sends them through one shared helper
 * to a single audio source.
 */
#include "frontend/OneShotMusic.h"

void OneShotMusic::describe(fh::Describe& d) {
    d.field("audio", audio);
    d.op("Thundersound", [this] { Thundersound(); });
    d.op("hitSoundEffect", [this] { hitSoundEffect(); });
    d.op("Coins", [this] { Coins(); });
    d.op("Firing", [this] { Firing(); });
    d.op("hiting", [this] { hiting(); });
}

// An unset source or a null clip makes the call do nothing, so a scene may leave effects out.
void OneShotMusic::playOnce(const std::shared_ptr<const fh::AudioClip>& clip) {
    if (auto* a = audio.get(); a && clip) a->playOneShot(clip);
}

void OneShotMusic::Thundersound() { playOnce(thenderStorm); }
void OneShotMusic::hitSoundEffect() { playOnce(hitsound); }
void OneShotMusic::Coins() { playOnce(coinSound); }
void OneShotMusic::Firing() { playOnce(FiringSound); }
void OneShotMusic::hiting() { playOnce(HittingSound); }
