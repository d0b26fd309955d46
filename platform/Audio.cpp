// Audio sources (headless side: voices and the record of what was played) and
// vibration.
#include "platform/Audio.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/EngineState.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/World.h"

namespace fh {

namespace {
AudioState& audio() { return Engine::current().state().audio; }
// Keeps each source in the list once; a second entry would make advanceVoices() move its voices
// twice a frame.
void markSounding(AudioSource& src) {
    auto& list = audio().sounding;
    for (auto& r : list)
        if (r.get() == &src) return;
    list.emplace_back(&src);
}
}  // namespace

// A source on a hidden object stays silent, as on any engine.
void AudioSource::play() {
    if (!clip || !gameObject().activeInHierarchy()) return;
    // Only the main voice is replaced; one-shots already sounding play on.
    std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
    voices_.push_back(Voice{clip, 0, 1, loop, false});
    markSounding(*this);
    Audio::record({AudioEvent::Kind::Play, gameObject().name, clip->name});
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
    if (!c || !gameObject().activeInHierarchy()) return;
    // Recorded before `c` is moved into the voice, as the name is read through it.
    Audio::record({AudioEvent::Kind::OneShot, gameObject().name, c->name});
    voices_.push_back(Voice{std::move(c), 0, volumeScale, false, true});
    markSounding(*this);
}

void AudioSource::stop() {
    // The source stays in the sounding list until the next advanceVoices() finds it without
    // voices. The stop is recorded even if nothing was playing.
    voices_.clear();
    Audio::record({AudioEvent::Kind::Stop, gameObject().name, clip ? clip->name : std::string()});
}

bool AudioSource::isPlaying() const { return !voices_.empty(); }

void AudioSource::awake() {
    if (playOnAwake) play();
}

// Hiding drops one-shots too and, unlike stop(), records no event.
void AudioSource::onDisable() { voices_.clear(); }

const std::vector<AudioEvent>& Audio::history() {
    // Gives the returned reference something lasting to point at when there is no Engine.
    static const std::vector<AudioEvent> none;
    return Engine::exists() ? audio().history : none;
}
void Audio::clearHistory() {
    if (Engine::exists()) audio().history.clear();
}
void Audio::record(AudioEvent e) { audio().history.push_back(std::move(e)); }

void Audio::advanceVoices(float realSeconds) {
    if (!Engine::exists() || realSeconds <= 0) return;
    auto& sounding = audio().sounding;
    for (auto& ref : sounding) {
        AudioSource* src = ref.get();
        if (!src) continue;
        auto& voices = src->voices();
        for (auto& v : voices) {
            if (!v.clip) continue;
            const double total = double(v.clip->samples.size());
            // Positions count samples: 0.5 s at 44100 Hz and pitch 2 moves on by 44100. A negative
            // pitch counts as 0, so the voice stands still.
            v.position += double(realSeconds) * v.clip->sampleRate * std::max(0.0f, src->pitch);
            // Turning `loop` off lets the current pass play to its end. Turning it on does not
            // reach a voice already started without it.
            if (v.looping && !src->loop) v.looping = false;
            // Keeps the overshoot: position 1050 in a clip of 1000 samples becomes 50. An empty
            // clip is left out because fmod by 0 gives NaN.
            if (v.looping && total > 0) v.position = std::fmod(v.position, total);
        }
        // Runs after the loop because erasing inside it would invalidate the iteration.
        // isPlaying() stays true until a finished voice is removed here.
        std::erase_if(voices, [](const AudioSource::Voice& v) {
            return !v.clip || (!v.looping && v.position >= double(v.clip->samples.size()));
        });
    }
    // Drops destroyed sources and silent ones; markSounding() adds a source again when it next
    // plays.
    std::erase_if(sounding, [](const Ref<AudioSource>& r) {
        AudioSource* src = r.get();
        return !src || src->voices().empty();
    });
}

void Vibration::vibrate() { audio().vibrations++; }
int Vibration::count() { return audio().vibrations; }

}  // namespace fh
