// Contact reports of the physics step reach the components of both objects.
#include <gtest/gtest.h>

#include "core_probe.h"
#include "platform/Physics.h"

using namespace fh;

namespace {

// Drops a ball on a box and records who hears of the contact. Each Hits keeps the names it met,
// adds a line to the shared journal and can destroy the other object from inside the report. The
// Engine must exist before the pair is built, and frames run until a first report, 120 at most.
class Hits : public Component {
    FH_COMPONENT(Hits)
public:
    std::vector<std::string> others;
    bool destroyOther = false;
    void onCollisionEnter(const Contact& c) override {
        others.push_back(c.other ? c.other->name : "");
        coretest::journal().push_back(gameObject().name + " hit " + others.back());
        if (destroyOther && c.other) destroy(c.other);
    }
};

struct World2 {
    Hits* ball;
    Hits* ground;
};

World2 dropBallOnGround() {
    GameObject& ground = createObject("Ground");
    ground.addComponent<BoxCollider>().size = {10, 1, 10};
    auto& g = ground.addComponent<Hits>();
    GameObject& ball = createObject("Ball");
    ball.transform().setPosition({0, 1.5f, 0});
    ball.addComponent<SphereCollider>().radius = 0.5f;
    ball.addComponent<Rigidbody>();
    auto& b = ball.addComponent<Hits>();
    return {&b, &g};
}

TEST(Contacts, ACollisionReachesBothObjects) {
    Engine engine;
    World2 w = dropBallOnGround();
    for (int i = 0; i < 120 && w.ball->others.empty(); ++i) engine.frame();
    EXPECT_EQ(w.ball->others, (std::vector<std::string>{"Ground"}));
    EXPECT_EQ(w.ground->others, (std::vector<std::string>{"Ball"}));
}

TEST(Contacts, AnObjectDestroyedByTheFirstReportGetsNoMore) {
    // The journal outlives a test, and a line left in it would end the loop below before its first
    // frame.
    coretest::journal().clear();
    Engine engine;
    World2 w = dropBallOnGround();
    // One object will be gone afterwards, so the check goes through Refs, not the raw pointers in
    // w.
    Ref<GameObject> ball(&w.ball->gameObject()), ground(&w.ground->gameObject());
    // Whichever hears of the contact first destroys the other.
    w.ball->destroyOther = w.ground->destroyOther = true;
    for (int i = 0; i < 120 && coretest::journal().empty(); ++i) engine.frame();
    EXPECT_EQ(coretest::journal().size(), 1u);
    // Exactly one survives: two true or two false values would be equal.
    EXPECT_NE(bool(ball), bool(ground));
}

}  // namespace
