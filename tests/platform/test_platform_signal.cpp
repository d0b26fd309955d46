// Notices between components: a listener runs while its component lives, in
// the order of listening, and a raise survives what its listeners do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Signal.h"

using namespace fh;

namespace {

class Listener : public Component {
    FH_COMPONENT(Listener)
};

class SignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerScene(101, "Signals", [this](SceneBuilder& s) {
            a = &s.create("A").addComponent<Listener>();
            b = &s.create("B").addComponent<Listener>();
        });
        engine.startScene(101);
    }
    Engine engine;
    Listener* a = nullptr;
    Listener* b = nullptr;
    Signal<int> said;
    std::vector<std::string> heard;
};

TEST_F(SignalTest, ListenersHearEachRaiseInTheOrderTheyListened) {
    said.listen(*b, [this](int n) { heard.push_back("B" + std::to_string(n)); });
    said.listen(*a, [this](int n) { heard.push_back("A" + std::to_string(n)); });
    said.raise(1);
    said.raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"B1", "A1", "B2", "A2"}));
}

TEST_F(SignalTest, AListenerIsDroppedWithItsComponent) {
    said.listen(*a, [this](int) { heard.push_back("A"); });
    said.listen(*b, [this](int) { heard.push_back("B"); });
    destroy(&a->gameObject());
    engine.frame();  // the destroy takes effect at the end of the frame
    said.raise(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"B"}));
}

// A listener that listens again (growing the list past its room) and raises
// again inside the raise: each raise walks the list as it stood.
TEST_F(SignalTest, ARaiseSurvivesListenersThatChangeTheList) {
    said.listen(*a, [this](int n) {
        heard.push_back("A" + std::to_string(n));
        if (n == 0) {
            for (int i = 0; i < 64; ++i) said.listen(*a, [](int) {});
            said.raise(1);
        }
    });
    said.listen(*b, [this](int n) { heard.push_back("B" + std::to_string(n)); });
    said.raise(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"A0", "A1", "B1", "B0"}));
}

// With nobody listening a raise does nothing.
TEST_F(SignalTest, NobodyListening) {
    said.raise(3);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
