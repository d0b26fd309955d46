// The script driver: runs the game from commands, one a line, between frames
// (see docs/driver.md). Output goes to one stream: query results, echoed log
// lines and "error: WHY" lines, in the order they happen.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fh {
class Engine;
}

class Driver {
public:
    Driver(fh::Engine& engine, std::ostream& out);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs every line of `in` until its end or `quit`.
    void runScript(std::istream& in);
    // Runs one line; false once the script should end (quit).
    bool runLine(std::string_view line);
    // A line past script::kMaxLine, skipped: the error a script gets for it.
    void lineTooLong();

    // Writes the frame drawn last as PNG (windowed runs); without it the
    // screenshot command reports that it needs the window.
    using Screenshot = std::function<bool(const std::string& path)>;
    void setScreenshot(Screenshot s) { screenshot_ = std::move(s); }

    // Some command could not be carried out.
    bool failed() const { return errors_ > 0; }
    int errors() const { return errors_; }
    bool quit() const { return quit_; }

private:
    void error(const std::string& why);
    void frames(int n);

    void cmdWait(std::string_view args);
    void cmdFrames(std::string_view args);
    void cmdButton(std::string_view verb, std::string_view handler);
    void cmdCall(std::string_view args);
    void cmdSlide(std::string_view args);
    void cmdType(std::string_view args);
    void cmdAxis(std::string_view args);
    void cmdDrag(std::string_view args);
    void cmdAim(std::string_view tag);
    void cmdSet(std::string_view args);
    void cmdSetpref(std::string_view args);
    void cmdAdEnd(bool watched);

    void queryGet(std::string_view address);
    void queryPref(std::string_view key);
    void queryPanel(std::string_view n);
    // What the game shows and plays, and what changed since last asked
    // (app/DriverWatch.cpp).
    void querySounds(std::string_view args);
    void queryView(std::string_view tag);
    void queryLoading();
    void queryObjects(std::string_view args);
    void watch();
    void recordLoadingFrame();

    void cmdScreenshot(std::string_view file);

    fh::Engine& engine_;
    std::ostream& out_;
    Screenshot screenshot_;
    int errors_ = 0;
    bool quit_ = false;

    size_t soundsSeen_ = 0;  // entries of the audio record already reported
    struct Counts {
        int spawned = 0;
        int destroyed = 0;
    };
    std::map<std::string, Counts> objectCounts_;  // by tag, since last asked
    std::vector<std::string> loadingFrames_;      // since last asked
};
