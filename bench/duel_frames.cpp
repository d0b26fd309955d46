// A whole headless duel from the bet to the verdict (as headless_duel plays
// it), for counting the instructions of each frame under callgrind: the
// engine is instrumented from the bet on only, so that, run as
//
//     valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no
//         --toggle-collect='fh::Engine::frame(float)' --dump-after='fh::Engine::frame(float)'
//         build/bench/duel_frames
//
// every dump is one frame of the duel and nothing of the driver between them.
// bench/frame-instructions reads the dumps into its rows. Without valgrind it
// plays the duel and prints its frame count.
#include <valgrind/callgrind.h>

#include <cstdio>

#include "bench/DuelSetup.h"
#include "platform/Time.h"
#include "scenes/Scenes.h"

int main() {
    registerGameScenes();
    fh::Engine engine;
    engine.startScene(1);
    std::ostringstream out;
    Driver driver(engine, out);
    int frame0 = 0;
    const bool verdict = bench::playToTheVerdict(driver, out, [&] {
        frame0 = fh::Time::frameCount();
        CALLGRIND_START_INSTRUMENTATION;
    });
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("duel frames: %d%s\n", fh::Time::frameCount() - frame0, verdict ? "" : " (no verdict)");
    return verdict ? 0 : 1;
}
