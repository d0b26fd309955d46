// Rotations. Euler (x, y, z) in degrees turns about z, then x, then y (world
// axes): q = qy * qx * qz.
#include <cmath>

#include "platform/Math.h"

namespace fh {

namespace {

// Rotation matrix rows of a unit quaternion.
struct Mat3 {
    // Indexed [row][column]. Column c is where axis c ends up, so the rotated forward is m[0][2],
    // m[1][2], m[2][2].
    float m[3][3];
};

Mat3 toMatrix(Quat q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
             {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
             {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}}};
}

// Takes the root for a component that is well away from zero, then divides the others by it. A
// half turn about y has diagonal -1, 1, -1 and trace -1, so the third branch runs: s = 4 and y =
// 1.
Quat fromMatrix(const Mat3& r) {
    const auto& m = r.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s};
    }
    return q;
}

// fmod keeps the sign, so -90 stays -90 and becomes 270. A tiny negative plus 360 can round to 360
// itself, which the last test turns into 0.
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * kDegToRad * 0.5f, hy = yDeg * kDegToRad * 0.5f, hz = zDeg * kDegToRad * 0.5f;
    const Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor turns first, so swapping factors changes the result.
    return qy * qx * qz;
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = normalize(forward);
    if (f == Vec3::zero()) return identity();
    Vec3 r = normalize(cross(up, f));
    if (r == Vec3::zero()) {
        // Looking straight along `up`: any right axis will do.
        r = normalize(cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f));
    }
    // Already of unit length, since f and r are perpendicular unit vectors.
    const Vec3 u = cross(f, r);
    Mat3 m{{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}};
    return fromMatrix(m);
}

Vec3 Quat::eulerAngles() const {
    const float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return {};
    const Mat3 r = toMatrix({x / l, y / l, z / l, w / l});
    const auto& m = r.m;
    // m[1][2] is -sin(x). Rounding may carry it just past 1, where asin would give NaN.
    const float sx = std::fmax(-1.0f, std::fmin(1.0f, -m[1][2]));
    const float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m[0][2], m[2][2]);
        ez = std::atan2(m[1][0], m[1][1]);
    } else {
        // Gimbal lock: z folds into y.
        ey = std::atan2(-m[2][0], m[0][0]);
        // With x at 90 only y - z can be told: euler(90, 30, 10) comes back as (90, 20, 0).
        ez = 0;
    }
    return {ex * kRadToDeg, wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates without building a matrix; lengths are kept only if q is a unit quaternion.
Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    // Nearly equal rotations blend linearly, as sin(th) would be close to zero and a d rounded
    // above 1 would make acos NaN. The division by l below restores unit length.
    if (d > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        const float th = std::acos(d);
        const float s = std::sin(th);
        wa = std::sin((1 - t) * th) / s;
        wb = std::sin(t * th) / s;
    }
    Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return l > 1e-12f ? Quat{q.x / l, q.y / l, q.z / l, q.w / l} : a;
}

}  // namespace fh
