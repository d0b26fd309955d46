// App services: quit, web pages, platform query, screen size and random numbers.
// Each acts on the running Engine (a new one starts with no quit asked, no
// pages opened, its configured screen size and its seed); without one there is
// nothing to act on, and Engine::current() says so.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

enum class RuntimePlatform { Android, IPhone, Desktop };

class App {
public:
    // Asks the app to quit at the end of this frame: every live component gets
    // onAppQuit(), then the store is flushed.
    static void quit();
    static bool quitRequested();
    // Records the address and hands it to the opener, if any: windowed play
    // sets one that gives it to the system browser as data, never through a
    // shell. Headless, scripted and test runs set none: only recorded.
    static void openUrl(std::string_view url);
    static const std::vector<std::string>& openedUrls();
    // The running Engine's opener (a new one starts with none).
    static void setUrlOpener(std::function<void(const std::string&)> opener);
    // Desktop on a new Engine, so tests set it after creating theirs.
    static RuntimePlatform platform();
    static void setPlatform(RuntimePlatform p);  // tests
    // The screen takes touches (a phone, a tablet, the page on one): the game
    // words its hints for a finger rather than keys. False on a new Engine;
    // the play loops set it.
    static bool touchScreen();
    static void setTouchScreen(bool touch);
};

class Screen {
public:
    static int width();
    static int height();
    static void setSize(int w, int h);  // backends; a new Engine sets its config's size (1920 x 1080)
};

// Seedable random numbers; every draw of the game comes from here. Our own
// generator (xoshiro128**, seeded through splitmix64) and our own
// distributions, so a seed gives the same draws on every platform. The Engine
// seeds it from its config.
class Random {
public:
    static void seed(uint32_t s);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the
    // range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    static float range(float min, float max);
    static float value();  // [0, 1]
};

}  // namespace fh
