// The windowed backend: SDL2 window, OpenGL drawing, real input and sound.
//
// What it supports:
//  [x] a resizable SDL2 window, 1280 x 720 (16:9) by default, fullscreen on
//      F11 or Alt+Enter; Screen follows the drawable size; SDL's "offscreen" video driver draws real frames on a
//      machine without a display (Mesa's llvmpipe through EGL)
//  [x] OpenGL 3.3 core using only what OpenGL ES 3.0 also has (the GL calls
//      are declared from the ES 3.0 header and loaded through SDL), or an ES
//      3.0 context where no desktop one exists
//  [x] every shown MeshRenderer through the shown camera (Camera::shown()):
//      the sun (first shown directional light: colour x intensity), up to four
//      point lights, the ambient colour, unlit meshes (flashes, tracers), see-
//      through colours drawn after the solid ones, back to front
//  [x] the sky: a gradient from RenderSettings' horizon to top colour times
//      its exposure, wherever nothing else is drawn
//  [x] particles of every ParticleEffect, fading over their lifetime, in one
//      instanced draw
//  [x] canvases in sort order (camera-space ones only while their camera is the
//      shown one, under the screen overlays), scaled from their reference
//      resolution by the width-or-height blend
//  [x] images (plain, or a named picture drawn as a tinted badge with its
//      initial) with horizontal, vertical and radial fill, text labels
//      (TrueType, UTF-8, glyphs baked on demand, word wrap), buttons with
//      pressed and non-interactable tints, sliders (fill and knob), text entry
//      boxes (placeholder, caret, keyboard through SDL text input)
//  [x] the ad stand-in: its full-screen test ad (Skip at once; Close once the
//      ad has played `adLength` seconds) and its banner at its position
//  [x] pointer input: mouse and touch on controls (top-most first; panels with
//      a backdrop block what lies below), drags elsewhere become touches;
//      arrows/WASD feed "Horizontal"/"Vertical"; Escape clicks the shown
//      control bound to the pause handler
//  [x] sound: every AudioSource voice mixed (clip, volume, pitch, loop, mute)
//      in the SDL audio callback; vibration through SDL haptic when a device
//      has one
//  [x] the last drawn frame read back as RGBA, or written as PNG
//  [x] in a web page (emscripten, WebGL2): an ES 3.0 context on the page's
//      canvas, whose pixels follow its CSS size times the capped device pixel
//      ratio; no fences (a page cannot wait on the GPU, and the browser paces
//      frames itself); sound opened on the first tap; vibration through the
//      page's vibrate() once the player has tapped
//  [x] the 3D view's edges smoothed: 4x multisampling in a target of its own,
//      resolved into the window's framebuffer (an edge filter on the way
//      there where the GL has no multisampling); the interface is drawn over
//      it unsampled
//  [x] the full look: the sun's shadow map, light in linear space shown in
//      sRGB, hemisphere ambient, contact darkening at the foot of what stands
//      on the ground, distance fog to the horizon's colour, a sky with the sun
//      and clouds; or the plain look (each vertex lit as it stands, a
//      gradient sky); a page whose frames come slower than 20 a second under
//      the full look falls back to the plain one
//  [x] cutaways (Cutaway.h): while one plays, its stills through its view and
//      its overlay (letterbox, tag, hint) instead of the scene, its widgets
//      and the banner; the first press skips it; the world's sounds wait
//  [ ] textures on meshes
//
// One frame: the Engine calls pollInput() before it steps and present() after;
// present() draws, hands the voices to the mixer and swaps; a frame is drawn
// once the one swapped before it has been drawn (one frame queued at most,
// which bounds a software GL's memory). runWindowed() is
// the play loop, paced to Time::targetFrameRate(); a scripted run steps
// Engine::frame() itself with a fixed frame time and reads frames back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/windowed/Look.h"

namespace fh {

struct WindowedOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Fernhollow";
    // Sets SDL's "offscreen" video driver before the window opens (tests,
    // benchmarks, scripted runs on a machine without a display).
    bool offscreen = false;
    bool sound = true;
    // Keeps every drawn frame for lastFrame() (a read back before each swap).
    bool keepFrames = false;
    // Escape clicks the first shown control bound to one of these (the pause
    // buttons of a duel and of practice).
    std::vector<std::string> pauseHandlers{"inGameUiManager.PauseButton", "inGameUiManager.PractisePause",
                                           "inGameUiManagerPr.PractisePause"};
    // The fonts where the build found them (fonts-dejavu-core).
    std::string fontPath = FH_FONT_PATH;
    // Titles, numbers and captions: a bold rounded face (fonts-comfortaa).
    std::string displayFontPath = FH_DISPLAY_FONT_PATH;
    // In a web page: the canvas has as many pixels as its CSS size times the
    // device's pixel ratio, capped at this (the frame rate of a phone's GPU).
    float maxPixelRatio = 2;
    // In a web page: the sound device opens at startSound() (a browser lets
    // sound start only from a tap), not at open().
    bool soundOnTap = false;
    // Plays a replay: nothing of the window's input reaches the game (closing
    // it still quits), and Screen keeps the size the replay gives it.
    bool replaying = false;
    // Seconds the full-screen test ad plays before its Close control shows.
    float adLength = 5;
    // The file that keeps the linked shader programs between runs, as the GL
    // driver's binaries (the user's cache folder; "" keeps none). A page has none.
    std::string programCache = defaultProgramCache();

