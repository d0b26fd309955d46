// A still: what some scene objects showed at one moment, kept as data (the
// meshes where they stood, the particles of their effects as they were, the
// lights), so that it can be drawn again later, after the objects have moved
// on or gone. It keeps the meshes it shows alive, and nothing of the scene.
// A cutaway (Cutaway.h) draws stills; no rule sees them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"

namespace fh {

class GameObject;
struct Mesh;

class Still {
public:
    struct Shape {
        std::shared_ptr<const Mesh> mesh;
        float model[16];  // world matrix, column-major
        Color color;
        bool unlit = false;
    };
    struct Particle {
        Vec3 position;
        float size = 0;  // half the side of its square
        Color color;     // with its fade
    };
    struct Lamp {
        bool directional = true;
        Vec3 position;
        Vec3 forward;  // a directional lamp shines along it
        Color color;   // colour x intensity
        float range = 10;
    };
    // Subtrees for which it holds are left out.
    using LeaveOut = std::function<bool(const GameObject&)>;

    std::vector<Shape> shapes;
    std::vector<Particle> particles;
    std::vector<Lamp> lamps;

    // Adds what `root`'s subtree shows now (a hidden or removed object shows
    // nothing, nor do its children).
    void add(const GameObject& root, const LeaveOut& leaveOut = {});
    // Adds what the whole running scene shows now.
    void addScene(const LeaveOut& leaveOut = {});
    // Adds everything of `other`.
    void append(const Still& other);
    void clear();
    bool empty() const { return shapes.empty() && particles.empty() && lamps.empty(); }

    // Part of the way from `a` to `b` (k 0..1) into `out`: where both hold the
    // same shapes in the same order (one object's look at two moments) each
    // moves that part of the way, and likewise their particles; otherwise the
    // nearer of the two. Appends to `out`.
    static void between(const Still& a, const Still& b, float k, Still& out);
};

}  // namespace fh
