// [SECTION] window and context
// [SECTION] frame
// [SECTION] play loop
#include "platform/windowed/Windowed.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/Ads.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/windowed/AudioMixer.h"
#include "platform/windowed/Font.h"
#include "platform/windowed/Gl.h"
#include "platform/windowed/InputMapper.h"
#include "platform/windowed/Renderer.h"
#include "platform/windowed/UiLayout.h"
#include "platform/windowed/UiRenderer.h"

namespace fh {

// [SECTION] window and context

struct WindowedBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set by open() to tell which context was made: true for ES 3.0, false for desktop 3.3 core.
    // Both renderers are initialised with it.
    bool es = false;
    // The drawable size in pixels, not the window size: on a high-DPI display a 1280 x 720 window
    // may have 2560 x 1440 of them.
    int w = 0, h = 0;
    Font font;
    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
    std::unique_ptr<UiRenderer> ui = std::make_unique<UiRenderer>();
    UiLayout layout;
    std::unique_ptr<InputMapper> input;
    std::unique_ptr<AudioMixer> mixer;
    SDL_Haptic* haptic = nullptr;
    // The vibration count already dealt with; present() rumbles only when Vibration::count() has
    // risen above it.
    int vibrations = 0;
    FrameImage frame;
    // True while `frame` holds the pixels of the latest draw(): lastFrame() sets it and draw()
    // clears it.
    bool frameKept = false;
    std::string adUnit;
    float adElapsed = 0;
    std::vector<uint8_t> rowSwap;
};

WindowedBackend::WindowedBackend(WindowedOptions options)
    : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    // Made here rather than in open(), so input() has an object to return before there is a
    // window. It reads options_, since the parameter has been moved from by now.
    impl_->input = std::make_unique<InputMapper>(options_.pauseHandlers);
}

WindowedBackend::~WindowedBackend() {
    if (!impl_->window) return;
    // Detaches only itself: a backend set on the engine in the meantime stays in place.
    if (Engine::exists() && Engine::current().backend() == this) Engine::current().setBackend(nullptr);
    impl_->mixer.reset();
    if (impl_->haptic) SDL_HapticClose(impl_->haptic);
    // GL objects go while their context is current.
    impl_->ui.reset();
    impl_->renderer.reset();
    SDL_GL_DeleteContext(impl_->context);
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_HAPTIC);
}

