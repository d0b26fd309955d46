// Turns window events into the engine's input.
//
// Pointers (the mouse, and every finger) go to the interface first, top-most
// control first (UiLayout::hitTest): a press on a shown, interactable button
// presses it, its release releases it and, over the same button, clicks it; a
// press on a slider sets its value from the pointer and follows the drag; a
// press on a text entry box focuses it (typing, Backspace, Enter to finish;
// in a web page the page asks for the text instead, Module.fhAskText).
// A pointer that starts on no control is a touch on the 3D view: Input gets
// its phase (began, moved, stationary, ended) and its movement in pixels
// every frame. While the full-screen test ad is up it takes every pointer:
// Skip ends it skipped, Close (once shown) ends it watched.
//
// Keys: arrows and WASD hold the "Horizontal" and "Vertical" axes (written
// only when a key changes, so a script's axes stay); Escape clicks the shown
// control bound to a pause handler (or leaves a focused text box).
// Touches too are written only while a pointer is down or has just lifted.
// While a cutaway plays (Cutaway.h) nothing reaches the world: the first
// press of a pointer or key skips it, a release waits until it is over (and
// clicks nothing), moves move nothing, and Input's touches stand still.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

union SDL_Event;

namespace fh {

class UiLayout;
class LocalAdService;

class InputMapper {
public:
    explicit InputMapper(std::vector<std::string> pauseHandlers = {});

    // What the ad overlay needs to know about the screen.
    void setAdState(LocalAdService* ads, float elapsed, float length);

    // One window event; the layout is the one drawn last (what the player sees).
    void handle(const SDL_Event& e, const UiLayout& layout);
    // After the events of a frame: feeds Input.
    void endFrame();
    // Forgets every pointer, held key, focus and the ad service (a fresh Engine).
    void reset();

    // Pointer events in window pixels, origin top-left (the mouse is id -1).
    void pointerDown(int64_t id, float x, float y, const UiLayout& layout);
    void pointerMove(int64_t id, float x, float y, const UiLayout& layout);
    void pointerUp(int64_t id, float x, float y, const UiLayout& layout);
    void mouseHover(float x, float y, const UiLayout& layout);
    // Keys by SDL key code.
    void key(int32_t keycode, bool down);
    // Clicks the first shown control bound to a pause handler (Escape, or a
    // web page going to the background); false when none is shown.
    bool clickPause();
    void textInput(const char* utf8);

    const Button* hovered() const { return hovered_.get(); }

private:
    struct Pointer {
        int64_t id = 0;
        Vec2 position;  // origin top-left
        Vec2 delta;     // since the last frame, y up
        bool began = false, ended = false;
        Ref<Button> button;
        Ref<Slider> slider;
        bool touch = false;  // a touch on the 3D view
        bool releaseHeld = false;  // let go during a cutaway
    };
    Pointer* find(int64_t id);
    void slide(Slider& s, float x, const UiLayout& layout);
    void focus(InputField* f);
    void updateAxes();

    std::vector<std::string> pauseHandlers_;
    std::vector<Pointer> pointers_;
    std::vector<Touch> touches_;
    bool touchesLastFrame_ = false;
    Ref<Button> hovered_;
    Ref<InputField> focus_;
    LocalAdService* ads_ = nullptr;
    float adElapsed_ = 0, adLength_ = 5;
    int screenH_ = 0;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool a_ = false, d_ = false, w_ = false, s_ = false;
};

}  // namespace fh
