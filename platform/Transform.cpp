// Transforms: local position, rotation and scale; world values derived on read
// through the parent chain (translate, rotate, scale at each level).
#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace fh {

namespace {

float safeDiv(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }

Quat normalized(Quat q) {
    float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (l < 1e-12f) return Quat::identity();
    return {q.x / l, q.y / l, q.z / l, q.w / l};
}

// Versions come from one counter, so the largest version along a parent chain
// grows whenever any transform on it is written. The counter is the
// process's: it only rises, so no version is seen twice, even across engines.
uint64_t lastVersion = 0;

}  // namespace

uint64_t Transform::nextVersion() { return ++lastVersion; }

uint64_t Transform::lastWrite() { return lastVersion; }

uint64_t Transform::changeStamp() const {
    uint64_t stamp = 0;
    for (const Transform* t = this;;) {
        // Re-parenting writes nothing local; it is noticed here.
        GameObject* p = t->owner_->parent();
        if (p != t->versionParent_) {
            t->versionParent_ = p;
            t->version_ = nextVersion();
        }
        stamp = std::max(stamp, t->version_);
        if (!p) return stamp;
        t = &p->transform();
    }
}

void Transform::setLocalPosition(Vec3 p) {
    if (!(p == localPosition_)) touch();
    localPosition_ = p;
}

void Transform::setLocalRotation(Quat q) {
    const Quat n = normalized(q);
    if (!(n == localRotation_)) touch();
    localRotation_ = n;
    eulerStale_ = true;
}

void Transform::setLocalEulerAngles(Vec3 deg) {
    const Quat q = Quat::euler(deg);
    if (!(q == localRotation_)) touch();
    localEuler_ = deg;
    eulerStale_ = false;
    localRotation_ = q;
}

void Transform::setLocalScale(Vec3 s) {
    if (!(s == localScale_)) touch();
    localScale_ = s;
}

// World position and rotation are worked out again only when the change stamp
// has moved (a walk up the chain comparing versions, not a transform at each
// level): game code reads them many times a frame, mostly of things standing still.
Vec3 Transform::position() const {
    GameObject* p = owner_->parent();
    if (!p) return localPosition_;
    if (const uint64_t stamp = changeStamp(); stamp != positionStamp_) {
        worldPosition_ = p->transform().transformPoint(localPosition_);
        positionStamp_ = stamp;
    }
    return worldPosition_;
}

void Transform::setPosition(Vec3 world) {
    GameObject* p = owner_->parent();
    setLocalPosition(p ? p->transform().inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    GameObject* p = owner_->parent();
    if (!p) return localRotation_;
    if (const uint64_t stamp = changeStamp(); stamp != rotationStamp_) {
        worldRotation_ = p->transform().rotation() * localRotation_;
        rotationStamp_ = stamp;
    }
    return worldRotation_;
}

void Transform::setRotation(Quat world) {
    GameObject* p = owner_->parent();
    setLocalRotation(p ? p->transform().rotation().inverse() * normalized(world) : world);
}

Vec3 Transform::lossyScale() const {
    GameObject* p = owner_->parent();
    return p ? fh::scale(p->transform().lossyScale(), localScale_) : localScale_;
}

void Transform::rotate(Vec3 eulerDeg) { setLocalRotation(localRotation_ * Quat::euler(eulerDeg)); }

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 inParent = localPosition_ + localRotation_ * fh::scale(localScale_, local);
    GameObject* p = owner_->parent();
    return p ? p->transform().transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    GameObject* p = owner_->parent();
    Vec3 inParent = p ? p->transform().inverseTransformPoint(world) : world;
    Vec3 v = localRotation_.inverse() * (inParent - localPosition_);
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::worldMatrix(float out[16]) const {
    const Vec3 o = transformPoint(Vec3::zero());
    const Vec3 ax = transformPoint(Vec3::right()) - o;
    const Vec3 ay = transformPoint(Vec3::up()) - o;
    const Vec3 az = transformPoint(Vec3::forward()) - o;
    const Vec3 cols[4] = {ax, ay, az, o};
    for (int c = 0; c < 4; ++c) {
        out[c * 4 + 0] = cols[c].x;
        out[c * 4 + 1] = cols[c].y;
        out[c * 4 + 2] = cols[c].z;
        out[c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
    }
}

}  // namespace fh
