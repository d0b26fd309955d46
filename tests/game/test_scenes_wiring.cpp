// The wiring of the four real scenes: every reference a component lists in
// describe() is set once its scene is built and has run its first frame,
// unless it is empty by design (the allow-list below says why). A reference a
// scene forgets shows here, not as a control that quietly does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "platform/Component.h"
#include "platform/Describe.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Template.h"
#include "platform/World.h"
#include "duel/GameManager.h"
#include "duel/LevelManager.h"
#include "frontend/inGameUiManager.h"
#include "scenes/Scenes.h"
#include "tests/TestSupport.h"

namespace {

// Lists "Class.field" (or "Class.field[i]") for every empty reference.
struct EmptyRefs : fh::Describe {
    std::string owner;
    std::vector<std::string> found;

    void fieldPtr(const char* name, fh::FieldPtr f) override {
        const std::string at = owner + "." + name;
        if (auto** r = std::get_if<fh::Ref<fh::GameObject>*>(&f)) {
            if (!(*r)->get()) found.push_back(at);
        } else if (auto* c = std::get_if<fh::ComponentRefField>(&f)) {
            if (!c->get()) found.push_back(at);
        } else if (auto** t = std::get_if<fh::Template*>(&f)) {
            if (!static_cast<bool>(**t)) found.push_back(at);
        } else if (auto* l = std::get_if<fh::RefListField>(&f)) {
            for (size_t i = 0; i < l->size(); ++i)
                if (!(l->set ? l->set(i) : l->at(i) != nullptr)) found.push_back(at + "[" + std::to_string(i) + "]");
        }
    }
    void operation(const char*, fh::Operation) override {}
};

std::vector<std::string> emptyReferences(int scene) {
    registerGameScenes();
    fh::Engine engine;
    engine.startScene(scene);
    engine.frame();
    EmptyRefs walk;
    engine.world().forEachObject([&](fh::GameObject& o) {
        for (auto& c : o.components()) {
            walk.owner = c->className();
            c->describe(walk);
        }
    });
    return walk.found;
}

// References empty by design, each with its scene and the reason.
struct Allowed {
    int scene;
    const char* reference;
};
const Allowed kEmptyByDesign[] = {
    // Run-time state: the last target the player broke.
    {1, "GameManager.DestroyedObj"},
    // Taken from the weapon's own object at its start; the practice rig (scene
    // 1) and the duel rig of the practice scene (scene 2) stay hidden until used.
    {1, "practiseweapon.audioSrc_GunShot"},
    {2, "weaponSystem.audioSrc_GunShot"},
    // The practice scene's duel controller only carries the allowances and the
    // points per kind for the weapon and the bullets; its clocks, opponents and
    // time-out belong to the practice controller there.
    {2, "LevelManager.PlayerTimeSlider"},
    {2, "LevelManager.AiTimeSlider"},
    {2, "LevelManager.Easy"},
    {2, "LevelManager.Medium"},
    {2, "LevelManager.Hard"},
    {2, "LevelManager.SpwamPos"},
    {2, "LevelManager.TimeOutText"},
    // Scene 3 has only the round-over panel of the practice menus: no result
    // screens, so none of their markers.
    {3, "inGameUiManagerPr.spriterendererwin"},
    {3, "inGameUiManagerPr.spriterendererlose"},
    {3, "inGameUiManagerPr.spriterendererwinLosePanel"},
    {3, "inGameUiManagerPr.spriterendererloseLosePanel"},
};

bool allowed(int scene, const std::string& reference) {
    for (const Allowed& a : kEmptyByDesign)
        if (a.scene == scene && reference == a.reference) return true;
    return false;
}

class SceneWiring : public ::testing::TestWithParam<int> {};

TEST_P(SceneWiring, LeavesNoReferenceEmptyButThoseEmptyByDesign) {
    const int scene = GetParam();
    const std::vector<std::string> empty = emptyReferences(scene);
    for (const std::string& r : empty) EXPECT_TRUE(allowed(scene, r)) << "scene " << scene << ": " << r << " is empty";
    // The allow-list stays true too: an entry whose reference is now set goes.
    for (const Allowed& a : kEmptyByDesign) {
        if (a.scene != scene) continue;
        EXPECT_NE(std::find(empty.begin(), empty.end(), a.reference), empty.end())
            << "scene " << scene << ": " << a.reference << " is set now; take it off the list";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneWiring, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Scene" + std::to_string(info.param); });

// A guard on a reference the scene must set says so once per field, with the
// class and field, so a wiring fault is seen in the log.
TEST(WiringWarning, AnEmptyReferenceIsReportedOncePerField) {
    registerGameScenes();
    fh::Engine engine;
    engine.startScene(1);
    engine.frame();
    auto* menu = inGameUiManager::instance.get();
    ASSERT_NE(menu, nullptr);
    test_support::LogTap log;
    menu->Greenpic = nullptr;
    menu->Greenpic1 = nullptr;
    menu->LEftpanel();
    menu->RIGHTpanel();
    menu->LEftpanel();
    EXPECT_EQ(log.count(fh::LogLevel::Warning, "inGameUiManager.Greenpic is not set"), 1);
    EXPECT_EQ(log.count(fh::LogLevel::Warning, "inGameUiManager.Greenpic1 is not set"), 1);
    EXPECT_EQ(log.lines.size(), 2u);
}

// A single live instance a component cannot work without says so once per
// class when it is missing; a sound scene never does.
int missingInstanceWarnings(const test_support::LogTap& log) {
    int n = 0;
    for (auto& [level, text] : log.lines)
        n += level == fh::LogLevel::Warning && text.find(" finds no live ") != std::string::npos;
    return n;
}

TEST(WiringWarning, AMissingLiveInstanceIsReportedOncePerClass) {
    registerGameScenes();
    for (int scene : {0, 2, 3}) {
        fh::Engine other;
        test_support::LogTap log;
        other.startScene(scene);
        for (int i = 0; i < 120; ++i) other.frame();
        EXPECT_EQ(missingInstanceWarnings(log), 0) << "scene " << scene;
    }
    fh::Engine engine;
    test_support::LogTap log;
    engine.startScene(1);
    for (int i = 0; i < 120; ++i) engine.frame();
    EXPECT_EQ(missingInstanceWarnings(log), 0) << "scene 1";
    auto* menu = inGameUiManager::instance.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(LevelManager::Instance.get(), nullptr);
    ASSERT_NE(GameManager::instance.get(), nullptr);
    fh::destroy(&LevelManager::Instance->gameObject());
    fh::destroy(&GameManager::instance->gameObject());
    engine.frame();
    ASSERT_EQ(LevelManager::Instance.get(), nullptr);
    // A control's handler names itself.
    EXPECT_TRUE(test_support::press("GameManager.okbutton"));
    EXPECT_TRUE(test_support::press("GameManager.okbutton"));
    EXPECT_EQ(log.count(fh::LogLevel::Warning, "GameManager.okbutton finds no live GameManager"), 1);
    menu->PraticeClick();
    menu->PraticeClick();
    EXPECT_EQ(log.count(fh::LogLevel::Warning, "inGameUiManager finds no live LevelManager"), 1);
    EXPECT_EQ(missingInstanceWarnings(log), 2);
}

}  // namespace
