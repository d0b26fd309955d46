/*
 * Routes mouse, finger, key and text events either to an interface control or to the engine's
 * Input. handle() unpacks each SDL event and calls the matching pointer, key or text method; a
 * press is matched once to what lies under it, and its Pointer keeps that button, slider or touch
 * until the release. Axes are written as soon as a key changes, while touches gather in the
 * pointers and reach Input in endFrame(), which therefore has to run after the frame's events. A
 * playing cutaway is checked in nearly every path, because it holds back what the world may see.
 */
#include "platform/windowed/InputMapper.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/Ads.h"
#include "platform/Controls.h"
#include "platform/Cutaway.h"
#include "platform/GameObject.h"
#include "platform/windowed/UiLayout.h"

namespace fh {

namespace {
constexpr int64_t kMouse = -1;

// Byte index where the last UTF-8 character begins, found by stepping back over continuation bytes
// (10xxxxxx). For the bytes 61 C3 A9 it passes A9, stops at C3 and returns 1, so Backspace removes
// the whole two-byte character. An empty string gives 0.
size_t lastCharStart(const std::string& s) {
    size_t i = s.size();
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;
    }
    return i;
}
}  // namespace

InputMapper::InputMapper(std::vector<std::string> pauseHandlers) : pauseHandlers_(std::move(pauseHandlers)) {
    pointers_.reserve(10);
    touches_.reserve(10);
}

void InputMapper::setAdState(LocalAdService* ads, float elapsed, float length) {
    ads_ = ads;
    adElapsed_ = elapsed;
    adLength_ = length;
}

// Passes over ended pointers: one may wait for endFrame() while the same id is already pressed
// again, and the new press must get a Pointer of its own.
InputMapper::Pointer* InputMapper::find(int64_t id) {
    for (auto& p : pointers_)
        if (p.id == id && !p.ended) return &p;
    return nullptr;
}

// Maps x across the slider's rectangle to its range, clamped at the ends. With a rectangle from
// 100 to 300 and a range of 0 to 10, x = 150 gives f = 0.25 and the value 2.5. A rectangle without
// width is left alone, as it would divide by zero.
void InputMapper::slide(Slider& s, float x, const UiLayout& layout) {
    const ScreenRect r = layout.rectOf(&s.gameObject());
    if (r.width() <= 0) return;
    const float f = clamp01((x - r.x0) / r.width());
    Controls::slide(s, s.minValue + (s.maxValue - s.minValue) * f);
}

// Moves the keyboard focus, or drops it for nullptr. The old field hears of its loss before the
// new one gains it, and a press on the field already focused changes nothing.
void InputMapper::focus(InputField* f) {
    InputField* old = focus_.get();
    if (old == f) return;
    if (old) Controls::focus(*old, false);
    focus_ = Ref<InputField>(f);
    if (f) {
        Controls::focus(*f, true);
#ifdef __EMSCRIPTEN__
        // A phone shows its keyboard for the page's own text boxes, never for
        // a canvas: the page asks for the text, and the box takes it at once.
        char* typed = reinterpret_cast<char*>(EM_ASM_INT(
            {
                const t = Module.fhAskText ? Module.fhAskText(UTF8ToString($0), UTF8ToString($1)) : null;
                return t === null || t === undefined ? 0 : allocateUTF8(String(t));
            },
            f->text.c_str(), f->placeholder.c_str()));
        // Null means the page gave no text, and the field keeps what it had. Otherwise the string
        // was allocated for us and has to be freed here.
        if (typed) {
            Controls::type(*f, typed);
            std::free(typed);
        }
        // The text came in one go, so the focus ends at once. focus_ was set above, so this nested
        // call finds the field as the old one and tells it so.
        focus(nullptr);
#else
        SDL_StartTextInput();
#endif
    } else {
        SDL_StopTextInput();
    }
}

