/*
 * Gives each player act to the recorder before the control, so the note is already made when the
 * control reacts.
 */
#include "platform/Controls.h"

#include "platform/Recorder.h"
#include "platform/Widgets.h"

namespace fh {

void Controls::press(Button& b) {
    Recorder::control(ReplayEventKind::Press, b);
    b.pointerDown();
}

void Controls::release(Button& b) {
    Recorder::control(ReplayEventKind::Release, b);
    b.pointerUp();
}

void Controls::click(Button& b) {
    Recorder::control(ReplayEventKind::Click, b);
    b.click();
}

// Leaves three notes, Press, Release and Click, and none of its own for the tap.
void Controls::tap(Button& b) {
    press(b);
    release(b);
    click(b);
}

void Controls::slide(Slider& s, float value) {
    Recorder::control(ReplayEventKind::Slide, s, 0, value);
    s.setValue(value);
}

void Controls::focus(InputField& f, bool focused) {
    Recorder::control(ReplayEventKind::Focus, f, focused ? 1 : 0);
    f.focused = focused;
    // Taking focus ends nothing, and the flag is already false when endEdit() runs.
    if (!focused) f.endEdit();
}

void Controls::type(InputField& f, std::string_view text) {
    Recorder::control(ReplayEventKind::Type, f, 0, 0, text);
    f.setText(text);
}

}  // namespace fh
