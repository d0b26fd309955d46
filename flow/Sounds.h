// One named entry of the sound catalogue, filled in the scene.
#pragma once

#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Ref.h"

struct Sounds {
    fh::Ref<fh::AudioSource> audioSource;  // given by the manager at creation
    std::string clipName;
    std::shared_ptr<const fh::AudioClip> audioClip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};
