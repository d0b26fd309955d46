// Input: touches (a mouse drag counts as one) and the two named axes
// "Horizontal" and "Vertical" (arrows and WASD on a desktop). The backend, or
// the script driver, feeds it before each frame. It is the running Engine's: a
// new one starts with no touches and every axis 0.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace fh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};       // screen pixels, origin bottom-left
    Vec2 deltaPosition{};  // pixels moved since the last frame
};

class Input {
public:
    static int touchCount();
    static Touch getTouch(int index);  // a default Touch past the end
    static float getAxis(std::string_view name);  // -1..1; 0 for unknown names

    // Feeding side (backends, driver).
    static void setAxis(std::string_view name, float value);
    static void setTouches(std::vector<Touch> touches);
};

}  // namespace fh
