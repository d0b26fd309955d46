// How the 3D view is drawn: the choices a weaker device, a benchmark or a
// test makes between quality and the cost of a frame.
#pragma once

namespace fh {

// How the edges of the 3D view are smoothed.
enum class Antialias { Automatic, Multisample, EdgeFilter, None };

// Full: the sun's shadows, light worked out in linear space and shown in
// sRGB, hemisphere ambient, contact darkening, distance fog, and a sky with
// the sun and clouds, the edges smoothed as Antialias says. Plain: each
// vertex lit as it stands, a gradient sky and nothing else, not smoothed
// (the cheapest frame).
enum class Look { Full, Plain };

}  // namespace fh
