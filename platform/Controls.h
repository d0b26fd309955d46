// What a player does to the interface, as the backends and the script driver
// deliver it: each act is noted by a recorder attached to the engine
// (platform/Recorder.h) and then carried out on the control. Game code that
// moves a control itself calls the control directly, not these.
#pragma once

#include <string_view>

namespace fh {

class Button;
class Slider;
class InputField;

class Controls {
public:
    static void press(Button& b);
    static void release(Button& b);
    static void click(Button& b);
    // Press, release and click: a tap on the button.
    static void tap(Button& b);
    static void slide(Slider& s, float value);
    // The text box takes the keyboard, or leaves it (its edit ends).
    static void focus(InputField& f, bool focused);
    static void type(InputField& f, std::string_view text);
};

}  // namespace fh