bool WindowedBackend::open() {
    if (impl_->window) return true;
    // SDL picks its video driver while the video subsystem starts, so this hint has to come before
    // SDL_InitSubSystem.
    if (options_.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches arrive once, as touches; the mouse once, as the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("window: ") + SDL_GetError());
        return false;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options_.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // The attributes must be set before the window is created, because SDL chooses the window's
    // pixel format from them. That is why a failed context takes its window down too: the next
    // attempt needs a fresh one.
    auto attempt = [&](bool es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        impl_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         std::max(1, options_.width), std::max(1, options_.height), flags);
        if (!impl_->window) return false;
        impl_->context = SDL_GL_CreateContext(impl_->window);
        if (impl_->context) {
            impl_->es = es;
            return true;
        }
        SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
        return false;
    };
    // ES 3.0 is tried only after the desktop context has failed.
    if (!attempt(false) && !attempt(true)) {
        Log::error(std::string("window: no OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    std::string missing;
    if (!gl::load(missing)) {
        Log::error("window: the GL driver lacks " + missing);
        return false;
    }
    // Offscreen runs do not wait for a display refresh at each swap; a shown window asks to wait
    // for one.
    SDL_GL_SetSwapInterval(options_.offscreen ? 0 : 1);
    impl_->font.load(options_.fontPath);
    if (!impl_->renderer->init(impl_->es) || !impl_->ui->init(impl_->es, impl_->font)) return false;
    SDL_GL_GetDrawableSize(impl_->window, &impl_->w, &impl_->h);
    if (Engine::exists()) Screen::setSize(impl_->w, impl_->h);

    if (options_.sound) {
        impl_->mixer = std::make_unique<AudioMixer>();
        // Without a sound device the mixer goes back to null and the window still opens; present()
        // then skips the sound.
        if (!impl_->mixer->openDevice()) impl_->mixer.reset();
    }
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
        impl_->haptic = SDL_HapticOpen(0);
        // A device that cannot rumble is closed again, so a non-null `haptic` is ready for
        // SDL_HapticRumblePlay.
        if (impl_->haptic && SDL_HapticRumbleInit(impl_->haptic) != 0) {
            SDL_HapticClose(impl_->haptic);
            impl_->haptic = nullptr;
        }
    }
    // Vibrations asked for before the window opened are counted as done, so the first present()
    // does not rumble for them.
    impl_->vibrations = Vibration::count();
    return true;
}

bool WindowedBackend::isOpen() const { return impl_->window != nullptr; }
int WindowedBackend::width() const { return impl_->w; }
int WindowedBackend::height() const { return impl_->h; }
InputMapper& WindowedBackend::input() { return *impl_->input; }
const UiLayout& WindowedBackend::layout() const { return impl_->layout; }
AudioMixer* WindowedBackend::mixer() { return impl_->mixer.get(); }
int WindowedBackend::drawCalls() const { return impl_->renderer->drawCalls() + impl_->ui->drawCalls(); }

void WindowedBackend::resize(int w, int h) {
    if (!impl_->window) return;
    // A zero or negative size becomes 1, as in open().
    SDL_SetWindowSize(impl_->window, std::max(1, w), std::max(1, h));
    SDL_GL_GetDrawableSize(impl_->window, &impl_->w, &impl_->h);
    if (impl_->w != w || impl_->h != h) {
        // Some drivers (offscreen) report the size they were asked for only later.
        impl_->w = std::max(1, w);
        impl_->h = std::max(1, h);
    }
    if (Engine::exists()) Screen::setSize(impl_->w, impl_->h);
}

// [SECTION] frame

bool WindowedBackend::pollInput() {
    if (!impl_->window) return false;
    bool open = true;
    LocalAdService* ads = Engine::exists() ? &Engine::current().ads() : nullptr;
    // The ad time handed over is the one the last draw() used, so input is judged by the ad as the
    // player saw it.
    impl_->input->setAdState(ads, impl_->adElapsed, options_.adLength);
    SDL_Event e;
    // A quit event does not end the loop: the events queued behind it still reach the mapper, and
    // only the return value reports it.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_GL_GetDrawableSize(impl_->window, &impl_->w, &impl_->h);
            if (Engine::exists()) Screen::setSize(impl_->w, impl_->h);
        }
        // Events are matched against the layout of the last draw(), which is what was on screen
        // when they were made.
        impl_->input->handle(e, impl_->layout);
    }
    impl_->input->endFrame();
    // Catches an engine that came into being after the window was opened or resized, when Screen
    // could not be told.
    if (Engine::exists() && (Screen::width() != impl_->w || Screen::height() != impl_->h))
        Screen::setSize(impl_->w, impl_->h);
    return open;
}

void WindowedBackend::draw() {
    if (!impl_->window || !Engine::exists()) return;
    Engine& engine = Engine::current();
    if (Screen::width() != impl_->w || Screen::height() != impl_->h) Screen::setSize(impl_->w, impl_->h);
    LocalAdService& ads = engine.ads();
    // A change of unit, to none as well, restarts the clock, so an ad's first frame is drawn at 0.
    // Later frames add unscaled time, so the ad keeps running while the game's time scale is 0.
    if (ads.showing() != impl_->adUnit) {
        impl_->adUnit = ads.showing();
        impl_->adElapsed = 0;
    } else if (!impl_->adUnit.empty()) {
        impl_->adElapsed += Time::unscaledDeltaTime();
    }
    impl_->renderer->draw(engine.world(), impl_->w, impl_->h);
    // Has to follow the 3D draw, since it uses the camera which that draw settled on.
    impl_->layout.build(engine.world(), impl_->w, impl_->h, impl_->renderer->lastCamera());
    AdOverlay overlay;
    overlay.showing = impl_->adUnit;
    overlay.elapsed = impl_->adElapsed;
    overlay.length = options_.adLength;
    overlay.banner = ads.bannerVisible();
    overlay.bannerPosition = ads.bannerPosition();
    overlay.bannerUnit = ads.bannerUnit();
    impl_->ui->draw(impl_->layout, impl_->input->hovered(), overlay, Time::unscaledTime());
    // Must be cleared before lastFrame() runs, or that would return the previous frame's pixels.
    impl_->frameKept = false;
    if (options_.keepFrames) lastFrame();
}

