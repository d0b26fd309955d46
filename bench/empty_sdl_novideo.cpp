// The baseline of the headless start-up: an empty SDL program that starts SDL
// without video (events and timers, as a headless game loop would), polls its
// events once (its start-up ends there) and quits.
#include <SDL2/SDL.h>

#include "bench/Ready.h"

int main(int, char**) {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    bench::tellReady();
    SDL_Quit();
    return 0;
}
