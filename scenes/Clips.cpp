/*
 * Builds each clip by adding decaying tones and low-passed noise onto a silent buffer, then
 * limiting the sum to the range -1 to 1. The public functions keep their result in a local static,
 * so the first call does the work and later calls return the same read-only clip. Starts and
 * lengths are in seconds, and decay is a rate per second. The noise seeds are fixed, so the draws
 * are the same in every run.
 */
#include "scenes/Clips.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace clips {
namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

// Our own noise source, so building a scene never moves the game's random draws.
struct Noise {
    uint32_t state;
    float next() {
        // Relies on unsigned arithmetic wrapping at 32 bits, which C++ defines.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in this kind of generator. The remaining 24
        // bits divided by 2^23 give 0 to just under 2, so the result lies from -1 to just under 1.
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

std::shared_ptr<fh::AudioClip> blank(const char* name, float seconds) {
    auto c = std::make_shared<fh::AudioClip>();
    c->name = name;
    c->sampleRate = kRate;
    // The fraction is cut off: 0.45 s gives 9922 samples.
    c->samples.assign(size_t(seconds * kRate), 0.0f);
    return c;
}

// The tone and its decay advance by one fixed step a sample (a rotating
// phasor and a constant factor): a sine and an exponential per sample made
// the clips most of the main scene's build time.
void addTone(fh::AudioClip& c, float start, float length, float freq, float gain, float decay) {
    size_t from = size_t(start * kRate), n = size_t(length * kRate);
    const double w = double(kTwoPi) * freq / kRate, cw = std::cos(w), sw = std::sin(w);
    const double fade = std::exp(-double(decay) / kRate);
    // re and im are the cosine and sine of the current phase. Starting at phase 0 makes the tone
    // begin at zero, without a jump.
    double re = 1, im = 0, env = gain;
    for (size_t i = 0; i < n && from + i < c.samples.size(); ++i) {
        c.samples[from + i] += float(env * im);
        // The new cosine waits in r because the next line still needs the old one.
        const double r = re * cw - im * sw;
        im = im * cw + re * sw;
        re = r;
        env *= fade;
    }
}

// Noise through a one-pole low-pass: `smooth` near 1 keeps only the rumble.
void addNoise(fh::AudioClip& c, float start, float length, float gain, float decay, float smooth, uint32_t seed) {
    Noise noise{seed};
    size_t from = size_t(start * kRate), n = size_t(length * kRate);
    const double fade = std::exp(-double(decay) / kRate);
    double env = gain;
    float y = 0;
    for (size_t i = 0; i < n && from + i < c.samples.size(); ++i) {
        // The weights add up to 1, so y stays within the noise's range. With smooth 0 the noise
        // passes unchanged, as in glass; with 0.97 each draw moves y by only 3% of the gap.
        y = smooth * y + (1 - smooth) * noise.next();
        c.samples[from + i] += float(env * y);
        env *= fade;
    }
}

void clampAll(fh::AudioClip& c) {
    // Layers add up: the gains in gunShot total 2.05, so peaks can pass 1 before this.
    for (float& s : c.samples) s = s > 1 ? 1 : (s < -1 ? -1 : s);
}

std::shared_ptr<const fh::AudioClip> finish(std::shared_ptr<fh::AudioClip> c) {
    clampAll(*c);
    return c;
}

}  // namespace

std::shared_ptr<const fh::AudioClip> gunShot() {
    static auto clip = [] {
        auto c = blank("gunShot", 0.45f);
        addNoise(*c, 0, 0.45f, 0.95f, 14, 0.1f, 7);
        // A duller layer that fades more slowly than the first, leaving a tail after the crack.
        addNoise(*c, 0, 0.45f, 0.6f, 6, 0.85f, 11);
        addTone(*c, 0, 0.2f, 90, 0.5f, 18);
        return finish(c);
    }();
    return clip;
}

std::shared_ptr<const fh::AudioClip> glass() {
    static auto clip = [] {
        auto c = blank("succesGlass", 0.7f);
        addNoise(*c, 0, 0.3f, 0.7f, 20, 0.0f, 23);
        for (float f : {1760.0f, 2349.0f, 3136.0f}) addTone(*c, 0.02f, 0.65f, f, 0.2f, 6);
        return finish(c);
    }();
    return clip;
}

std::shared_ptr<const fh::AudioClip> click() {
    static auto clip = [] {
        auto c = blank("click", 0.06f);
        addTone(*c, 0, 0.06f, 1200, 0.5f, 80);
        return finish(c);
    }();
    return clip;
}

std::shared_ptr<const fh::AudioClip> music() {
    static auto clip = [] {
        // Four bars of a calm arpeggio, seamless when looped.
        const float beat = 0.3f;
        const float notes[] = {220.0f, 277.2f, 329.6f, 440.0f, 196.0f, 246.9f, 293.7f, 392.0f,
                               174.6f, 220.0f, 261.6f, 349.2f, 196.0f, 246.9f, 293.7f, 392.0f};
        auto c = blank("music", beat * 16);
        for (int i = 0; i < 16; ++i) {
            addTone(*c, beat * i, beat, notes[i], 0.25f, 4);
            // On every fourth note a bass an octave lower is held for four beats. The last starts
            // at beat 12 and ends with the buffer, so nothing is cut at the loop point.
            if (i % 4 == 0) addTone(*c, beat * i, beat * 4, notes[i] / 2, 0.15f, 1);
        }
        return finish(c);
    }();
    return clip;
}

std::shared_ptr<const fh::AudioClip> thunder() {
    static auto clip = [] {
        auto c = blank("thunder", 2.0f);
        addNoise(*c, 0, 2.0f, 1.0f, 1.8f, 0.97f, 31);
        addNoise(*c, 0.3f, 1.5f, 0.8f, 2.5f, 0.95f, 37);
        return finish(c);
    }();
    return clip;
}

std::shared_ptr<const fh::AudioClip> coin() {
    static auto clip = [] {
        auto c = blank("coin", 0.4f);
        addTone(*c, 0, 0.12f, 988, 0.4f, 10);
        // Starts 0.04 s before the first tone ends, so the two overlap, and fills the clip to its
        // end.
        addTone(*c, 0.08f, 0.32f, 1319, 0.4f, 8);
        return finish(c);
    }();
    return clip;
}

std::shared_ptr<const fh::AudioClip> hit() {
    static auto clip = [] {
        auto c = blank("hit", 0.3f);
        addTone(*c, 0, 0.3f, 70, 0.8f, 15);
        addNoise(*c, 0, 0.1f, 0.4f, 40, 0.6f, 41);
        return finish(c);
    }();
    return clip;
}

std::shared_ptr<const fh::AudioClip> whoosh() {
    static auto clip = [] {
        auto c = blank("whoosh", 0.8f);
        Noise noise{53};
        float y = 0;
        for (size_t i = 0; i < c->samples.size(); ++i) {
            float t = float(i) / float(c->samples.size());
            y = 0.9f * y + 0.1f * noise.next();
            // Half a sine wave as the envelope: zero at the start, full at 0.4 s and back to
            // almost zero. addNoise can only fade, so the noise is made here.
            c->samples[i] = 0.8f * y * std::sin(3.14159f * t);
        }
        return finish(c);
    }();
    return clip;
}

}  // namespace clips
