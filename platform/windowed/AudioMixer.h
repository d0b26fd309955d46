// Mixes every playing AudioSource voice to the sound device.
//
// The game thread owns the voices (the engine moves them on every frame); once
// a frame submit() copies what is playing (clip, position, volume x one-shot
// scale, pitch, loop, mute) into a staging list and hands it to the audio
// thread under a lock (the lists are swapped, not reallocated). The audio
// thread keeps its own play position for a voice it already knows (same
// source, clip, kind and rank) while it stays close to the game's, so sound
// runs on smoothly between frames, and jumps to the game's position when a
// voice restarts. Clips are resampled (linear) for their rate and pitch.
// Held (while a cutaway holds the world), it plays silence and every voice
// waits where it stood, as the game's own voices do.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Audio.h"

namespace fh {

class World;

class AudioMixer {
public:
    struct Voice {
        const void* source = nullptr;
        std::shared_ptr<const AudioClip> clip;
        bool oneShot = false;
        int rank = 0;  // among voices with the same source, clip and kind
        double position = 0;  // clip samples
        float gain = 1;       // 0 when muted
        float pitch = 1;
        bool loop = false;
    };

    explicit AudioMixer(int deviceRate = 48000);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the default sound device (stereo float); false when there is none.
    bool openDevice();
    bool deviceOpen() const { return device_ != 0; }
    int deviceRate() const { return rate_; }

    // Game thread: what every shown source plays now.
    void submit(const World& world);
    void submit(std::vector<Voice>& voices);  // swaps the list in (tests)

    // Audio thread (or tests): `frames` stereo frames into `out`.
    void mix(float* out, int frames);
    // Game thread: holds every voice where it is, or lets them go on.
    void setHeld(bool held) { held_ = held; }
    size_t playingVoices() const { return playing_.size(); }

private:
    void collect(const class GameObject& obj);
    void takePending();

    int rate_;
    unsigned device_ = 0;
    std::mutex lock_;
    bool pendingFresh_ = false;
    std::atomic<bool> held_{false};
    std::vector<Voice> staging_, pending_, incoming_, playing_;
};

}  // namespace fh
