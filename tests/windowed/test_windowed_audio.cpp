// The mixer: every voice with its clip, volume, pitch, loop and mute.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/windowed/AudioMixer.h"

using namespace fh;

namespace {

// A clip of constant level, so mixed samples read back the gain directly.
std::shared_ptr<const AudioClip> level(float value, int samples, int rate = 1000) {
    auto c = std::make_shared<AudioClip>();
    c->name = "level";
    c->sampleRate = rate;
    c->samples.assign(size_t(samples), value);
    return c;
}

// A rising ramp 0, 1, 2, ... (scaled), to read play positions back.
std::shared_ptr<const AudioClip> ramp(int samples, int rate = 1000) {
    auto c = std::make_shared<AudioClip>();
    c->name = "ramp";
    c->sampleRate = rate;
    for (int i = 0; i < samples; ++i) c->samples.push_back(float(i) / 1000.0f);
    return c;
}

AudioMixer::Voice voice(std::shared_ptr<const AudioClip> clip, float gain = 1, float pitch = 1, bool loop = false) {
    AudioMixer::Voice v;
    v.source = &v;  // any stable identity
    v.clip = std::move(clip);
    v.gain = gain;
    v.pitch = pitch;
    v.loop = loop;
    return v;
}

std::vector<float> mix(AudioMixer& m, int frames) {
    std::vector<float> out(size_t(frames) * 2);
    m.mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(AudioMixer, VoicesAddUpAtTheirVolumesAndMutedOnesAreSilent) {
    struct Case {
        float gainA, gainB, expected;
    };
    const Case cases[] = {{1, 0, 0.25f}, {0.5f, 0, 0.125f}, {1, 1, 0.5f}, {0, 0, 0}, {4, 4, 1}};  // clipped at 1
    for (const Case& c : cases) {
        AudioMixer m(1000);
        auto a = voice(level(0.25f, 100), c.gainA);
        auto b = voice(level(0.25f, 100), c.gainB);
        b.source = nullptr;
        std::vector<AudioMixer::Voice> list{a, b};
        m.submit(list);
        const auto out = mix(m, 10);
        EXPECT_FLOAT_EQ(out[0], c.expected);
        EXPECT_FLOAT_EQ(out[1], c.expected);  // both channels
    }
}

TEST(AudioMixer, PitchAndRateSetTheSpeedAndClipsEndUnlessLooping) {
    AudioMixer m(1000);
    std::vector<AudioMixer::Voice> list{voice(ramp(100), 1, 2)};
    m.submit(list);
    auto out = mix(m, 10);
    EXPECT_NEAR(out[2 * 5], 0.010f, 1e-6f);  // two clip samples per device sample
    out = mix(m, 50);                        // runs past the end
    EXPECT_EQ(m.playingVoices(), 0u);
    EXPECT_FLOAT_EQ(out[2 * 45], 0);

    AudioMixer half(2000);  // a 1000 Hz clip on a 2000 Hz device: half a sample a step
    std::vector<AudioMixer::Voice> slow{voice(ramp(100))};
    half.submit(slow);
    out = mix(half, 4);
    EXPECT_NEAR(out[2 * 3], 0.0015f, 1e-6f);

    AudioMixer looping(1000);
    std::vector<AudioMixer::Voice> loop{voice(ramp(10), 1, 1, true)};
    looping.submit(loop);
    out = mix(looping, 25);
    EXPECT_NEAR(out[2 * 23], 0.003f, 1e-6f);
    EXPECT_EQ(looping.playingVoices(), 1u);
}

TEST(AudioMixer, HeldItIsSilentAndGoesOnWhereItStood) {
    AudioMixer m(1000);
    std::vector<AudioMixer::Voice> voices{voice(ramp(1000), 1, 1, true)};
    m.submit(voices);
    mix(m, 30);
    m.setHeld(true);
    for (float x : mix(m, 200)) EXPECT_EQ(x, 0.0f);
    m.setHeld(false);
    EXPECT_NEAR(mix(m, 1)[0], 0.030f, 1e-6f) << "on from the 30th sample";
}

TEST(AudioMixer, AKnownVoiceRunsOnSmoothlyAndARestartJumpsBack) {
    AudioMixer m(1000);
    const auto clip = ramp(1000);
    std::vector<AudioMixer::Voice> list{voice(clip)};
    const void* source = list[0].source;
    m.submit(list);
    mix(m, 100);  // the device is 100 samples in
    // The game reports a position a little behind (it runs a frame late): ours stays.
    std::vector<AudioMixer::Voice> behind{voice(clip)};
    behind[0].source = source;
    behind[0].position = 84;
    m.submit(behind);
    EXPECT_NEAR(mix(m, 1)[0], 0.100f, 1e-6f);
    // play() from the start: far from ours, so the game's position wins.
    mix(m, 400);
    std::vector<AudioMixer::Voice> restart{voice(clip)};
    restart[0].source = source;
    m.submit(restart);
    EXPECT_NEAR(mix(m, 1)[0], 0.0f, 1e-6f);
    // A voice the game no longer plays stops.
    std::vector<AudioMixer::Voice> none;
    m.submit(none);
    mix(m, 1);
    EXPECT_EQ(m.playingVoices(), 0u);
}
