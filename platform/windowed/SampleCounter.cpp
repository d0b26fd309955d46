/*
 * Gives each begin()/end() pair the next query of a fixed pool, and samples() adds up those tagged
 * with its pass; startFrame() rewinds the pool, so read the counts before it.
 */
#include "platform/windowed/SampleCounter.h"

namespace fh {

namespace {

// Desktop GL's counting occlusion query, which the ES 3.0 header leaves out.
constexpr GLenum kSamplesPassed = 0x8914;

}  // namespace

SampleCounter::~SampleCounter() {
    for (Query& q : queries_)
        if (q.id) gl::DeleteQueries(1, &q.id);
}

void SampleCounter::init(bool es) { possible_ = !es && gl::hasOptional(); }

void SampleCounter::setOn(bool on) {
    if (open_) end();
    on_ = on && possible_;
    startFrame();
}

void SampleCounter::startFrame() {
    // The query ids stay in their slots for later frames to reuse.
    used_ = 0;
    for (bool& c : counted_) c = false;
}

void SampleCounter::begin(Pass pass) {
    // GL allows one active query per target, so a nested begin() is ignored, as is a frame's
    // seventeenth.
    if (!on_ || open_ || used_ >= kMaxQueries) return;
    Query& q = queries_[used_++];
    if (!q.id) gl::GenQueries(1, &q.id);
    q.pass = pass;
    counted_[pass] = true;
    gl::BeginQuery(kSamplesPassed, q.id);
    open_ = true;
}

void SampleCounter::end() {
    if (!open_) return;
    gl::EndQuery(kSamplesPassed);
    open_ = false;
}

int64_t SampleCounter::samples(Pass pass) {
    // Two queries of 100 and 50 samples give 150; a counted pass that drew nothing gives 0, not
    // -1.
    if (!counted_[pass]) return -1;
    int64_t sum = 0;
    for (int i = 0; i < used_; ++i) {
        if (queries_[i].pass != pass) continue;
        GLuint n = 0;
        gl::GetQueryObjectuiv(queries_[i].id, GL_QUERY_RESULT, &n);
        sum += n;
    }
    return sum;
}

}  // namespace fh
