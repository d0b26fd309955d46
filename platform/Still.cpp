/*
 * Turns live scene objects into plain lists of shapes, particles and lamps, and joins or blends
 * such lists. A walk down the hierarchy records an object's own components before its children, so
 * the same tree gives the same order each time. Blending relies on that order, since it pairs
 * entries by index. Adding never empties the lists, so a still reused for another moment has to be
 * cleared first.
 */
#include "platform/Still.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"

namespace fh {

namespace {

void collect(Still& still, const GameObject& obj, const Still::LeaveOut& leaveOut) {
    // Returning here also skips the children. The object's own flag is enough, because the walk
    // has already passed its ancestors.
    if (!obj.activeSelf() || World::removing(obj) || (leaveOut && leaveOut(obj))) return;
    for (auto& c : obj.components()) {
        Component* comp = c.get();
        if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
            if (!mr->enabled || !mr->mesh || mr->mesh->indices.empty() || mr->color.a <= 0) continue;
            Still::Shape s;
            s.mesh = mr->mesh;
            obj.transform().worldMatrix(s.model);
            s.color = mr->color;
            s.unlit = mr->unlit;
            still.shapes.push_back(std::move(s));
        } else if (auto* light = dynamic_cast<Light*>(comp)) {
            // Intensity below zero counts as zero, so a lamp never takes light away; there is no
            // upper cap, so red 0.8 at intensity 2 is stored as 1.6.
            const float k = std::max(0.0f, light->intensity);
            still.lamps.push_back({light->type == Light::Type::Directional, obj.transform().position(),
                                   obj.transform().forward(),
                                   Color{light->color.r * k, light->color.g * k, light->color.b * k, 1},
                                   light->range});
        } else if (auto* fx = dynamic_cast<ParticleEffect*>(comp)) {
            for (auto& p : fx->particles()) {
                // Alpha falls in a straight line with age: at age 0.5 of a lifetime of 2, 0.75 of
                // it is left. A lifetime of zero or less means no fade, which also avoids the
                // division.
                const float fade = fx->lifetime > 0 ? clamp01(1 - p.age / fx->lifetime) : 1;
                still.particles.push_back(
                    {p.position, fx->size * 0.5f, Color{p.color.r, p.color.g, p.color.b, p.color.a * fade}});
            }
        }
    }
    for (auto& child : obj.children()) collect(still, *child, leaveOut);
}

float mix(float a, float b, float k) { return a + (b - a) * k; }
Color mix(Color a, Color b, float k) { return {mix(a.r, b.r, k), mix(a.g, b.g, k), mix(a.b, b.b, k), mix(a.a, b.a, k)}; }

}  // namespace

void Still::add(const GameObject& root, const LeaveOut& leaveOut) {
    // The walk looks only downwards from the root, so hidden ancestors have to be ruled out here.
    const GameObject* parent = root.parent();
    if (parent && !parent->activeInHierarchy()) return;
    collect(*this, root, leaveOut);
}

void Still::addScene(const LeaveOut& leaveOut) {
    if (!Engine::exists()) return;
    for (auto& root : Engine::current().world().roots()) collect(*this, *root, leaveOut);
}

void Still::append(const Still& other) {
    shapes.insert(shapes.end(), other.shapes.begin(), other.shapes.end());
    particles.insert(particles.end(), other.particles.begin(), other.particles.end());
    lamps.insert(lamps.end(), other.lamps.begin(), other.lamps.end());
}

void Still::clear() {
    shapes.clear();
    particles.clear();
    lamps.clear();
}

void Still::between(const Still& a, const Still& b, float k, Still& out) {
    k = clamp01(k);
    // Exactly halfway counts as `b`.
    const Still& nearer = k < 0.5f ? a : b;
    // Meshes are compared by pointer, so equal geometry in two separate meshes does not match.
    const bool sameShapes =
        a.shapes.size() == b.shapes.size() &&
        std::equal(a.shapes.begin(), a.shapes.end(), b.shapes.begin(),
                   [](const Shape& x, const Shape& y) { return x.mesh == y.mesh; });
    if (sameShapes) {
        // Between two poses a step apart the matrices differ little: their
        // elements blended stay a rotation to the eye.
        for (size_t i = 0; i < a.shapes.size(); ++i) {
            // Starting from a copy of `a`'s shape keeps its mesh and unlit flag; only matrix and
            // colour are blended.
            Shape s = a.shapes[i];
            for (int e = 0; e < 16; ++e) s.model[e] = mix(a.shapes[i].model[e], b.shapes[i].model[e], k);
            s.color = mix(a.shapes[i].color, b.shapes[i].color, k);
            out.shapes.push_back(std::move(s));
        }
    } else {
        out.shapes.insert(out.shapes.end(), nearer.shapes.begin(), nearer.shapes.end());
    }
    // Decided apart from the shapes, and by count alone: sizes 0.2 and 0.4 at k 0.25 give 0.25.
    if (a.particles.size() == b.particles.size()) {
        for (size_t i = 0; i < a.particles.size(); ++i) {
            const Particle& p = a.particles[i];
            const Particle& q = b.particles[i];
            out.particles.push_back({p.position + (q.position - p.position) * k, mix(p.size, q.size, k),
                                     mix(p.color, q.color, k)});
        }
    } else {
        out.particles.insert(out.particles.end(), nearer.particles.begin(), nearer.particles.end());
    }
    // Lamps are not blended; they switch from `a`'s to `b`'s at the halfway point.
    out.lamps.insert(out.lamps.end(), nearer.lamps.begin(), nearer.lamps.end());
}

}  // namespace fh
