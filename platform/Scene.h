// Scenes: numbered (0 launch, 1 main, 2 practice, 3 second-weapon target) and
// named, each built by a function of scenes/.
//
// Loading replaces every object except those kept across loads, at the end of
// the current frame; reloading the active scene builds a fresh copy.
// Background loading prepares the new scene with its switch held: progress
// rises to 0.9, stays at exactly 0.9 until allowActivation is set, and the load
// reports done once the new scene has replaced the old one. Progress takes
// 0.3, 0.6 and 0.9 at the ends of the first three frames; the switch happens at
// the end of the first frame that finds 0.9 and allowActivation set; then
// progress reads 1 and isDone true. Unknown scenes are logged at error level
// and ignored (a background load of one never completes).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace fh {

class GameObject;

// What a scene builder gets: a place to create root objects.
class SceneBuilder {
public:
    virtual ~SceneBuilder() = default;
    virtual GameObject& create(std::string name, GameObject* parent = nullptr) = 0;
};

using SceneBuild = std::function<void(SceneBuilder&)>;

// Registers the scenes of the game (called once at start-up by the app); a
// second registration of an index replaces the first. The registry is the
// process's table of builders, not the state of a run: every engine builds
// from it, before or after it was created.
void registerScene(int index, std::string name, SceneBuild build);
bool sceneRegistered(int index);
const std::string& registeredSceneName(int index);  // "" when none
int registeredSceneIndex(std::string_view name);     // -1 when none

class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowActivation = true;

private:
    friend class World;
    float progress_ = 0;
    bool done_ = false;
    int index_ = -1;
    int framesPrepared_ = 0;
};

class SceneManager {
public:
    static void load(int index);
    static void load(std::string_view name);
    static std::shared_ptr<AsyncLoad> loadAsync(int index);
    static std::shared_ptr<AsyncLoad> loadAsync(std::string_view name);
    static void reload();
    static int activeIndex();
    static std::string activeName();
};

}  // namespace fh
