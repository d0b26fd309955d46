/*
 * Reads the command line in one pass from left to right, writing values straight into the caller's
 * Options, and checks afterwards which options go together. A field whose option is absent keeps
 * the default it came with, and a repeated option replaces its earlier value. When parsing fails,
 * the fields set so far stay set. The choice of bullet camera may still be open after parsing;
 * bulletCamOn settles it from the finished options.
 */
#include "app/Options.h"

#include <string_view>
#include <utility>

#include "app/Formats.h"

namespace {

bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// WIDTHxHEIGHT within the sizes a window or screen can have.
bool size(std::string_view v, int& w, int& h) {
    // The split is at the first 'x': 1280x720 gives 1280 and 720, while 1x2x3 leaves 2x3 as the
    // height, which readNumber refuses because it reads a number whole or not at all. The npos
    // test comes first because npos + 1 would wrap to 0.
    const size_t x = v.find('x');
    return x != std::string_view::npos && text::readNumber(v.substr(0, x), w) && text::readNumber(v.substr(x + 1), h) && w >= 160 &&
           h >= 120 && w <= 8192 && h <= 8192;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    // Options::windowWidth has a default, so its value cannot tell whether --window was given;
    // this flag can, for the clash with --screen below.
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Steps i on to the next argument, so the loop does not read it as an option. It is taken
        // whatever it looks like: --script --headless makes --headless the script's name.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--script") {
            if (!value(v)) return false;
            out.script = std::string(v);
        } else if (a == "--prefs") {
            if (!value(v)) return false;
            out.prefs = std::string(v);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The seed is unsigned, so -1 is refused, and so is 4294967296, one past the largest
            // 32-bit value.
            if (!text::readNumber(v, out.seed)) return fail(error, "--seed needs a whole number");
        } else if (a == "--fps") {
            if (!value(v)) return false;
            // The engine cuts a frame at 1/3 s, so fewer than 3 frames a second
            // would not last 1/N s each.
            if (!text::readNumber(v, out.fps) || out.fps < kMinFps || out.fps > kMaxFps)
                return fail(error, "--fps needs a whole number from " + std::to_string(kMinFps) + " to " +
                                       std::to_string(kMaxFps));
        } else if (a == "--scene") {
            if (!value(v)) return false;
            if (!text::readNumber(v, out.scene) || out.scene < 0 || out.scene > 3) return fail(error, "--scene needs 0, 1, 2 or 3");
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            out.screenshot = std::string(v);
        } else if (a == "--ads") {
            if (!value(v)) return false;
            if (!fh::parseAdMode(v, out.ads)) return fail(error, "--ads needs ok, slow, failing or offline");
        } else if (a == "--window") {
            if (!value(v)) return false;
            // size can write both numbers before it finds them out of range, so they are held here
            // until it accepts them.
            int w = 0, h = 0;
            if (!size(v, w, h)) return fail(error, "--window needs WIDTHxHEIGHT, from 160x120 to 8192x8192");
            out.windowWidth = w;
            out.windowHeight = h;
            window = true;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            if (!size(v, w, h)) return fail(error, "--screen needs WIDTHxHEIGHT, from 160x120 to 8192x8192");
            out.screenWidth = w;
            out.screenHeight = h;
        } else if (a == "--analytics") {
            if (!value(v)) return false;
            if (!fh::parseAnalyticsMode(v, out.analytics)) return fail(error, "--analytics needs ok, failing or slow");
        } else if (a == "--record") {
            if (!value(v)) return false;
            out.record = std::string(v);
        } else if (a == "--replay") {
            if (!value(v)) return false;
            out.replay = std::string(v);
        } else if (a == "--verify") {
            out.verify = true;
        } else if (a == "--bullet-cam") {
            if (!value(v)) return false;
            if (v != "on" && v != "off") return fail(error, "--bullet-cam needs on or off");
            out.bulletCam = v == "on";
        } else if (a == "--help" || a == "-h") {
            out.help = true;
            return true;
        } else if (a == "--bot") {
            if (!value(v)) return false;
            int n = 0;
            // 0 duels is accepted and still counts as giving --bot: the checks below and
            // bulletCamOn ask whether the option is present, not what number it holds.
            if (!text::readNumber(v, n) || n < 0) return fail(error, "--bot needs a whole number of duels");
            out.bot = n;
        } else {
            error = "unknown option " + std::string(a);
            return false;
        }
    }
    // These checks wait for the end of the loop so that the order of the options does not matter.
    // The width and height of --screen are set together, so testing the width covers both.
    if (window && out.screenWidth) return fail(error, "--screen sets the window's size too: give one of --screen and --window");
    // In a window the two sizes are one: --screen 800x600 replaces the default 1280 by 720.
    // Headless runs leave the window fields alone.
    if (!out.headless && out.screenWidth) {
        out.windowWidth = *out.screenWidth;
        out.windowHeight = *out.screenHeight;
    }
    if (out.replay && (out.script || out.bot || out.record))
        return fail(error, "--replay plays a recorded run: it takes no --script, --bot or --record");
    if (out.verify && !out.replay) return fail(error, "--verify needs --replay");
    if (out.headless && out.replay && !out.verify) return fail(error, "--headless --replay needs --verify");
    if (out.headless && !out.script && !out.bot && !out.replay) {
        error = "--headless needs --script or --bot";
        return false;
    }
    if (out.headless && out.screenshot) {
        error = "--screenshot needs the window";
        return false;
    }
    if (out.screenshot && !out.script && !out.replay) {
        error = "--screenshot needs --script";
        return false;
    }
    return true;
}

// An explicit on or off wins. Otherwise a windowed run without script or bot gives true, a
// windowed replay included, since o.replay is not asked; --headless --replay --verify gives false
// through the headless test.
bool bulletCamOn(const Options& o) { return o.bulletCam.value_or(!o.headless && !o.script && !o.bot); }

// The limits and defaults in this text are written by hand, so a change to kMinFps, kMaxFps, the
// size limits or a default in Options has to be made here as well.
const char* usageText() {
    return R"(usage: fernhollow [OPTIONS]
  Plays Fernhollow in a window, or runs it from a script (see docs/driver.md).

  --headless          no window and no sound device, a fixed frame time; needs --script or --bot
  --script FILE       run the commands of FILE, one a line ("-": standard input)
  --prefs FILE        the preferences store to use (created if absent)
  --seed N            seed of every random draw (default 1)
  --fps N             frames a second of the fixed frame time, 3 to 1000 (default 60)
  --scene N           the scene to start in: 0 launch (default), 1 main, 2 practice, 3 second weapon
  --screen WxH        the screen size the game sees (headless default 1920x1080; in a window, its size)
  --window WxH        the window's size (default 1280x720)
  --ads MODE          the ad service: ok (default), slow, failing or offline
  --analytics MODE    the analytics service: ok (default), failing or slow (its dependency check
                      answers 5 s after the main scene asks for it, as the scene starts)
  --screenshot FILE   windowed, with --script: write the last frame as PNG at the end
  --bot N             headless: play N whole duels through the controls and print a summary
  --record PATH       write the replay of this run to file PATH (with --bot: one file a duel in folder PATH)
  --replay FILE       play a recorded replay in the window (its own seed, store and inputs)
  --verify            with --replay: print how it came out against the recording; exit 0 only when the same
  --bullet-cam on|off the replay of the player's best hit after the turn (default: on when
                      played, off with --script or --bot)
  --help              print this and exit
)";
}
