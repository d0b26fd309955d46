// Five fixed sound effects that the set-up screens and the first-duel cutscene
// fire once each; they overlap whatever already plays on `audio`.
#pragma once

#include <memory>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class OneShotMusic : public fh::Component {
    FH_COMPONENT(OneShotMusic)
public:
    std::shared_ptr<const fh::AudioClip> thenderStorm;
    std::shared_ptr<const fh::AudioClip> hitsound;
    std::shared_ptr<const fh::AudioClip> coinSound;
    std::shared_ptr<const fh::AudioClip> FiringSound;
    std::shared_ptr<const fh::AudioClip> HittingSound;
    fh::Ref<fh::AudioSource> audio;

    void describe(fh::Describe& d) override;

    void Thundersound();    // a door opens
    void hitSoundEffect();  // the versus confetti
    void Coins();           // the opponent is found
    void Firing();          // the cutscene's shot
    void hiting();          // the cutscene's hit

private:
    void playOnce(const std::shared_ptr<const fh::AudioClip>& clip);
};
