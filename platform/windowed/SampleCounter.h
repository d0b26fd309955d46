// Counts the fragments a frame's draws shade, by occlusion queries: the
// samples that pass the depth test over the draws between begin() and end()
// (what a draw's fragment shader runs for, less what early depth rejects),
// pass by pass. For measuring how often a frame paints its pixels: a desktop
// GL's GL_SAMPLES_PASSED only (ES 3.0 and WebGL2 answer whether any passed,
// not how many), and off unless asked for, so a frame pays nothing for it.
#pragma once

#include <cstdint>

#include "platform/windowed/Gl.h"

namespace fh {

class SampleCounter {
public:
    // The passes of a frame counted apart.
    enum Pass { Shadow, View, Interface, kPasses };

    SampleCounter() = default;
    ~SampleCounter();
    SampleCounter(const SampleCounter&) = delete;
    SampleCounter& operator=(const SampleCounter&) = delete;

    // Needs a current context; counting is possible only where `es` is false.
    void init(bool es);
    bool possible() const { return possible_; }
    // Counts the passes of the frames drawn from now on (where possible).
    void setOn(bool on);
    bool on() const { return on_; }

    // Around the draws of `pass` (one pass at a time; again for the same pass
    // in a frame adds to it). Nothing while off.
    void begin(Pass pass);
    void end();
    // A new frame: the counts of the last one are let go.
    void startFrame();
    // The samples the last frame's `pass` passed (waits for the GPU); -1
    // when it was not counted.
    int64_t samples(Pass pass);

private:
    static constexpr int kMaxQueries = 16;
    struct Query {
        GLuint id = 0;
        Pass pass = View;
    };
    bool possible_ = false, on_ = false;
    Query queries_[kMaxQueries];
    int used_ = 0;
    bool open_ = false;
    bool counted_[kPasses] = {};
};

}  // namespace fh
