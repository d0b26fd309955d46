// Command-line options of the game binary (see docs/driver.md).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Ads.h"
#include "platform/Analytics.h"

// The range of --fps.
constexpr int kMinFps = 3;
constexpr int kMaxFps = 1000;

struct Options {
    bool headless = false;
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::optional<std::string> prefs;   // the store's file; the user's data folder otherwise
    uint32_t seed = 1;
    int fps = 60;
    int scene = 0;
    std::optional<std::string> screenshot;
    fh::LocalAdService::Mode ads = fh::LocalAdService::Mode::Ok;
    fh::LocalAnalyticsService::Mode analytics = fh::LocalAnalyticsService::Mode::Ok;
    std::optional<int> bot;  // number of duels
    // The screen size the game sees (--screen WxH): headless, 1920 x 1080
    // otherwise; in a window, the window's size.
    std::optional<int> screenWidth, screenHeight;
    std::optional<std::string> record;  // --record: the replay's file (the bot: its folder)
    std::optional<std::string> replay;  // --replay: the replay to play
    bool verify = false;                // --verify: say whether the replay played the same
    bool help = false;  // --help: print usageText() and exit
    // The window's size in pixels (--window WxH); 1280 x 720 otherwise.
    int windowWidth = 1280;
    int windowHeight = 720;
    // --bullet-cam on|off: the replay of the player's best hit (a cutaway).
    std::optional<bool> bulletCam;
};

// Whether the bullet camera plays: as --bullet-cam says; otherwise on in the
// played game (a window or a page) and off in a run the driver or the bot
// plays, so its output stays what it was.
bool bulletCamOn(const Options& o);

// Parses argv; on a bad option returns false with the reason in `error`.
// --help ends the parsing: the options before it are not checked.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);

// What --help prints.
const char* usageText();
