// Frames read back from the GL: colour probes for tests, PNG for screenshots.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/windowed/Windowed.h"

namespace fh {

// Coordinates outside the image read as black instead of indexing past the buffer. Pixels are four
// bytes each with no row padding: at width 100, pixel (2, 1) starts at byte (100 + 2) * 4 = 408.
Color FrameImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::black();
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// False for an image with no pixels, as for a failed write.
bool FrameImage::savePng(const std::string& path) const {
    if (width <= 0 || height <= 0) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace fh
