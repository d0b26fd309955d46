#include "app/Options.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace {

bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

template <class T>
bool number(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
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
            if (!number(v, out.seed)) return fail(error, "--seed needs a whole number");
        } else if (a == "--fps") {
            if (!value(v)) return false;
            // The engine cuts a frame at 1/3 s, so fewer than 3 frames a second
            // would not last 1/N s each.
            if (!number(v, out.fps) || out.fps < kMinFps || out.fps > kMaxFps)
                return fail(error, "--fps needs a whole number from " + std::to_string(kMinFps) + " to " +
                                       std::to_string(kMaxFps));
        } else if (a == "--scene") {
            if (!value(v)) return false;
            if (!number(v, out.scene) || out.scene < 0 || out.scene > 3) return fail(error, "--scene needs 0, 1, 2 or 3");
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            out.screenshot = std::string(v);
        } else if (a == "--ads") {
            if (!value(v)) return false;
            if (!fh::parseAdMode(v, out.ads)) return fail(error, "--ads needs ok, slow, failing or offline");
        } else if (a == "--window") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string_view::npos || !number(v.substr(0, x), w) || !number(v.substr(x + 1), h) ||
                w < 160 || h < 120 || w > 8192 || h > 8192)
                return fail(error, "--window needs WIDTHxHEIGHT, from 160x120 to 8192x8192");
            out.windowWidth = w;
            out.windowHeight = h;
        } else if (a == "--bot") {
            if (!value(v)) return false;
            int n = 0;
            if (!number(v, n) || n < 0) return fail(error, "--bot needs a whole number of duels");
            out.bot = n;
        } else {
            error = "unknown option " + std::string(a);
            return false;
        }
    }
    if (out.headless && !out.script && !out.bot) {
        error = "--headless needs --script or --bot";
        return false;
    }
    if (out.headless && out.screenshot) {
        error = "--screenshot needs the window";
        return false;
    }
    if (out.screenshot && !out.script) {
        error = "--screenshot needs --script";
        return false;
    }
    return true;
}
