// The game's pictures, drawn from shapes rather than read from files: coin and
// gem icons, country flags, portraits (one face per picture name), door knobs,
// the result markers and the range target. An Image whose `sprite` names one
// of them is drawn as it; any other name stays a tinted badge with its initial.
//
// Names: "coin", "gem", "knob", "target", "marker_highlight", "marker_plain",
// "flag_<country>" (the country picker's names; others get two stripes of
// their own), and every name starting "avatar" (face, hair and colours drawn
// from the name, so each name keeps its face and two names differ).
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace fh {

struct PictureShape {
    enum class Kind { Rect, Ellipse, Triangle };
    Kind kind = Kind::Rect;
    // In the picture's unit box, origin top-left, y down. Rect: x0 y0 x1 y1;
    // Ellipse: cx cy rx ry; Triangle: three corners.
    float v[6] = {};
    Color color;
};

// The shapes of picture `name`, back to front; false (and nothing added) for a
// name that is not one of the drawn pictures.
bool pictureShapes(std::string_view name, std::vector<PictureShape>& out);

}  // namespace fh
