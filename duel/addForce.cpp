/*
 * On start, draws a number and gives the object's rigidbody the matching pushes; without a
 * rigidbody nothing happens.
 */
#include "duel/addForce.h"

#include "platform/App.h"
#include "platform/GameObject.h"

void addForce::describe(fh::Describe& d) {
    d.field("rb", rb);
    d.field("randomPos", randomPos);
}

void addForce::start() {
    rb = gameObject().getComponent<fh::Rigidbody>();
    // The upper bound is left out, so this gives 1 to 4; whole numbers this small are exact in a
    // float, which keeps the == tests reliable.
    randomPos = float(fh::Random::range(1, 5));
    addForceAtPos(randomPos);
}

// Directions follow the object's own axes: draw 3 pushes 100 to its right and 200 along its up.
void addForce::addForceAtPos(float x) {
    auto* body = rb.get();
    if (!body) return;
    const fh::Vec3 forward = transform().forward();
    const fh::Vec3 up = transform().up();
    const fh::Vec3 right = transform().right();
    if (x == 1) {
        body->addForce(forward * -50.0f);
        body->addForce(up * 200.0f);
        body->addForce(right * 200.0f);
    } else if (x == 2) {
        body->addForce(forward * -50.0f);
        body->addForce(up * 50.0f);
        body->addForce(right * -100.0f);
    } else if (x == 3) {
        body->addForce(right * 100.0f);
        body->addForce(up * 200.0f);
    } else if (x == 4) {
        body->addForce(right * -200.0f);
        body->addForce(up * 100.0f);
    }
}
