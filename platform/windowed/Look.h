// How the 3D view is drawn: the choices a weaker device, a benchmark or a
// test makes between quality and the cost of a frame.
#pragma once

namespace fh {

// How the edges of the 3D view are smoothed.
enum class Antialias { Automatic, Multisample, EdgeFilter, None };

}  // namespace fh
