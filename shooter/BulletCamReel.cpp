#include "shooter/BulletCamReel.h"

#include <algorithm>
#include <cmath>

#include "platform/Render.h"

namespace {

// The ride: how far behind, above and beside the bullet the camera rides,
// and how far ahead of it it looks.
constexpr float kBack = 0.5f;
constexpr float kRise = 0.09f;
constexpr float kSide = 0.05f;
constexpr float kAhead = 6;
// Over the last third of the ride the camera falls back by this much, so the
// target is seen whole as the bullet goes in.
constexpr float kFallBack = 1.0f;
// The ride slows to this share of its pace over the last metres to the target.
constexpr float kLastPace = 0.12f;
constexpr float kSlowing = 3;
constexpr int kRideSteps = 64;
// On the burst: the camera draws back to this distance, rises by this many
// degrees and turns about the burst by this many.
constexpr float kHoldDistance = 1.9f;
constexpr float kHoldRise = 6;
constexpr float kHoldTurn = 28;
// World seconds of the burst shown at most (slowed to a third over the
// hold), and the longest replay.
constexpr float kBurstShown = 0.75f;
constexpr float kLongest = 4;
// The trail behind the bullet (metres), and the real seconds it fades in after the hit.
constexpr float kTrail = 0.34f;
constexpr int kTrailParts = 5;
constexpr float kTrailFade = 0.25f;

const fh::Color kSlug{1, 0.86f, 0.45f, 1};
const fh::Color kHalo{1, 0.72f, 0.32f, 0.3f};
const fh::Color kTrailColour{1, 0.93f, 0.75f, 0.6f};

float smooth(float u) {
    u = fh::clamp01(u);
    return u * u * (3 - 2 * u);
}

// A world matrix from a position, a rotation and a scale.
void place(fh::Vec3 p, fh::Quat q, fh::Vec3 s, float m[16]) {
    const fh::Vec3 x = q * fh::Vec3{s.x, 0, 0}, y = q * fh::Vec3{0, s.y, 0}, z = q * fh::Vec3{0, 0, s.z};
    const float v[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
    std::copy(std::begin(v), std::end(v), m);
}

void shape(fh::Still& out, const std::shared_ptr<const fh::Mesh>& mesh, fh::Vec3 p, fh::Quat q, fh::Vec3 s,
           fh::Color c) {
    fh::Still::Shape sh;
    sh.mesh = mesh;
    place(p, q, s, sh.model);
    sh.color = c;
    sh.unlit = true;
    out.shapes.push_back(std::move(sh));
}

const std::shared_ptr<const fh::Mesh>& ball() {
    static const std::shared_ptr<const fh::Mesh> m = fh::Mesh::sphere(1, 4, 8);
    return m;
}

const std::shared_ptr<const fh::Mesh>& bar() {
    static const std::shared_ptr<const fh::Mesh> m = fh::Mesh::box({1, 1, 1});
    return m;
}

// Where the camera rides relative to the bullet, `back` behind it, at the
// ride's angle, in the frame of the way the bullet flies.
fh::Vec3 behind(fh::Vec3 way, float back) {
    const fh::Vec3 right = fh::normalize(fh::cross(fh::Vec3::up(), way));
    const fh::Vec3 up = fh::cross(way, right);
    return (-way * kBack + up * kRise + right * kSide) * (back / kBack);
}

// The offset `o` raised by `degrees` and turned about the vertical by `turn`.
fh::Vec3 swing(fh::Vec3 o, float degrees, float turn) {
    const float len = fh::length(o);
    if (len < 1e-5f) return o;
    const fh::Vec3 d = o / len;
    fh::Vec3 flat{d.x, 0, d.z};
    const float fl = fh::length(flat);
    flat = fl > 1e-5f ? flat / fl : fh::Vec3{0, 0, -1};
    const float el = std::asin(std::clamp(d.y, -1.0f, 1.0f)) + degrees * fh::kDegToRad;
    const fh::Vec3 raised = flat * std::cos(el) + fh::Vec3::up() * std::sin(el);
    return (fh::Quat::euler(0, turn, 0) * raised) * len;
}

}  // namespace

BulletCamReel::BulletCamReel(std::shared_ptr<const Shot> shot, fh::CutawayOverlay overlay)
    : shot_(std::move(shot)), overlay_(std::move(overlay)) {
    const auto& f = shot_->flight;
    if (f.empty()) return;
    // The bullet waits at the muzzle for its first step before it is launched.
    for (size_t i = 1; i < f.size() && fh::distance(f[i].position, f[0].position) < 1e-4f; ++i) from_ = i;
    launch_ = f[from_].time;
    impact_ = f.back().position;
    const fh::Vec3 flown = impact_ - f[from_].position;
    const float path = fh::length(flown);
    way_ = path > 0.01f ? flown / path : fh::normalize(shot_->aim);
    path_ = path;
    chase_ = std::clamp(0.95f + path / 40, 1.1f, 1.8f);
    // Full pace until the last few metres, then slowing to a crawl: the share
    // of the ride's time spent by each share of the path.
    ride_.assign(kRideSteps + 1, 0);
    for (int i = 1; i <= kRideSteps; ++i) {
        const float left = path * (1 - (float(i) - 0.5f) / kRideSteps);
        const float pace = kLastPace + (1 - kLastPace) * smooth(left / kSlowing);
        ride_[size_t(i)] = ride_[size_t(i) - 1] + 1 / pace;
    }
    for (float& r : ride_) r /= ride_.back();
    burst_ = std::min(2.2f, kLongest - chase_);
    if (!shot_->burst.empty()) burstSpan_ = std::min(kBurstShown, shot_->burst.back().time - shot_->burst.front().time);
}

float BulletCamReel::flown(float t) const {
    const float q = fh::clamp01(t / chase_);
    auto it = std::upper_bound(ride_.begin(), ride_.end(), q);
    if (it == ride_.begin()) return 0;
    if (it == ride_.end()) return 1;
    const size_t i = size_t(it - ride_.begin()) - 1;
    const float span = ride_[i + 1] - ride_[i];
    const float k = span > 0 ? (q - ride_[i]) / span : 1;
    return (float(i) + k) / float(ride_.size() - 1);
}

float BulletCamReel::worldTime(float t) const { return launch_ + (shot_->hitAt - launch_) * flown(t); }

fh::Vec3 BulletCamReel::flightAt(float w) const {
    const auto& f = shot_->flight;
    if (f.empty()) return {};
    if (w <= f[from_].time) return f[from_].position;
    for (size_t i = from_ + 1; i < f.size(); ++i) {
        if (w > f[i].time) continue;
        const float span = f[i].time - f[i - 1].time;
        const float k = span > 0 ? (w - f[i - 1].time) / span : 1;
        return f[i - 1].position + (f[i].position - f[i - 1].position) * k;
    }
    return f.back().position;
}

bool BulletCamReel::bulletAt(float t, fh::Vec3& at) const {
    if (shot_->flight.empty() || t >= chase_) return false;
    at = flightAt(worldTime(t));
    return true;
}

void BulletCamReel::drawBullet(float w, float fade, fh::Still& out) const {
    const fh::Quat q = fh::Quat::lookRotation(way_);
    const fh::Vec3 at = flightAt(w);
    if (fade >= 1) {
        shape(out, ball(), at, q, {0.014f, 0.014f, 0.06f}, kSlug);
        shape(out, ball(), at, q, {0.028f, 0.028f, 0.09f}, kHalo);
    }
    // The trail thins and fades towards its tail, and is never longer than the flight so far.
    const float trail = std::min(kTrail, fh::distance(at, flightAt(launch_)));
    if (trail < 1e-3f || fade <= 0) return;
    const float part = trail / kTrailParts;
    for (int i = 0; i < kTrailParts; ++i) {
        const float k = 1 - float(i) / kTrailParts;
        const fh::Vec3 mid = at - way_ * (part * (float(i) + 0.5f));
        fh::Color c = kTrailColour;
        c.a *= k * fade;
        shape(out, bar(), mid, q, {0.012f * k + 0.003f, 0.012f * k + 0.003f, part}, c);
    }
}

void BulletCamReel::drawBurst(float w, fh::Still& out) const {
    const auto& b = shot_->burst;
    if (b.empty()) return;
    size_t i = 1;
    while (i < b.size() && b[i].time < w) ++i;
    if (i >= b.size()) return out.append(b.back().still);
    const float span = b[i].time - b[i - 1].time;
    const float k = span > 0 ? (w - b[i - 1].time) / span : 1;
    fh::Still::between(b[i - 1].still, b[i].still, k, out);
}

fh::CutawayView BulletCamReel::chaseView(float u) const {
    const float x = flown(u * chase_);
    const fh::Vec3 at = flightAt(launch_ + (shot_->hitAt - launch_) * x);
    // The camera lets the bullet go ahead over the last metre and a half.
    const float left = path_ * (1 - x);
    fh::CutawayView v;
    v.position = at + behind(way_, kBack + kFallBack * smooth(1 - left / 1.5f));
    v.rotation = fh::Quat::lookRotation(at + way_ * kAhead - v.position);
    // A slow push in as the target comes up.
    v.fieldOfView = 52 - 6 * smooth(u);
    v.nearClip = 0.02f;
    return v;
}

fh::CutawayView BulletCamReel::holdView(float u, fh::Vec3 focus) const {
    const fh::Vec3 start = behind(way_, kBack + kFallBack);
    const float e = 1 - (1 - u) * (1 - u) * (1 - u);
    const float distance = fh::length(start) + (kHoldDistance - fh::length(start)) * e;
    fh::CutawayView v;
    v.position = impact_ + fh::normalize(swing(start, kHoldRise * e, kHoldTurn * u)) * distance;
    // The look comes from ahead of the bullet down onto the burst.
    const float settle = smooth(u / 0.4f);
    const fh::Vec3 look = impact_ + way_ * (kAhead * (1 - settle)) + (focus - impact_) * settle;
    v.rotation = fh::Quat::lookRotation(look - v.position);
    v.fieldOfView = 46 + 4 * e;
    v.nearClip = 0.02f;
    return v;
}

void BulletCamReel::frame(float t, fh::CutawayFrame& out) const {
    if (t < chase_) {
        out.backdrop = shot_->before.get();
        drawBullet(worldTime(t), 1, out.moving);
        out.view = chaseView(t / chase_);
        return;
    }
    const float u = burst_ > 0 ? fh::clamp01((t - chase_) / burst_) : 1;
    const float w = shot_->hitAt + burstSpan_ * u;
    out.backdrop = shot_->after.get();
    drawBurst(w, out.moving);
    // The look follows the pieces a little as they fly apart.
    fh::Vec3 middle = impact_;
    if (!out.moving.shapes.empty()) {
        fh::Vec3 sum;
        for (const fh::Still::Shape& sh : out.moving.shapes) sum += fh::Vec3{sh.model[12], sh.model[13], sh.model[14]};
        middle = sum / float(out.moving.shapes.size());
    }
    const float fade = 1 - (t - chase_) / kTrailFade;
    if (fade > 0) drawBullet(shot_->hitAt, fade, out.moving);
    out.view = holdView(u, impact_ + (middle - impact_) * 0.4f);
}
