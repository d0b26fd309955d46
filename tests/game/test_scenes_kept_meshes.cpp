// The meshes of what the duel spawns (the opponents and the broken targets)
// are made with the scene and kept: a spawn only places them, so the frame of
// the hand-over or of a hit makes none. Every mesh of a copy is held by the
// kept models as well, and a second copy draws the very same meshes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duel/LevelManager.h"
#include "duel/UiManager_GamePlay.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Template.h"
#include "scenes/Scenes.h"

namespace {

// The meshes drawn by `root` and everything under it, in tree order.
void meshesOf(const fh::GameObject& root, std::vector<const fh::MeshRenderer*>& out) {
    for (const auto& c : root.components())
        if (auto* r = dynamic_cast<const fh::MeshRenderer*>(c.get())) out.push_back(r);
    for (const auto& child : root.children()) meshesOf(*child, out);
}

TEST(KeptMeshes, WhatTheDuelSpawnsDrawsMeshesMadeWithTheScene) {
    registerGameScenes();
    fh::Engine engine;
    engine.startScene(1);
    engine.frame();
    auto* lm = LevelManager::Instance.get();
    auto* hub = UiManager_GamePlay::instance.get();
    ASSERT_TRUE(lm && hub);
    struct Case {
        std::string what;
        const fh::Template* t;
    };
    const std::vector<Case> cases = {
        {"easy opponent", &lm->Easy},
        {"medium opponent", &lm->Medium},
        {"hard opponent", &lm->Hard},
        {"broken watermelon", &hub->watermelonDestroyed_template},
        {"broken chalk", &hub->chalkDestroyed_template},
        {"broken fire stick", &hub->fireStickDestroyed_template},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(static_cast<bool>(*c.t));
        fh::GameObject* first = fh::spawn(*c.t, {0, -50, 0});
        fh::GameObject* second = fh::spawn(*c.t, {5, -50, 0});
        ASSERT_TRUE(first && second);
        std::vector<const fh::MeshRenderer*> a, b;
        meshesOf(*first, a);
        meshesOf(*second, b);
        ASSERT_FALSE(a.empty());
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(a[i]->gameObject().name);
            ASSERT_TRUE(a[i]->mesh);
            EXPECT_EQ(a[i]->mesh.get(), b[i]->mesh.get()) << "the second copy draws the same mesh";
            // Held by both copies and by what keeps it: not made for this copy.
            EXPECT_GE(a[i]->mesh.use_count(), 3);
        }
        fh::destroy(first);
        fh::destroy(second);
        engine.frame();
    }
}

}  // namespace