void WindowedBackend::present() {
    if (!impl_->window) return;
    draw();
    if (Engine::exists()) {
        if (impl_->mixer) impl_->mixer->submit(Engine::current().world());
        const int v = Vibration::count();
        // Several vibrations since the last frame give one rumble: a count going from 3 to 5 plays
        // a single one, at strength 0.6 for 200 ms.
        if (v > impl_->vibrations && impl_->haptic) SDL_HapticRumblePlay(impl_->haptic, 0.6f, 200);
        impl_->vibrations = v;
    }
    // Comes after draw(), whose read-back for keepFrames needs the back buffer; its contents are
    // undefined once swapped.
    SDL_GL_SwapWindow(impl_->window);
}

void WindowedBackend::presentEmpty() {
    if (!impl_->window) return;
    gl::Viewport(0, 0, impl_->w, impl_->h);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(impl_->window);
}

void WindowedBackend::finish() {
    if (impl_->window) gl::Finish();
}

const FrameImage& WindowedBackend::lastFrame() {
    // At most one read-back per draw(); further calls return the same image.
    if (impl_->frameKept || !impl_->window) return impl_->frame;
    FrameImage& f = impl_->frame;
    f.width = impl_->w;
    f.height = impl_->h;
    f.rgba.resize(size_t(f.width) * size_t(f.height) * 4);
    // Rows are packed without padding, to fill exactly width x height x 4 bytes.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
    // GL reads bottom row first; the image is top row first.
    const size_t row = size_t(f.width) * 4;
    impl_->rowSwap.resize(row);
    // Stops at the middle, as going on would swap the rows back. With 5 rows, 0 and 4 then 1 and 3
    // change places, and row 2 stays.
    for (int y = 0; y < f.height / 2; ++y) {
        uint8_t* a = &f.rgba[size_t(y) * row];
        uint8_t* b = &f.rgba[size_t(f.height - 1 - y) * row];
        std::memcpy(impl_->rowSwap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, impl_->rowSwap.data(), row);
    }
    impl_->frameKept = true;
    return f;
}

bool WindowedBackend::saveScreenshot(const std::string& path) {
    const FrameImage& f = lastFrame();
    if (!f.savePng(path)) {
        Log::error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

// [SECTION] play loop

int runWindowed(Engine& engine, const WindowedOptions& options) {
    WindowedBackend backend(options);
    if (!backend.open()) return 1;
    engine.setBackend(&backend);
    const double ticks = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // No frame has been measured yet, so the first step assumes a sixtieth of a second.
    float dt = 1.0f / 60.0f;
    while (!engine.quitting()) {
        const Uint64 start = SDL_GetPerformanceCounter();
        engine.frame(dt);
        const int fps = Time::targetFrameRate();
        // With a target of 0 or below there is no waiting here, and only the buffer swap can hold
        // the loop back.
        if (fps > 0) {
            // Sleep most of the rest of the frame, then spin to its end.
            const double due = double(start) + ticks / fps;
            for (;;) {
                const double left = (due - double(SDL_GetPerformanceCounter())) / ticks;
                // A frame that overran leaves at once. The next one is timed from its own start,
                // so lost time is not made up.
                if (left <= 0) break;
                // Wakes about 1 ms early because SDL_Delay may oversleep. At 60 fps, a frame that
                // took 6 ms has about 10.7 ms left: it sleeps 9 ms, and the last 1.7 ms or so are
                // spun away.
                if (left > 0.002) SDL_Delay(Uint32((left - 0.001) * 1000));
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // Measured from the end of the previous wait to the end of this one, so the next step
        // covers the sleep as well as the work.
        dt = float(double(now - last) / ticks);
        last = now;
    }
    // The backend is local to this function, so the engine must let go of it before it is
    // destroyed.
    engine.setBackend(nullptr);
    return 0;
}

}  // namespace fh
