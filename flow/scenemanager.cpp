/*
 * Checks the screen's shape once at start, then hands the wait and the load of scene 1 to a
 * sequence, so start itself returns without waiting.
 */
#include "flow/scenemanager.h"

#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

fh::Live<scenemanager> scenemanager::Instance;
FH_LIVE(scenemanager, Instance)

void scenemanager::describe(fh::Describe&) {}

void scenemanager::awake() { fh::claimLive(Instance, *this, fh::LiveClaim::LastWins); }

void scenemanager::start() {
    fh::Log::info("Screen Adjusting....");
    // Height over width: 2400 by 1080 gives about 2.22 and changes the canvases, while 1920 by
    // 1080 gives about 1.78 and leaves them alone.
    const float ratio = static_cast<float>(fh::Screen::height()) / static_cast<float>(fh::Screen::width());
    // Very tall phones: the layout follows the width alone so nothing is cut off at the sides.
    if (ratio >= 2.0f)
        for (auto* obj : fh::findAllWithTag("canvas"))
            if (auto* c = obj->getComponent<fh::Canvas>()) c->matchWidthOrHeight = 0;
    run(loadMain());
}

fh::Sequence scenemanager::loadMain() {
    co_await fh::wait(4.0f);
    fh::SceneManager::load(1);
}
