/*
 * Picks the wording only on enabling, so new text in touch or keys waits until the label is next
 * enabled.
 */
#include "frontend/DeviceWords.h"

#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

void DeviceWords::onEnable() {
    if (auto* t = gameObject().getComponent<fh::Text>()) t->setText(fh::App::touchScreen() ? touch : keys);
}
