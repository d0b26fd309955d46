// Audio sources and phone vibration.
//
// Clips are sample buffers that we synthesise (or load). The windowed backend
// mixes every playing source to the sound device; the headless one records
// what was played, for tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace fh {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0; }
};

class AudioSource : public Component {
    FH_COMPONENT(AudioSource)
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    // From the start of `clip`; a playing source restarts. Play and playOneShot
    // do nothing on a hidden object, and hiding a source silences it.
    void play();
    // Overlapping play of `c` at volume x volumeScale; stop() ends these too.
    void playOneShot(std::shared_ptr<const AudioClip> c, float volumeScale = 1);
    void stop();
    bool isPlaying() const;

    void awake() override;
    void onDisable() override;

    // Mixer side: the voices this source is playing now.
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in samples
        float volumeScale = 1;
        bool looping = false;
        bool oneShot = false;  // from playOneShot; play() restarts only the main voice
    };
    std::vector<Voice>& voices() { return voices_; }

private:
    std::vector<Voice> voices_;
};

// What was played, in order, since the Engine started (headless record; the
// windowed backend keeps it too).
struct AudioEvent {
    enum class Kind { Play, OneShot, Stop };
    Kind kind;
    std::string source;  // the source's object name
    std::string clip;
};

class Audio {
public:
    // Empty without an Engine, and clearing it then does nothing.
    static const std::vector<AudioEvent>& history();
    static void clearHistory();
    static void record(AudioEvent e);
    // Moves every voice on by `realSeconds` x pitch; clips that are not
    // looping end (the engine calls it once a frame with unscaled time).
    static void advanceVoices(float realSeconds);
};

class Vibration {
public:
    static void vibrate();
    static int count();  // vibrations since the Engine started
};

}  // namespace fh