    static std::string defaultProgramCache();
    // A window of w x h drawn offscreen and silent: frames drawn to be looked
    // at or measured.
    static WindowedOptions offscreenSilent(int w, int h);
};

// A drawn frame: RGBA bytes, top row first.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The colour at pixel (x, y), origin top-left; black past the edges.
    Color at(int x, int y) const;
    bool savePng(const std::string& path) const;
};

class Renderer;
class UiRenderer;
class InputMapper;
class AudioMixer;
class UiLayout;

class WindowedBackend : public Backend {
public:
    explicit WindowedBackend(WindowedOptions options = {});
    ~WindowedBackend() override;
    WindowedBackend(const WindowedBackend&) = delete;
    WindowedBackend& operator=(const WindowedBackend&) = delete;

    // Opens the window, the GL context and the sound device; false (logged at
    // error level) when no window can be made. Sound and haptics are optional.
    bool open();
    // open() while `build` runs on a thread of its own: the engine and its
    // first scene, which need nothing from the window, are made while the
    // GL driver loads and sets up (most of a start on a software GL). The
    // window meets the engine (Screen's size) once both are done; `build`'s
    // exception, if any, is thrown here. In a page, one after the other.
    bool openWhile(const std::function<void()>& build);
    bool isOpen() const;

    bool pollInput() override;
    void present() override;

    // Draws the current state of the engine into the back buffer (present()
    // does it too); with keepFrames the frame is kept for lastFrame().
    void draw();
    // Draws nothing but a cleared frame and swaps (the benchmark's baseline).
    void presentEmpty();
    // A cleared frame with one flat, depth-tested quad over the whole screen,
    // then a swap: what one layer of pixels costs the GL (the benchmark's floor).
    void presentLayer();
    // Waits until the GPU has finished the frames sent so far.
    void finish();
    // The frame drawn last (kept with keepFrames; otherwise read back now,
    // drawing the current state again when it has been swapped away).
    const FrameImage& lastFrame();
    bool saveScreenshot(const std::string& path);

    // Opens the sound device now when `soundOnTap` held it back; true once open.
    bool startSound();

    // Resizes the window (and Screen) to w x h drawable pixels.
    void resize(int w, int h);
    // Fullscreen on the window's display, or back to the window (F11 and
    // Alt+Enter toggle it during play); Screen follows.
    void setFullscreen(bool on);
    bool fullscreen() const;
    int width() const;
    int height() const;
    const WindowedOptions& options() const { return options_; }
    InputMapper& input();
    // Where the widgets of the last drawn frame sit (what pointers hit).
    const UiLayout& layout() const;
    // Where a world point lay in the last drawn frame, in drawable pixels
    // from the top left; false when it was behind the camera or none was drawn.
    bool toScreen(Vec3 world, Vec2& at) const;
    AudioMixer* mixer();  // nullptr without a sound device
    // Draw calls issued by the last draw() (3D and interface).
    int drawCalls() const;
    // Draws a world of its own with one of each thing a frame draws into the
    // back buffer (the next frame paints over all of it), so that every
    // program has been drawn in every state the game draws it in before play
    // needs it: the driver builds what it builds for a program at its first
    // draw then. Done by itself at the second frame drawn (the first is on the
    // screen, and the launch scene stands still for seconds anyway).
    void warmUp();
    // The draw calls the last warm-up made.
    int warmUpDrawCalls() const;
    // Meshes in the last drawn 3D view (those off the screen are skipped).
    int meshesDrawn() const;
    // Counts the fragments the frames drawn from now on shade, for measuring
    // (occlusion queries: a desktop GL's only); false where it cannot.
    bool countFragments(bool on);
    // The fragments the last drawn frame shaded, counted as on: the 3D view's
    // (the sky and any pass over the whole view with it), the interface's and
    // the shadow map's; -1 where none was counted.
    struct Fragments {
        int64_t view = -1, interface = -1, shadow = -1;
    };
    Fragments fragmentsDrawn();
    // How the 3D view's edges are smoothed (Automatic: by 4x multisampling
    // where the GL has it, else by a filter), and how the last one was.
    void setAntialias(Antialias mode);
    // The full look by default; the plain one for a weak device and for
    // measuring what the rest costs.
    void setLook(Look look);
    Look look() const;
    Antialias antialiasUsed() const;
    // Samples a pixel of the last 3D view had (4 multisampled, else 1).
    int samples() const;
    // The GL renderer's name ("llvmpipe ..." when drawn in software).
    const std::string& rendererName() const;

private:
    void meetEngine();

    WindowedOptions options_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Plays the game in a window until it quits or the window is closed, paced to
// Time::targetFrameRate() (as fast as the display lets it when that is -1).
// Pages the game opens (App::openUrl) go to the system browser. The engine's
// first scene must be started. Returns the exit status.
int runWindowed(Engine& engine, const WindowedOptions& options = {});
// The same in a window already open.
int runWindowed(Engine& engine, WindowedBackend& backend);

}  // namespace fh
