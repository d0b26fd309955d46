/*
 * Five seconds after starting, this switches off the object's own image and animator, then hides
 * Panel a tenth of a second later.
 */
#include "frontend/offObjSelf.h"

#include "platform/Animator.h"
#include "platform/Widgets.h"

void offObjSelf::describe(fh::Describe& d) {
    d.field("Panel", Panel);
    d.op("DisableSelf", [this] { DisableSelf(); });
}

void offObjSelf::start() { invoke("DisableSelf", 5); }

void offObjSelf::DisableSelf() {
    // Either component may be absent.
    if (auto* img = gameObject().getComponent<fh::Image>()) img->enabled = false;
    if (auto* a = gameObject().getComponent<fh::Animator>()) a->enabled = false;
    run(hidePanel());
}

fh::Sequence offObjSelf::hidePanel() {
    co_await fh::wait(0.1f);
    show(Panel, false);
}
