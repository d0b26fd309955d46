// Sound clips synthesised at scene build: noise bursts and tones. Each is made
// once per run and shared by every scene that plays it.
#pragma once

#include <memory>

#include "platform/Audio.h"

namespace clips {

std::shared_ptr<const fh::AudioClip> gunShot();    // sharp noise burst, fast decay
std::shared_ptr<const fh::AudioClip> glass();      // "succesGlass": bright shatter and a chime
std::shared_ptr<const fh::AudioClip> click();      // interface tick
std::shared_ptr<const fh::AudioClip> music();      // a short looping tune
std::shared_ptr<const fh::AudioClip> thunder();    // low rumble
std::shared_ptr<const fh::AudioClip> coin();       // two rising tones
std::shared_ptr<const fh::AudioClip> hit();        // dull thump
std::shared_ptr<const fh::AudioClip> whoosh();     // filtered noise swell

}  // namespace clips