void InputMapper::pointerDown(int64_t id, float x, float y, const UiLayout& layout) {
    // Kept even if the press goes no further: endFrame() has no layout and needs the height to
    // turn y over.
    screenH_ = layout.height();
    // A press during a cutaway skips it, and is spent on that.
    if (Cutaway::playing()) return Cutaway::skip();
    if (find(id)) return;
    Pointer p;
    p.id = id;
    p.position = {x, y};
    p.began = true;
    if (ads_ && !ads_->showing().empty()) {
        // The test ad covers everything: only its own controls answer.
        if (UiLayout::adSkipRect(layout.width(), layout.height()).contains(x, y))
            ads_->finishShowing(false);
        else if (adElapsed_ >= adLength_ && UiLayout::adCloseRect(layout.width(), layout.height()).contains(x, y))
            ads_->finishShowing(true);
        // Stored as already ended, so find() passes over it and the later moves and release of
        // this pointer do nothing, even if the ad has closed meanwhile.
        p.ended = true;
        pointers_.push_back(p);
        return;
    }
    const UiHit hit = layout.hitTest(x, y);
    if (hit.field) {
        focus(hit.field);
    } else {
        // A press anywhere but on a text field takes the focus away from the current one.
        focus(nullptr);
        if (hit.button) {
            Controls::press(*hit.button);
            p.button = Ref<Button>(hit.button);
        } else if (hit.slider && hit.slider->interactable) {
            p.slider = Ref<Slider>(hit.slider);
            slide(*hit.slider, x, layout);
        } else if (!hit.slider && !hit.button) {
            // A slider that is not interactable still swallows its press: neither branch takes it,
            // so the pointer drives nothing and does not fall through to the 3D view.
            p.touch = true;
        }
    }
    pointers_.push_back(p);
}

void InputMapper::pointerMove(int64_t id, float x, float y, const UiLayout& layout) {
    Pointer* p = find(id);
    if (!p) return;
    // What a finger does during a cutaway moves nothing.
    if (Cutaway::playing()) {
        // The position follows without adding to delta, so the first move after the cutaway counts
        // from here and makes no jump.
        p->position = {x, y};
        return;
    }
    // Adds up over all the moves of a frame, with y turned to point up: from (10, 100) to (14, 90)
    // adds (4, 10).
    p->delta = p->delta + Vec2{x - p->position.x, p->position.y - y};
    p->position = {x, y};
    if (auto* s = p->slider.get()) slide(*s, x, layout);
}

void InputMapper::pointerUp(int64_t id, float x, float y, const UiLayout& layout) {
    Pointer* p = find(id);
    if (!p) return;
    // A release during a cutaway reaches its control once the world goes on
    // (no control hears anything while it is held), and is no click.
    if (Cutaway::playing()) {
        p->position = {x, y};
        // Not marked as ended yet; endFrame() does that once the cutaway is over.
        p->releaseHeld = true;
        return;
    }
    p->delta = p->delta + Vec2{x - p->position.x, p->position.y - y};
    p->position = {x, y};
    p->ended = true;
    if (auto* s = p->slider.get()) slide(*s, x, layout);
    if (auto* b = p->button.get()) {
        Controls::release(*b);
        // A click needs the release over the pressed button.
        const UiHit hit = layout.hitTest(x, y);
        if (hit.button == b) Controls::click(*b);
    }
}

void InputMapper::mouseHover(float x, float y, const UiLayout& layout) {
    const UiHit hit = layout.hitTest(x, y);
    hovered_ = Ref<Button>(hit.button);
}

void InputMapper::key(int32_t keycode, bool down) {
    if (down && Cutaway::playing()) return Cutaway::skip();
    // A focused field takes every key press, so typing a W does not steer. Releases pass on to the
    // switch, or a key held when the field gained focus would stay down.
    if (InputField* f = focus_.get(); f && down) {
        if (keycode == SDLK_BACKSPACE && !f->text.empty()) {
            Controls::type(*f, std::string_view(f->text).substr(0, lastCharStart(f->text)));
        } else if (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER || keycode == SDLK_ESCAPE) {
            focus(nullptr);
        }
        return;
    }
    switch (keycode) {
        case SDLK_LEFT: left_ = down; break;
        case SDLK_RIGHT: right_ = down; break;
        case SDLK_UP: up_ = down; break;
        case SDLK_DOWN: down_ = down; break;
        case SDLK_a: a_ = down; break;
        case SDLK_d: d_ = down; break;
        case SDLK_w: w_ = down; break;
        case SDLK_s: s_ = down; break;
        case SDLK_ESCAPE:
            if (down) clickPause();
            return;
        // Leaves before updateAxes(), so an unrelated key does not overwrite an axis that a script
        // has set.
        default: return;
    }
    updateAxes();
}

bool InputMapper::clickPause() {
    // A page sent to the background during a cutaway pauses the world behind it.
    Cutaway::skip();
    if (ads_ && !ads_->showing().empty()) return false;
    // Handlers are tried in the order given, and the first with a button wins.
    for (const std::string& h : pauseHandlers_)
        if (Button* b = findButtonFor(h)) {
            Controls::tap(*b);
            return true;
        }
    return false;
}

