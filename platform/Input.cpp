// Input as the backend (or the script driver) last fed it.
#include "platform/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/EngineState.h"
#include "platform/Recorder.h"

namespace fh {

namespace {
// Looked up anew on each call, not kept, so a newly started engine reads its own fresh state.
InputState& input() { return Engine::current().state().input; }
}  // namespace

int Input::touchCount() { return int(input().touches.size()); }

Touch Input::getTouch(int index) {
    auto& t = input().touches;
    return index >= 0 && size_t(index) < t.size() ? t[size_t(index)] : Touch{};
}

float Input::getAxis(std::string_view name) {
    auto& a = input().axes;
    // The map's transparent comparator takes the view as it is, and find() adds no entry for an
    // unknown name.
    auto it = a.find(name);
    return it == a.end() ? 0.0f : it->second;
}

void Input::setAxis(std::string_view name, float value) {
    // NaN is caught first, since clamp would pass it through.
    value = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
    // Compared before the store below; an axis not yet set reads 0, so a first write of 0 is not
    // recorded.
    if ((name == "Horizontal" || name == "Vertical") && value != getAxis(name)) Recorder::axis(name, value);
    input().axes[std::string(name)] = value;
}

void Input::setTouches(std::vector<Touch> touches) {
    Recorder::touches(touches);
    input().touches = std::move(touches);
}

}  // namespace fh
