/*
 * Triggers a randomly chosen attack on the animator every second, in an endless sequence begun by
 * start().
 */
#include "duel/Ai_Alee.h"

#include "platform/App.h"
#include "platform/GameObject.h"

void Ai_Alee::describe(fh::Describe& d) { d.field("Anim", Anim); }

void Ai_Alee::start() { run(Start()); }

fh::Sequence Ai_Alee::Start() {
    Anim = gameObject().getComponent<fh::Animator>();
    for (;;) {
        co_await fh::wait(1.0f);
        // Checked after each wait, since the animator may be gone by then.
        if (auto* a = Anim.get()) {
            a->setInteger("Attackindex", fh::Random::range(0, 3));
            a->setTrigger("Attack");
        }
    }
}