// Each side counts once however many of its keys are down: Right with D gives 1, Right with A
// gives 0.
void InputMapper::updateAxes() {
    Input::setAxis("Horizontal", float((right_ || d_) - (left_ || a_)));
    Input::setAxis("Vertical", float((up_ || w_) - (down_ || s_)));
}

void InputMapper::textInput(const char* utf8) {
    if (Cutaway::playing()) return;
    // Controls::type is given the whole new text, not just the addition; typing goes at the end.
    if (InputField* f = focus_.get()) Controls::type(*f, f->text + utf8);
}

void InputMapper::handle(const SDL_Event& e, const UiLayout& layout) {
    const float w = float(layout.width()), h = float(layout.height());
    switch (e.type) {
        // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. They are dropped,
        // or a finger would act twice: once as itself and once as the mouse.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointerDown(kMouse, float(e.button.x), float(e.button.y), layout);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointerUp(kMouse, float(e.button.x), float(e.button.y), layout);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointerMove(kMouse, float(e.motion.x), float(e.motion.y), layout);
            mouseHover(float(e.motion.x), float(e.motion.y), layout);
            break;
        // SDL gives finger positions as fractions of the window, so 0.5 across a width of 1280
        // becomes 640.
        case SDL_FINGERDOWN: pointerDown(int64_t(e.tfinger.fingerId), e.tfinger.x * w, e.tfinger.y * h, layout); break;
        case SDL_FINGERMOTION: pointerMove(int64_t(e.tfinger.fingerId), e.tfinger.x * w, e.tfinger.y * h, layout); break;
        case SDL_FINGERUP: pointerUp(int64_t(e.tfinger.fingerId), e.tfinger.x * w, e.tfinger.y * h, layout); break;
        case SDL_KEYDOWN:
            // Held keys send repeats, which are ignored except for Backspace, so holding it goes
            // on deleting.
            if (!e.key.repeat) key(e.key.keysym.sym, true);
            else if (e.key.keysym.sym == SDLK_BACKSPACE) key(e.key.keysym.sym, true);
            break;
        case SDL_KEYUP: key(e.key.keysym.sym, false); break;
        case SDL_TEXTINPUT: textInput(e.text.text); break;
        default: break;
    }
}

void InputMapper::reset() {
    pointers_.clear();
    touches_.clear();
    touchesLastFrame_ = false;
    hovered_.reset();
    if (focus_.get()) SDL_StopTextInput();
    focus_.reset();
    left_ = right_ = up_ = down_ = a_ = d_ = w_ = s_ = false;
    // The ad service belongs to an engine that may be gone by the next frame;
    // the backend hands it over again before each frame's events.
    ads_ = nullptr;
}

void InputMapper::endFrame() {
    // The world sees its touches as they stood until the cutaway is over.
    if (Cutaway::playing()) return;
    // Releases held back by a cutaway are delivered first, so the touches built below already see
    // them as ended. The button hears its release but no click.
    for (Pointer& p : pointers_) {
        if (!p.releaseHeld) continue;
        p.releaseHeld = false;
        p.ended = true;
        if (auto* b = p.button.get()) b->pointerUp();
    }
    touches_.clear();
    int fingerId = 0;
    for (Pointer& p : pointers_) {
        if (!p.touch) continue;
        Touch t;
        // Numbered among the touches of the 3D view alone; a pointer on a control takes no number.
        t.fingerId = fingerId++;
        // The order matters: began wins over ended, and both win over movement.
        t.phase = p.began                              ? TouchPhase::Began
                  : p.ended                            ? TouchPhase::Ended
                  : (p.delta.x != 0 || p.delta.y != 0) ? TouchPhase::Moved
                                                       : TouchPhase::Stationary;
        // Input counts y from the bottom: in a window 720 high, y = 100 becomes 620.
        t.position = {p.position.x, float(screenH_) - p.position.y};
        t.deltaPosition = p.began ? Vec2{} : p.delta;
        touches_.push_back(t);
    }
    // The frame after the last touch writes one empty list to clear Input; after that nothing is
    // written until a new touch.
    if (!touches_.empty() || touchesLastFrame_) Input::setTouches(touches_);
    touchesLastFrame_ = !touches_.empty();
    // A press and release within one frame still shows as began, then ended.
    std::erase_if(pointers_, [](const Pointer& p) { return p.ended && !p.began; });
    // Has to come after the erase. A tap within one frame is kept there because began is still
    // set; cleared now, it is reported as ended next frame and then erased.
    for (Pointer& p : pointers_) {
        p.began = false;
        p.delta = {};
    }
}

}  // namespace fh
