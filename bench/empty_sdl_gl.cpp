// The baseline of the windowed start-up: an empty SDL program that opens an
// OpenGL window the way the game's window does (3.3 core, or ES 3.0; double
// buffered, 24-bit depth; 1280 x 720), draws one cleared frame, waits for it
// and quits. Run it with the same video driver as the game (SDL_VIDEODRIVER,
// "offscreen" on a machine without a display).
#include <SDL2/SDL.h>

#include "bench/Ready.h"

#include <initializer_list>

namespace {

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
using FinishFn = void (*)();
constexpr unsigned kColorBufferBit = 0x4000;
constexpr unsigned kDepthBufferBit = 0x100;

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    for (bool es : {false, true}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (context) break;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!context) {
        SDL_Quit();
        return 1;
    }
    auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    if (!clearColor || !clear || !finish) return 1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    clearColor(0.2f, 0.3f, 0.4f, 1);
    clear(kColorBufferBit | kDepthBufferBit);
    SDL_GL_SwapWindow(window);
    finish();
    bench::tellReady();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
