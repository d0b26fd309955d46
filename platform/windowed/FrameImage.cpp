// Frames read back from the GL: colour probes for tests, PNG for screenshots.
#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/windowed/Windowed.h"

namespace fh {

Color FrameImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::black();
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color FrameImage::mean(int x0, int y0, int x1, int y1) const {
    x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(width, x1), y1 = std::min(height, y1);
    double r = 0, g = 0, b = 0, a = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color c = at(x, y);
            r += c.r, g += c.g, b += c.b, a += c.a;
            ++n;
        }
    if (n == 0) return Color::black();
    return {float(r / n), float(g / n), float(b / n), float(a / n)};
}

bool FrameImage::savePng(const std::string& path) const {
    if (width <= 0 || height <= 0) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace fh
