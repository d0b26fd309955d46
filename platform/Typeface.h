// The two faces the interface draws with: the body face for running text,
// the display face for titles, numbers and the captions of controls.
#pragma once

#include <cstdint>

namespace fh {

enum class Typeface : uint8_t { Body, Display };

}  // namespace fh
