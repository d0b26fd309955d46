// Measures the three opponent templates on the real main scene: for 200 seeds
// each, hands the turn over at once, lets the opponent play its turn and reads
// its points. Prints, per template, the average points, the share of turns that
// ended, the longest turn (from the opponent's spawn to its end view) and how
// often the muzzle ray lay on a target once the gun was up.
//
//     build/bench/opponent_turns [turns]
#include <cstdio>
#include <cstdlib>

#include "duel/LevelManager.h"
#include "duel/Shooting.h"
#include "economy/StoredKeys.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "scenes/Scenes.h"
#include "scenes/Tuning.h"

namespace {

struct Turn {
    bool ended = false;
    double length = 0;  // game seconds from the spawn to the end view
    int points = 0;
    int framesOnTarget = 0;  // frames with the gun up in which the muzzle ray lay on a target
    int frames = 0;
};

bool rayOnTarget(const Shooting& s) {
    fh::GameObject* muzzle = s.Raypoint.get();
    if (!muzzle) return false;
    auto hit = fh::Physics::raycast(muzzle->transform().position(), muzzle->transform().forward(), s.range);
    fh::GameObject* o = hit ? hit->object.get() : nullptr;
    return o && (o->tag == "Watermelon" || o->tag == "Chalk" || o->tag == "FireStick");
}

constexpr double kGiveUp = 120;   // game seconds after the spawn
constexpr double kLanding = 2;    // the last bullet is still in the air when the turn ends

Turn playTurn(const char* difficulty, uint32_t seed) {
    fh::EngineConfig config;
    config.seed = seed;
    fh::Engine engine(config);
    engine.startScene(1);
    fh::Prefs::setString(keys::PlayerDifficulty, difficulty);
    engine.frame();
    if (auto* lm = LevelManager::Instance.get()) lm->switchTurns();

    Turn t;
    double spawnedAt = -1, endedAt = -1;
    while (true) {
        engine.frame();
        const double now = fh::Time::time();
        Shooting* s = Shooting::instance.get();
        if (s && spawnedAt < 0) spawnedAt = now;
        if (s && s->once && now - spawnedAt >= tuning::opponent::raiseTime) {
            ++t.frames;
            t.framesOnTarget += rayOnTarget(*s);
        }
        if (spawnedAt >= 0 && now - spawnedAt > kGiveUp) break;
        if (s && !s->once && endedAt < 0) endedAt = now;
        if (endedAt >= 0 && now - endedAt >= kLanding) break;
        if (spawnedAt < 0 && now > 30) break;  // nothing was spawned
    }
    t.ended = endedAt >= 0;
    t.length = t.ended ? endedAt - spawnedAt : kGiveUp;
    if (auto* lm = LevelManager::Instance.get()) t.points = lm->Points_AI;
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::atoi(argv[1]) : 200;
    registerGameScenes();
    const struct {
        const char* name;
        const char* stored;
    } templates[] = {{"Easy", "Easy"}, {"Medium", "Normal"}, {"Hard", "Difficult"}};
    for (const auto& tpl : templates) {
        long total = 0, frames = 0, onTarget = 0;
        int ended = 0;
        double longest = 0;
        for (int i = 0; i < turns; ++i) {
            Turn t = playTurn(tpl.stored, uint32_t(i + 1));
            total += t.points;
            frames += t.frames;
            onTarget += t.framesOnTarget;
            ended += t.ended;
            if (t.length > longest) longest = t.length;
        }
        std::printf("%-6s turns %d, average points %.1f, ended %d (%.1f%%), longest turn %.2f s, ray on a target %.1f%% of frames\n",
                    tpl.name, turns, double(total) / turns, ended, 100.0 * ended / turns, longest,
                    frames ? 100.0 * onTarget / frames : 0.0);
    }
    return 0;
}
