// Animation controllers: parameters, the rule, and clips sampled onto the
// transforms of the object tree with linear keys and a blend between clips.
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace fh {

namespace {

Vec3 sample(const AnimTrack& t, float time) {
    const auto& k = t.keys;
    if (k.empty()) return {};
    // Times outside the keys hold the nearest end value. These two returns also ensure that the
    // search below finds a key with another before it, so `hi - 1` is valid.
    if (time <= k.front().time) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    auto hi = std::upper_bound(k.begin(), k.end(), time, [](float v, const AnimKey& key) { return v < key.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    // With keys at 1 s and 3 s, a time of 2 s gives a span of 2 and a factor of 0.5.
    const float f = span > 0 ? (time - lo->time) / span : 1.0f;
    return lerp(lo->value, hi->value, f);
}

Vec3 read(const Transform& t, AnimTrack::Property p) {
    switch (p) {
        case AnimTrack::Property::LocalPosition: return t.localPosition();
        case AnimTrack::Property::LocalEuler: return t.localEulerAngles();
        case AnimTrack::Property::LocalScale: return t.localScale();
    }
    return {};
}

void write(Transform& t, AnimTrack::Property p, Vec3 v) {
    switch (p) {
        case AnimTrack::Property::LocalPosition: t.setLocalPosition(v); break;
        case AnimTrack::Property::LocalEuler: t.setLocalEulerAngles(v); break;
        case AnimTrack::Property::LocalScale: t.setLocalScale(v); break;
    }
}

}  // namespace

Animator::Animator() { params_.reserve(8); }

// Kind and name together identify a parameter, so a bool and a trigger may share a name. Null
// means it was never set, which the getters turn into false or 0.
const int* Animator::param(Kind kind, std::string_view name) const {
    for (const Param& p : params_)
        if (p.kind == kind && p.name == name) return &p.value;
    return nullptr;
}
int* Animator::param(Kind kind, std::string_view name) {
    // Casting const away is sound because this overload is called on a non-const Animator.
    return const_cast<int*>(std::as_const(*this).param(kind, name));
}
void Animator::set(Kind kind, std::string_view name, int value) {
    if (int* v = param(kind, name))
        *v = value;
    else
        params_.push_back({std::string(name), kind, value});
}

void Animator::setBool(std::string_view name, bool v) { set(Kind::Bool, name, v); }
bool Animator::getBool(std::string_view name) const {
    const int* v = param(Kind::Bool, name);
    return v && *v;
}
void Animator::setInteger(std::string_view name, int v) { set(Kind::Int, name, v); }
int Animator::getInteger(std::string_view name) const {
    const int* v = param(Kind::Int, name);
    return v ? *v : 0;
}
// The trigger stays up until consumeTrigger() clears it; setting it twice before that still counts
// once.
void Animator::setTrigger(std::string_view name) { set(Kind::Trigger, name, 1); }
bool Animator::getTrigger(std::string_view name) const {
    const int* v = param(Kind::Trigger, name);
    return v && *v;
}
bool Animator::consumeTrigger(std::string_view name) {
    int* v = param(Kind::Trigger, name);
    if (!v || !*v) return false;
    *v = 0;
    return true;
}

// The first clip of that name wins. The pointer leads into `clips` and is good only until that
// vector changes.
const AnimClip* Animator::findClip(std::string_view name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void Animator::switchTo(const AnimClip& clip, bool blendIn) {
    current_ = clip.name;
    time_ = 0;
    blendElapsed_ = 0;
    blendFrom_.clear();
    if (!blendIn || blend <= 0) return;
    // Takes the pose from the live transforms, so a switch in the middle of a blend continues from
    // what is shown. Tracks whose object is not found are skipped.
    for (auto& t : clip.tracks) {
        GameObject* o = t.path.empty() ? &gameObject() : gameObject().findChild(t.path);
        if (o) blendFrom_.push_back({o->ref(), t.property, read(o->transform(), t.property)});
    }
}

void Animator::play(std::string_view clip) {
    const AnimClip* c = findClip(clip);
    if (!c) {
        Log::warning("Animator on \"" + gameObject().name + "\" has no clip \"" + std::string(clip) + "\"");
        return;
    }
    // Restarts the clip even if it is already the current one, unlike a rule's choice. The first
    // clip ever played has nothing to blend from.
    switchTo(*c, !current_.empty());
}

void Animator::advance(float dt) {
    if (!enabled) return;
    // Room for the blends of the largest clip is made at the animator's first
    // frame (the one it is made or shown in), not at its first blend.
    if (blendFrom_.capacity() == 0 && !clips.empty()) {
        size_t most = 0;
        for (auto& c : clips) most = std::max(most, c.tracks.size());
        blendFrom_.reserve(most);
    }
    if (rule) {
        // An empty answer or the current clip's name changes nothing. An unknown name is dropped
        // silently, where play() would log a warning, since this runs every frame.
        std::string next = rule(*this);
        if (!next.empty() && next != current_) {
            if (const AnimClip* c = findClip(next)) switchTo(*c, !current_.empty());
        }
    }
    // The first clip is the entry state.
    if (current_.empty() && !clips.empty()) switchTo(clips.front(), false);
    // Looked up by name each frame, after the rule has run, because the rule gets the whole
    // animator and could change `clips`.
    const AnimClip* clip = findClip(current_);
    if (!clip) return;

    time_ += dt * speed;
    // `speed` scales the blend as well: at speed 2, a blend of 0.2 takes 0.1 s of game time.
    blendElapsed_ += dt * speed;
    // `time_` itself is never wrapped. With a length of 2 and `time_` at 5, a looping clip samples
    // at 1 and any other holds at 2.
    float t = time_;
    if (clip->length > 0) {
        if (clip->loop)
            t = std::fmod(time_, clip->length);
        else
            t = std::min(time_, clip->length);
    }
    // Weight of the new clip: 0.05 s into a blend of 0.2 gives 0.25, a quarter new and three
    // quarters old pose.
    const float w = blendFrom_.empty() || blend <= 0 ? 1.0f : clamp01(blendElapsed_ / blend);
    for (auto& track : clip->tracks) {
        GameObject* o = track.path.empty() ? &gameObject() : gameObject().findChild(track.path);
        if (!o) continue;
        Vec3 v = sample(track, t);
        if (w < 1) {
            // A track with no saved value, such as one whose object appeared after the switch,
            // takes the clip's value unblended.
            for (auto& f : blendFrom_)
                if (f.object.get() == o && f.property == track.property) v = lerp(f.value, v, w);
        }
        write(o->transform(), track.property, v);
    }
    // clear() keeps the capacity, so later blends reuse the room reserved above.
    if (w >= 1) blendFrom_.clear();
}

}  // namespace fh
