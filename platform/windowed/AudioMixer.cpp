/*
 * Turns the voices of active audio sources into stereo float samples for SDL's audio callback. On
 * the game side, submit() walks the object tree into staging_ and swaps that list with pending_.
 * On the audio side, mix() brings it through incoming_ into playing_ and adds the voices up. lock_
 * guards the hand-over point, pending_ and pendingFresh_.
 */
#include "platform/windowed/AudioMixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace fh {

namespace {

void callback(void* user, Uint8* stream, int len) {
    // len counts bytes: a stereo float frame takes 8, so 4096 bytes ask for 512 frames.
    static_cast<AudioMixer*>(user)->mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

bool sameVoice(const AudioMixer::Voice& a, const AudioMixer::Voice& b) {
    return a.source == b.source && a.clip == b.clip && a.oneShot == b.oneShot && a.rank == b.rank;
}

}  // namespace

AudioMixer::AudioMixer(int deviceRate) : rate_(deviceRate) {
    staging_.reserve(64);
    pending_.reserve(64);
    incoming_.reserve(64);
    playing_.reserve(64);
}

AudioMixer::~AudioMixer() {
    // Closing the device ends the callbacks, which use this object, before the members go away.
    if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioMixer::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("sound: no audio system: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = callback;
    want.userdata = this;
    // Just the rate may differ from the request; SDL converts the rest, so mix() can count on
    // stereo floats. The device opens paused, so rate_ is set before the first callback.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        Log::info(std::string("sound: no sound device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::collect(const GameObject& obj) {
    if (!obj.activeSelf() || World::removing(obj)) return;
    for (auto& c : obj.components()) {
        auto* src = dynamic_cast<AudioSource*>(c.get());
        if (!src) continue;
        const size_t first = staging_.size();
        for (auto& v : src->voices()) {
            // An empty clip would make mix() wrap a looping position by a length of zero.
            if (!v.clip || v.clip->samples.empty()) continue;
            Voice m;
            m.source = src;
            m.clip = v.clip;
            m.oneShot = v.oneShot;
            m.position = v.position;
            m.gain = src->mute ? 0.0f : std::max(0.0f, src->volume * v.volumeScale);
            m.pitch = std::max(0.0f, src->pitch);
            m.loop = v.looping && src->loop;
            // Counting starts at this source's first voice: two one-shots of one clip get ranks 0
            // and 1.
            for (size_t k = first; k < staging_.size(); ++k)
                if (staging_[k].clip == m.clip && staging_[k].oneShot == m.oneShot) ++m.rank;
            staging_.push_back(std::move(m));
        }
    }
    for (auto& child : obj.children()) collect(*child);
}

void AudioMixer::submit(const World& world) {
    staging_.clear();
    for (auto& root : world.roots()) collect(*root);
    submit(staging_);
}

void AudioMixer::submit(std::vector<Voice>& voices) {
    std::lock_guard<std::mutex> g(lock_);
    // A list the audio thread has not taken yet is replaced, so the newest one wins.
    std::swap(pending_, voices);
    pendingFresh_ = true;
}

void AudioMixer::takePending() {
    {
        // The audio thread never waits here: if the lock is taken, it plays on with its current
        // list and tries again next callback.
        std::unique_lock<std::mutex> g(lock_, std::try_to_lock);
        if (!g.owns_lock() || !pendingFresh_) return;
        std::swap(incoming_, pending_);
        pendingFresh_ = false;
    }
    // Keep our own position for a voice we know while it is near the game's:
    // the game's runs a frame behind the device, ours is the smooth one.
    for (Voice& in : incoming_) {
        const double tolerance = 0.25 * in.clip->sampleRate;
        for (const Voice& p : playing_)
            if (sameVoice(p, in)) {
                double d = std::fabs(p.position - in.position);
                // Distance around the loop: in a 1000-sample clip, 990 and 10 are 20 apart, not
                // 980.
                if (in.loop) d = std::min(d, double(in.clip->samples.size()) - d);
                if (d < tolerance) in.position = p.position;
                break;
            }
    }
    std::swap(playing_, incoming_);
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    // Returning before takePending() leaves positions and any waiting list untouched.
    if (held_) return;
    takePending();
    for (Voice& v : playing_) {
        const auto& s = v.clip->samples;
        const double n = double(s.size());
        // Clip samples per output frame: a 24000 Hz clip on a 48000 Hz device at pitch 1 moves
        // 0.5.
        const double step = double(v.clip->sampleRate) / double(rate_) * v.pitch;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= n) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, n);
            }
            const size_t i = size_t(v.position);
            const float t = float(v.position - double(i));
            const float a = s[i];
            // Past the last sample, a loop blends into its start and other voices into silence.
            const float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            const float x = (a + (b - a) * t) * v.gain;
            out[2 * f] += x;
            out[2 * f + 1] += x;
            v.position += step;
        }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::erase_if(playing_, [](const Voice& v) { return !v.loop && v.position >= double(v.clip->samples.size()); });
}

}  // namespace fh
