// What every shot shows besides the bullet itself: the muzzle's flash for a
// few frames (in the world, and at the bottom of the scope while it is up), a
// points popup where a target broke that rises and fades, and a short "MISS"
// at the crosshair when the player's shot will meet no target.
//
// The pieces ride on scene content: the muzzle-flash template carries a
// ShotCue, each broken-target template a ScorePopup, and one ShotFeedback on
// the in-match canvas draws the labels. Reads: the shown camera, the player's
// muzzles (given by the scene), LevelManager::Instance (whose turn it is).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

namespace fh {
class ParticleEffect;
}

class ShotFeedback : public fh::Component {
    FH_COMPONENT(ShotFeedback)
public:
    static fh::Live<ShotFeedback> instance;

    fh::Ref<fh::GameObject> canvas;            // popups are laid out over its whole rect
    std::vector<fh::Ref<fh::GameObject>> muzzles;  // the player's weapons' muzzles
    fh::Ref<fh::GameObject> scopeFlash;        // the scope's glow of a shot

    void describe(fh::Describe& d) override;
    void awake() override;
    void update() override;

    // A label at the world point, rising and fading over a second.
    void popup(fh::Vec3 world, const std::string& text, fh::Color color);
    // A muzzle flash was spawned at `at`: a shot of the player's, if it lies at
    // one of the player's muzzles. True when the scope shows the flash instead
    // (the world's flash would burst right in front of the lens).
    bool shotAt(fh::Vec3 at);

    int popupsShown() const { return int(popups_.size()); }
    // The player's shots so far (what a hit comment speaks of ends at the next).
    uint64_t playerShots() const { return playerShots_; }

private:
    struct Popup {
        fh::Ref<fh::GameObject> object;
        float age = 0;
    };
    void place(fh::Vec2 anchor, const std::string& text, fh::Color color, float size);
    std::vector<Popup> popups_;
    std::vector<fh::Text*> texts_;  // update()'s list, kept for its room
    int flashFrames_ = 0;
    uint64_t playerShots_ = 0;
};

// On the muzzle-flash template: a bright core for three frames, and the
// report of the shot. The flash is destroyed once its core is out and its
// last spark has died.
class ShotCue : public fh::Component {
    FH_COMPONENT(ShotCue)
public:
    fh::Ref<fh::GameObject> core;
    fh::Ref<fh::ParticleEffect> sparks;
    void start() override;
    void update() override;

private:
    int frames_ = 0;
};

// On a broken-target template: "+points" where the target broke, the points
// the hit added (set by the live ShotFeedback as the break is told); nothing for none.
class ScorePopup : public fh::Component {
    FH_COMPONENT(ScorePopup)
public:
    int32_t points = 0;
    void start() override;
};
