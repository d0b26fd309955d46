// The state behind the engine layer's static facades (App, Screen, Random,
// Input, Audio, Vibration, RenderSettings, Log, Cutaway), held by each Engine: a new
// engine starts from these defaults, and nothing of an earlier one survives
// it. The facades reach it through Engine::current(). Only the engine layer's
// own sources include this header; game code uses the facades.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Cutaway.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace fh {

struct AppState {
    bool quitRequested = false;
    std::vector<std::string> urls;
    std::function<void(const std::string&)> opener;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    bool touchScreen = false;
    int width = 1920;  // Screen
    int height = 1080;
};

// xoshiro128** (Blackman and Vigna), seeded through splitmix64.
struct RandomState {
    uint32_t s[4] = {1, 2, 3, 4};
    void seed(uint32_t seed);
    uint32_t next();
};

struct InputState {
    std::map<std::string, float, std::less<>> axes;
    std::vector<Touch> touches;
};

struct AudioState {
    std::vector<AudioEvent> history;
    int vibrations = 0;
    // The sources that were given a voice and may still play: advanceVoices()
    // walks these, not every component of the scene, in every frame.
    std::vector<Ref<AudioSource>> sounding;
};

struct RenderState {
    float skyExposure = 1;
    Color ambient{0.45f, 0.45f, 0.5f, 1};
    float ambientIntensity = 1;
    Color skyTop{0.3f, 0.5f, 0.85f, 1};
    Color skyHorizon{0.75f, 0.85f, 0.95f, 1};
};

// The sink lines go to while this engine runs (see Log.h).
struct LogState {
    Log::Sink sink;
    // Taken over from the process when the engine started; handed back at
    // its end unless a sink was set meanwhile.
    bool sinkReplaced = false;
    // (who, class) pairs fh::liveFor has warned about in this run.
    std::vector<std::pair<std::string, std::string>> missingWarned;
};

struct CutawayState {
    bool enabled = false;
    std::shared_ptr<const CutawayReel> reel;  // the playing one
    float elapsed = 0;
    CutawayFrame frame;
    int started = 0;
};

struct EngineState {
    AppState app;
    RandomState random;
    InputState input;
    AudioState audio;
    RenderState render;
    LogState log;
    CutawayState cutaway;
};

// Log's side of an engine's start and end: lines go to the engine's log while
// it runs, and the process's sink passes to it and back.
void attachEngineLog(LogState& log);
void detachEngineLog(LogState& log);

}  // namespace fh
