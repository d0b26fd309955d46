// Plays the real main scene the way a person does, through the window's own
// pointer input: every control is clicked where it is drawn (pressed and
// released at the centre of its laid-out rect), frames run in between. Used
// by the windowed scene tests and the drawing benchmark.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Widgets.h"
#include "platform/windowed/InputMapper.h"
#include "platform/windowed/UiLayout.h"
#include "platform/windowed/Windowed.h"
#include "shooter/weaponSystem.h"
#include "tests/TestSupport.h"

namespace duelview {

class Player {
public:
    Player(fh::Engine& e, fh::WindowedBackend& b) : engine_(e), backend_(b) {}

    // Runs n frames of the game (drawing the last, so the layout is current).
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_.frame();
        backend_.draw();
    }
    void seconds(float s) { frames(test_support::framesIn(s)); }

    // A full-screen ad on screen is skipped, as an impatient player does.
    void skipAd() {
        backend_.draw();
        if (engine_.ads().showing().empty()) return;
        const fh::ScreenRect r = fh::UiLayout::adSkipRect(backend_.width(), backend_.height());
        press((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    }

    // Clicks the shown control bound to `handler` where it is drawn; false
    // when it is not shown or another control lies over its centre.
    bool click(const std::string& handler) {
        skipAd();
        fh::Button* b = fh::findButtonFor(handler);
        if (!b) return false;
        const fh::ScreenRect r = backend_.layout().rectOf(&b->gameObject());
        const float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
        if (backend_.layout().hitTest(x, y).button != b) return false;
        press(x, y);
        return true;
    }

    // The control bound to `handler` is shown and nothing lies over its centre.
    bool reachable(const std::string& handler) {
        backend_.draw();
        fh::Button* b = fh::findButtonFor(handler);
        if (!b) return false;
        const fh::ScreenRect r = backend_.layout().rectOf(&b->gameObject());
        return backend_.layout().hitTest((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2).button == b;
    }

    // Holds the control bound to `handler` down for `n` frames, then lets go
    // (the fire control shoots on the press and stops on the release).
    bool hold(const std::string& handler, int n) {
        skipAd();
        fh::Button* b = fh::findButtonFor(handler);
        if (!b) return false;
        const fh::ScreenRect r = backend_.layout().rectOf(&b->gameObject());
        const float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
        if (backend_.layout().hitTest(x, y).button != b) return false;
        backend_.input().pointerDown(-1, x, y, backend_.layout());
        backend_.input().endFrame();
        frames(n);
        backend_.input().pointerUp(-1, x, y, backend_.layout());
        backend_.input().endFrame();
        frames(1);
        backend_.input().endFrame();
        return true;
    }

    // Turns the view with the arrow keys, a frame at a time, until the duel
    // weapon's aim ray rests on `target`; false when it does not within 5 s.
    bool aimAt(const fh::GameObject& target) {
        auto* weapon = weaponSystem::instance.get();
        fh::GameObject* muzzle = weapon ? weapon->attackPoint.get() : nullptr;
        auto* collider = target.getComponent<fh::Collider>();
        if (!muzzle || !collider) return false;
        const fh::Vec3 middle = target.transform().transformPoint(collider->center);
        bool on = false;
        for (int i = 0; i < 300; ++i) {
            const fh::Vec3 from = muzzle->transform().position(), dir = muzzle->transform().forward();
            const auto hit = fh::Physics::raycast(from, dir);
            on = hit && hit->object.get() == &target;
            if (on) break;
            // The view turns a degree a frame while a key is held: hold the
            // keys towards the target until it is within half a degree.
            float yaw = 0, pitch = 0, toYaw = 0, toPitch = 0;
            angles(dir, yaw, pitch);
            angles(middle - from, toYaw, toPitch);
            key(SDLK_RIGHT, toYaw - yaw > 0.5f);
            key(SDLK_LEFT, toYaw - yaw < -0.5f);
            key(SDLK_UP, toPitch - pitch > 0.5f);
            key(SDLK_DOWN, toPitch - pitch < -0.5f);
            frames(1);
        }
        for (SDL_Keycode k : {SDLK_RIGHT, SDLK_LEFT, SDLK_UP, SDLK_DOWN}) key(k, false);
        return on;
    }

    // One shot at the target tagged `tag` nearest the player along the range,
    // once the fire control answers again; false when there is none or the
    // aim does not come to rest on it.
    bool shootNearest(const char* tag) {
        for (int i = 0; i < 40 && !reachable("weaponSystem.onShootButton_Click"); ++i) seconds(0.25f);
        fh::GameObject* target = nullptr;
        for (fh::GameObject* t : fh::findAllWithTag(tag))
            if (!target || t->transform().position().z < target->transform().position().z) target = t;
        return target && aimAt(*target) && hold("weaponSystem.onShootButton_Click", 2);
    }

    // A press and release at window pixel (x, y), then a frame.
    void press(float x, float y) {
        backend_.input().setAdState(&engine_.ads(), 0, backend_.options().adLength);
        backend_.input().pointerDown(-1, x, y, backend_.layout());
        backend_.input().pointerUp(-1, x, y, backend_.layout());
        backend_.input().endFrame();
        frames(1);
        backend_.input().endFrame();
    }

    // From the launch of the main scene to the difficulty choice: the welcome
    // and privacy notices, duel mode, the 500 door, bet and play, the match
    // set-up and the versus screen.
    bool toDifficulty() {
        frames(1);
        click("GameManager.okbutton");
        click("inGameUiManager.privacybutton");
        if (!click("inGameUiManager.MultiClick") || !click("inGameUiManager.play")) return false;
        if (!click("Betscenario.firstBet") || !click("Betscenario.Betplay")) return false;
        seconds(15);
        skipAd();
        return fh::findButtonFor("inGameUiManager.Easy") != nullptr;
    }

    // On to the player's sight, against the easy opponent.
    bool toSight() {
        if (!toDifficulty() || !click("inGameUiManager.Easy")) return false;
        frames(2);
        if (!click("UiManager_GamePlay.AimButton")) return false;
        seconds(0.6f);
        skipAd();
        return true;
    }

private:
    // Yaw (towards +x) and pitch (up) of a direction, in degrees.
    static void angles(fh::Vec3 d, float& yaw, float& pitch) {
        yaw = std::atan2(d.x, d.z) * fh::kRadToDeg;
        pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * fh::kRadToDeg;
    }
    void key(SDL_Keycode k, bool down) { backend_.input().key(k, down); }

    fh::Engine& engine_;
    fh::WindowedBackend& backend_;
};

// The stored state of a returning player (before the first frame): coins, the
// first duel and the aim tutorial behind them, a name.
inline void returningPlayer() {
    fh::Prefs::setInt("PlayerPoints", 2000);
    fh::Prefs::setInt("FirstGame", 1);
    fh::Prefs::setInt("OnlyFirstTime", 1);
    fh::Prefs::setString("PlayerName", "Zoë");
}

// Where the sight's scope (its round view's square) was laid out last.
inline fh::ScreenRect scopeRect(const fh::UiLayout& layout) {
    for (const fh::UiNode& n : layout.nodes())
        if (n.object->name == "Scope") return n.rect;
    return {};
}

}  // namespace duelview
