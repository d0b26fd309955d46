// Child process of the crash-safety test: writes generation after generation
// of known values to the store, through the engine's frame commit and through
// flush, and reports each generation on standard output (4 bytes) once its
// commit has returned, until it is killed.
//
// usage: fh_helper_prefs_writer STORE
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "tests/reliability/StorePattern.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s STORE\n", argv[0]);
        return 2;
    }
    fh::EngineConfig config;
    config.prefsPath = argv[1];
    fh::Engine engine(config);
    int32_t gen = fh::Prefs::getInt(storepattern::kGenKey);
    for (;;) {
        ++gen;
        storepattern::write(gen);
        // Both commit points of the game: the end of a frame, and flush.
        if (gen % 3 == 0)
            fh::Prefs::flush();
        else
            engine.frame();
        if (write(STDOUT_FILENO, &gen, sizeof gen) != sizeof gen) return 1;
    }
}
