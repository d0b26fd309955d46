// tools/shots DIR: draws every screen of the game offscreen (tests/windowed/
// screens.h), then the moments of play (tests/windowed/duel_screens.h), and writes one PNG per screen, a contact sheet of them all
// (sheet.png) and index.txt, the sheet's screens in reading order.
//
//   shots DIR [WxH]     (1280x720 unless given)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/windowed/Windowed.h"
#include "scenes/Scenes.h"
#include "tests/windowed/duel_screens.h"
#include "tests/windowed/screens.h"

namespace {

// A box-filtered copy of `f` at w x h.
fh::FrameImage shrink(const fh::FrameImage& f, int w, int h) {
    fh::FrameImage out;
    out.width = w;
    out.height = h;
    out.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each output pixel averages the block of source pixels it covers: from 1280 wide to
            // 320, x = 1 takes columns 4 to 7. When the source is smaller than the target the
            // block would come out empty, so the max keeps it at least one pixel wide.
            const int x0 = x * f.width / w, x1 = std::max(x0 + 1, (x + 1) * f.width / w);
            const int y0 = y * f.height / h, y1 = std::max(y0 + 1, (y + 1) * f.height / h);
            unsigned sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += f.rgba[(size_t(sy) * size_t(f.width) + size_t(sx)) * 4 + size_t(c)];
            // At least 1, since both spans are, so the division below is never by zero.
            const unsigned n = unsigned((x1 - x0) * (y1 - y0));
            for (int c = 0; c < 4; ++c) out.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = uint8_t(sum[c] / n);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: shots DIR [WxH]\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    int w = 1280, h = 720;
    // Both numbers must parse: "800" alone fills only w, gives 1 and ends the run with status 2.
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &w, &h) != 2) {
        std::cerr << "shots: size must be WxH\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    registerGameScenes();
    fh::Engine engine;
    // The pictures are the output; the game's log lines are not.
    fh::Log::setSink([](fh::LogLevel, std::string_view) {}, true);
    fh::WindowedBackend backend(fh::WindowedOptions::offscreenSilent(w, h));
    if (!backend.open()) {
        std::cerr << "shots: no offscreen window\n";
        return 1;
    }
    engine.setBackend(&backend);
    // Stored before the walk starts its first scene, so the scenes open as for a player who has
    // been here before.
    screens::returningPlayer();

    constexpr int kColumns = 6, kThumbW = 320, kGap = 8;
    // Keeps the window's shape: 1280x720 gives 320x180.
    const int thumbH = kThumbW * h / w;
    std::vector<std::pair<std::string, fh::FrameImage>> thumbs;
    std::ofstream index(dir / "index.txt");
    // Handed to all three walks, so the thumbnails and the lines of index.txt share one order.
    auto take = [&](const std::string& name) {
        backend.draw();
        const fh::FrameImage& f = backend.lastFrame();
        f.savePng((dir / (name + ".png")).string());
        thumbs.emplace_back(name, shrink(f, kThumbW, thumbH));
        index << name << "\n";
    };
    screens::walk(engine, [&](const screens::Screen& s) { take(s.name); });
    // Then the moments of play.
    duelscreens::walk(engine, backend, take);
    duelscreens::walkBulletCam(engine, backend, take);
    // Rounds up, so a part-filled last row still gets its space: 13 pictures take 3 rows.
    const int rows = (int(thumbs.size()) + kColumns - 1) / kColumns;
    fh::FrameImage sheet;
    sheet.width = kColumns * (kThumbW + kGap) + kGap;
    sheet.height = rows * (thumbH + kGap) + kGap;
    // Opaque white, which shows in the gaps and in the unused cells of the last row.
    sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 255);
    for (size_t i = 0; i < thumbs.size(); ++i) {
        // Fills left to right, then down: with 180-high thumbnails, i = 7 is column 1, row 1, at
        // (336, 196).
        const int ox = kGap + int(i % kColumns) * (kThumbW + kGap), oy = kGap + int(i / kColumns) * (thumbH + kGap);
        const fh::FrameImage& t = thumbs[i].second;
        // Copied row by row because a sheet row is longer than a thumbnail's.
        for (int y = 0; y < t.height; ++y)
            std::copy_n(&t.rgba[size_t(y) * size_t(t.width) * 4], size_t(t.width) * 4,
                        &sheet.rgba[(size_t(oy + y) * size_t(sheet.width) + size_t(ox)) * 4]);
    }
    sheet.savePng((dir / "sheet.png").string());
    // The backend is declared after the engine and so destroyed before it; detaching it first
    // keeps the engine from holding a dangling pointer.
    engine.setBackend(nullptr);
    std::cout << thumbs.size() << " screens in " << dir.string() << "\n";
    return 0;
}
