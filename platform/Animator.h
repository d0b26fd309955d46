// Animation controllers: named bool, integer and trigger parameters, an
// enabled flag, and clips that move transforms of the object tree.
//
// A clip is a set of tracks; each track drives one property of one object
// (named by a path below the animator's object, "" for the object itself)
// through keyframes, linearly interpolated. The controller rule, given by the
// scene, picks the clip to play from the parameters every frame (and may
// consume triggers). A changed clip starts from its beginning, blended over
// `blend` seconds. Animators advance after the sequences of each frame, in game
// time.
#pragma once

#include <functional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace fh {

struct AnimKey {
    float time = 0;
    Vec3 value{};
};

struct AnimTrack {
    enum class Property { LocalPosition, LocalEuler, LocalScale };
    std::string path;  // below the animator's object; "" is the object itself
    Property property = Property::LocalPosition;
    std::vector<AnimKey> keys;  // sorted by time
};

struct AnimClip {
    std::string name;
    float length = 1;
    bool loop = true;
    std::vector<AnimTrack> tracks;
};

class Animator : public Component {
    FH_COMPONENT(Animator)
public:
    Animator();
    bool enabled = true;
    float speed = 1;
    float blend = 0.2f;
    std::vector<AnimClip> clips;
    // Picks the clip to play this frame; nullptr keeps the current one.
    std::function<std::string(Animator&)> rule;

    void setBool(std::string_view name, bool v);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int v);
    int getInteger(std::string_view name) const;
    void setTrigger(std::string_view name);
    bool getTrigger(std::string_view name) const;
    // Reads and clears a trigger (for rules).
    bool consumeTrigger(std::string_view name);

    void play(std::string_view clip);
    const std::string& currentClip() const { return current_; }
    float clipTime() const { return time_; }

    // Called by the engine after the sequences of each frame.
    void advance(float dt);

private:
    // The parameters, a few to an animator, in one list with room kept from
    // the start: setting one, new or not, allocates nothing in a frame.
    enum class Kind : uint8_t { Bool, Int, Trigger };
    struct Param {
        std::string name;
        Kind kind;
        int value;
    };
    std::vector<Param> params_;
    int* param(Kind kind, std::string_view name);
    const int* param(Kind kind, std::string_view name) const;
    void set(Kind kind, std::string_view name, int value);
    struct BlendFrom {
        Ref<GameObject> object;
        AnimTrack::Property property;
        Vec3 value;
    };
    const AnimClip* findClip(std::string_view name) const;
    void switchTo(const AnimClip& clip, bool blendIn);
    std::string current_;
    float time_ = 0;
    float blendElapsed_ = 0;
    std::vector<BlendFrom> blendFrom_;  // the pose the current clip blends in from
};

}  // namespace fh
