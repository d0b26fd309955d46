// Shared helpers of the shooter tests: a fixture engine on a scene of our own,
// frame stepping, fields read by name (private state included) and a log tap.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Describe.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "tests/TestSupport.h"

namespace shooter_test {

using test_support::LogTap;

// The scene number our fixtures use, clear of the game's own four scenes.
constexpr int kFixtureScene = 41;

// Reads a component's fields and calls its operations by the names it lists.
class Fields : public fh::Describe {
public:
    explicit Fields(fh::Component& c) { c.describe(*this); }
    void fieldPtr(const char* name, fh::FieldPtr f) override { fields_.emplace(name, std::move(f)); }
    void operation(const char* name, fh::Operation op) override { ops_.emplace(name, std::move(op)); }

    bool hasField(const std::string& n) const { return fields_.count(n) != 0; }
    bool hasOp(const std::string& n) const { return ops_.count(n) != 0; }

    template <class T>
    T& get(const std::string& n) {
        auto it = fields_.find(n);
        if (it == fields_.end()) throw std::runtime_error("no field " + n);
        return *std::get<T*>(it->second);
    }
    void call(const std::string& n) { std::get<std::function<void()>>(ops_.at(n))(); }

private:
    std::map<std::string, fh::FieldPtr> fields_;
    std::map<std::string, fh::Operation> ops_;
};

// A field by name; the reference points into the component itself.
template <class T>
T& field(fh::Component& c, const std::string& name) {
    return Fields(c).get<T>(name);
}

// An engine running one scene built by the test.
class SceneFixture : public test_support::EngineTest {
protected:
    // Builds the scene with `build` and makes it the active scene (no frame run yet).
    void startScene(std::function<void(fh::SceneBuilder&)> build) {
        fh::registerScene(kFixtureScene, "ShooterFixture", std::move(build));
        startEngine(kFixtureScene);
    }
};

inline ::testing::AssertionResult near(fh::Vec3 a, fh::Vec3 b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

}  // namespace shooter_test
