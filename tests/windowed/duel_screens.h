// The moments of play a player sees most, each reached the way a person
// reaches it (through the window's pointer input, tests/windowed/duel_view.h):
// the first duel's aim hint, the sight, a miss, the opponent's turn, and the
// practice scene's round; and the bullet camera's replay of a turn's best hit. Used by the in-play layout checks and by
// tools/shots, which draws them after the menus.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <functional>
#include <string>

#include "duel/LevelManager.h"
#include "platform/Cutaway.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/windowed/Windowed.h"
#include "practice/inGameUiManagerPr.h"
#include "shooter/BulletCam.h"
#include "tests/windowed/duel_view.h"

namespace duelscreens {

// A moment is shown when `visit` runs with its name; a moment the game did
// not reach is passed over (the checks that need it say so themselves).
inline void walk(fh::Engine& engine, fh::WindowedBackend& backend,
                 const std::function<void(const std::string&)>& visit) {
    auto fresh = [&](bool firstDuel) {
        fh::Prefs::deleteAll();
        if (firstDuel) {
            // The cutscene seen, the aim tutorial not yet.
            fh::Prefs::setInt("PlayerPoints", 2000);
            fh::Prefs::setInt("FirstGame", 1);
        } else {
            duelview::returningPlayer();
        }
        engine.startScene(1);
        return duelview::Player(engine, backend);
    };
    {
        // The first duel: the aim hint over the sight, then the fire hint.
        duelview::Player p = fresh(true);
        if (p.toSight()) {
            p.seconds(1);
            visit("d_aim_hint");
            p.seconds(6);
            visit("d_fire_hint");
        }
    }
    {
        duelview::Player p = fresh(false);
        if (p.toDifficulty() && p.click("inGameUiManager.Easy")) {
            p.frames(2);
            visit("d_third_person");
            p.click("UiManager_GamePlay.AimButton");
            p.seconds(0.6f);
            p.skipAd();
            visit("d_sight");
            // A shot into the sand in front.
            backend.input().key(SDLK_DOWN, true);
            p.frames(20);
            backend.input().key(SDLK_DOWN, false);
            p.frames(1);
            p.hold("weaponSystem.onShootButton_Click", 2);
            p.frames(3);
            visit("d_miss");
            for (int i = 0; i < 200 && fh::findButtonFor("weaponSystem.onReloadButton_Click") &&
                            LevelManager::Instance && LevelManager::Instance->player_Turn;
                 ++i) {
                p.hold("weaponSystem.onShootButton_Click", 2);
                p.seconds(0.5f);
            }
            p.seconds(4);
            visit("d_opponent");
        }
    }
    {
        // The practice scene: the range choice, the start, the round.
        fh::Prefs::deleteAll();
        duelview::returningPlayer();
        engine.startScene(2);
        duelview::Player p(engine, backend);
        p.frames(2);
        if (p.click("inGameUiManagerPr.Easy") && p.click("inGameUiManagerPr.MAtchMakingLobby")) {
            p.seconds(5);
            visit("p_get_ready");
            p.seconds(5);
            visit("p_round");
            p.click("UiManager_GamePlay.AimButton");
            p.seconds(0.6f);
            visit("p_sight");
        }
    }
}

// The bullet camera (turned on for it): a turn's three hits, a melon, the
// fire stick and a chalk stick, then the replay of the best, the ride behind
// the bullet and the hold on the burst; a tap ends it.
inline void walkBulletCam(fh::Engine& engine, fh::WindowedBackend& backend,
                          const std::function<void(const std::string&)>& visit) {
    fh::Prefs::deleteAll();
    duelview::returningPlayer();
    fh::Prefs::setInt("AIM1", 1);  // the first-hit hint was seen before
    engine.startScene(1);
    const bool was = fh::Cutaway::enabled();
    fh::Cutaway::setEnabled(true);
    duelview::Player p(engine, backend);
    if (p.toSight()) {
        for (const char* tag : {"Watermelon", "FireStick", "Chalk"}) {
            p.shootNearest(tag);
            p.seconds(1);
        }
        for (int i = 0; i < 300 && !fh::Cutaway::playing(); ++i) p.frames(1);
        const auto* cam = BulletCam::instance.get();
        if (fh::Cutaway::playing() && cam && cam->replay()) {
            const float ride = cam->replay()->chaseLength();
            while (fh::Cutaway::playing() && fh::Cutaway::elapsed() < ride * 0.45f) p.frames(1);
            visit("d_bullet_cam_ride");
            while (fh::Cutaway::playing() && fh::Cutaway::elapsed() < ride + 1.0f) p.frames(1);
            visit("d_bullet_cam_burst");
            p.press(float(backend.width()) / 2, float(backend.height()) / 2);
        }
    }
    fh::Cutaway::setEnabled(was);
}

}  // namespace duelscreens
