// Input as the backend (or the script driver) last fed it.
#include "platform/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace fh {

namespace {
struct InputState {
    std::map<std::string, float, std::less<>> axes;
    std::vector<Touch> touches;
};
InputState& input() {
    static InputState s;
    return s;
}
}  // namespace

int Input::touchCount() { return int(input().touches.size()); }

Touch Input::getTouch(int index) {
    auto& t = input().touches;
    return index >= 0 && size_t(index) < t.size() ? t[size_t(index)] : Touch{};
}

float Input::getAxis(std::string_view name) {
    auto& a = input().axes;
    auto it = a.find(name);
    return it == a.end() ? 0.0f : it->second;
}

void Input::setAxis(std::string_view name, float value) {
    input().axes[std::string(name)] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

void Input::setTouches(std::vector<Touch> touches) { input().touches = std::move(touches); }

void Input::reset() {
    input().axes.clear();
    input().touches.clear();
}

}  // namespace fh
