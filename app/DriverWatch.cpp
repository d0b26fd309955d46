// [SECTION] watching the world
// [SECTION] sounds
// [SECTION] the shown camera's view
// [SECTION] the loading screen
// [SECTION] spawned and destroyed objects
//
// The driver's queries of what the game shows and plays, and of what changed
// since they were last asked (see docs/driver.md).
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/Fields.h"
#include "app/Formats.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/World.h"

// [SECTION] watching the world

namespace {

// A list query's answer: its header with the count, then one line an entry.
void printList(std::ostream& out, const std::string& head, const std::vector<std::string>& lines) {
    out << head << " " << lines.size() << "\n";
    for (const std::string& l : lines) out << l << "\n";
}

// The tags found in an object's tree, each once: a target's tag sits on a
// child of the object that is spawned or destroyed.
void tagsOf(const fh::GameObject& o, std::set<std::string>& out) {
    out.insert(o.tag);
    for (const auto& child : o.children()) tagsOf(*child, out);
}

}  // namespace

void Driver::watch() {
    auto count = [this](const fh::GameObject& o, int Counts::*field) {
        std::set<std::string> tags;
        tagsOf(o, tags);
        for (const std::string& t : tags) objectCounts_[t].*field += 1;
    };
    fh::World::Watcher w;
    w.spawned = [count](fh::GameObject& o) { count(o, &Counts::spawned); };
    w.destroyed = [count](fh::GameObject& o) { count(o, &Counts::destroyed); };
    w.beforeEndOfFrame = [this] { recordLoadingFrame(); };
    engine_.world().setWatcher(std::move(w));
}

// [SECTION] sounds

void Driver::querySounds(std::string_view args) {
    using text::formatFloat;
    using text::jsonString;
    if (args == "started") {
        // What began since last asked: plays (restarts included) and one-shots.
        const auto& history = fh::Audio::history();
        std::vector<std::string> lines;
        for (size_t i = std::min(soundsSeen_, history.size()); i < history.size(); ++i) {
            const fh::AudioEvent& e = history[i];
            if (e.kind == fh::AudioEvent::Kind::Stop) continue;
            lines.push_back("started " + jsonString(e.clip) + " source " + jsonString(e.source) +
                            (e.kind == fh::AudioEvent::Kind::OneShot ? " oneshot" : " play"));
        }
        soundsSeen_ = history.size();
        return printList(out_, "sounds started", lines);
    }
    if (!args.empty()) return error("sounds takes nothing, or 'started'");
    // What plays now, source by source in scene order, each voice on its line.
    std::vector<std::string> lines;
    for (fh::Component* c : engine_.world().componentsOfClass(fh::AudioSource::kClassName)) {
        auto* src = static_cast<fh::AudioSource*>(c);
        if (fh::World::removing(src->gameObject())) continue;
        for (const fh::AudioSource::Voice& v : src->voices()) {
            if (!v.clip) continue;
            lines.push_back("sound " + jsonString(v.clip->name) + " source " + jsonString(src->gameObject().name) +
                            " volume " + formatFloat(src->volume * v.volumeScale) + " pitch " +
                            formatFloat(src->pitch) + " loop " + (v.looping && src->loop ? "true" : "false") +
                            " muted " + (src->mute ? "true" : "false"));
        }
    }
    printList(out_, "sounds", lines);
}

// [SECTION] the shown camera's view

void Driver::queryView(std::string_view tag) {
    if (tag.empty() || tag.find_first_of(" \t") != std::string_view::npos) return error("view needs a tag");
    fh::Camera* cam = fh::Camera::shown();
    if (!cam) return error("view: no camera is shown");
    // Objects whose middle (what `aim` steers to) lies inside the view: in
    // front of the camera between its clip planes, and within the screen.
    struct Seen {
        std::string name;
        float distance;
    };
    std::vector<Seen> seen;
    const fh::Vec3 eye = cam->gameObject().transform().position();
    for (fh::GameObject* o : fh::findAllWithTag(tag)) {
        const fh::Vec3 middle = driver::middleOf(*o);
        const fh::Vec3 p = cam->worldToViewportPoint(middle);
        if (p.z <= cam->nearClip || p.z > cam->farClip || p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1) continue;
        seen.push_back({o->name, fh::distance(middle, eye)});
    }
    std::stable_sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
    // To the centimetre: the last bits of a distance worked out through the
    // view's rotations may differ between C libraries, the web's included.
    std::vector<std::string> lines;
    for (const Seen& s : seen)
        lines.push_back("seen " + text::jsonString(s.name) + " distance " +
                        text::formatFloat(float(std::round(double(s.distance) * 100) / 100)));
    printList(out_, "view " + std::string(tag), lines);
}

// [SECTION] the loading screen

// Called once the frame's steps are over and before its end, where the load
// that the loading screen released switches scenes: the values the frame left
// on the loading screen, the last frame's included.
void Driver::recordLoadingFrame() {
    for (fh::Component* c : engine_.world().componentsOfClassNow("SliderBar")) {
        if (fh::World::removing(c->gameObject()) || !c->gameObject().activeInHierarchy()) continue;
        fh::GameObject* screen = driver::objectField(*c, "loadingscreenObj");
        if (!screen || !screen->activeInHierarchy()) continue;
        std::string slider, label, why;
        driver::readMember(*c, driver::Address{"SliderBar", std::nullopt, "Slider", std::nullopt, ""}, slider, why);
        driver::readMember(*c, driver::Address{"SliderBar", std::nullopt, "progressText", std::nullopt, ""}, label, why);
        loadingFrames_.push_back("frame " + std::to_string(fh::Time::frameCount()) + " slider " + slider + " text " +
                                 label);
    }
}

void Driver::queryLoading() {
    printList(out_, "loading", loadingFrames_);
    loadingFrames_.clear();
}

// [SECTION] spawned and destroyed objects

void Driver::queryObjects(std::string_view args) {
    if (args == "live") {
        // Every object in the scene now, shown or hidden: what a long session
        // keeps in memory and walks.
        size_t n = 0;
        engine_.world().forEachObject([&n](fh::GameObject& o) { n += fh::World::removing(o) ? 0 : 1; });
        out_ << "objects live " << n << "\n";
        return;
    }
    if (!args.empty()) return error("objects takes nothing, or 'live'");
    std::vector<std::string> lines;
    for (const auto& [tag, n] : objectCounts_)
        lines.push_back("tag " + tag + " spawned " + std::to_string(n.spawned) + " destroyed " +
                        std::to_string(n.destroyed));
    printList(out_, "objects", lines);
    objectCounts_.clear();
}
