// One offscreen window shared by the windowed tests (opening a GL context is
// the slow part); every test gets a fresh Engine and a scene of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/windowed/InputMapper.h"
#include "platform/windowed/UiLayout.h"
#include "platform/windowed/Windowed.h"

namespace wintest {

constexpr int kW = 640;
constexpr int kH = 360;

inline fh::WindowedBackend& backend() {
    static std::unique_ptr<fh::WindowedBackend> b = [] {
        fh::WindowedOptions o;
        o.width = kW;
        o.height = kH;
        o.offscreen = true;
        o.sound = false;
        o.title = "windowed tests";
        auto p = std::make_unique<fh::WindowedBackend>(o);
        p->open();
        return p;
    }();
    return *b;
}

// How far apart two colours are (largest channel difference, alpha ignored).
inline float diff(fh::Color a, fh::Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// With FH_TEST_FRAMES naming a folder, the frame is saved there as NAME.png,
// so a person can look at what a test checked.
inline void keep(const fh::FrameImage& f, const std::string& name) {
    if (const char* dir = std::getenv("FH_TEST_FRAMES"); dir && *dir) f.savePng(std::string(dir) + "/" + name + ".png");
}

class WindowedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend().isOpen());
        engine = std::make_unique<fh::Engine>();
        backend().resize(kW, kH);
        backend().setLook(fh::Look::Full);
        backend().setAntialias(fh::Antialias::Automatic);
        backend().input().reset();
    }
    void TearDown() override {
        if (engine) engine->setBackend(nullptr);
        engine.reset();
    }
    // Builds the scene now (before any frame) from `build`.
    void scene(std::function<void(fh::SceneBuilder&)> build) {
        fh::registerScene(90, "WindowedTest", std::move(build));
        engine->startScene(90);
    }
    // Runs one frame and draws it.
    const fh::FrameImage& frame() {
        engine->frame();
        backend().draw();
        return backend().lastFrame();
    }
    // A camera at `pos` looking along +z.
    static fh::Camera& camera(fh::SceneBuilder& b, fh::Vec3 pos = {0, 1, -5}) {
        fh::GameObject& o = b.create("Camera");
        o.transform().setLocalPosition(pos);
        return o.addComponent<fh::Camera>();
    }
    // Where a world point lands on the screen for the camera of camera() (fov 60).
    static fh::Vec2 project(fh::Vec3 p, fh::Vec3 cam = {0, 1, -5}) {
        const float t = std::tan(30 * fh::kDegToRad), aspect = float(kW) / float(kH);
        const fh::Vec3 d = p - cam;
        const float nx = d.x / d.z / (t * aspect), ny = d.y / d.z / t;
        return {(nx + 1) / 2 * kW, (1 - ny) / 2 * kH};
    }

    std::unique_ptr<fh::Engine> engine;
};

}  // namespace wintest
