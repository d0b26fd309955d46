#include "duel/HoleMark.h"

#include <deque>

#include "platform/GameObject.h"

namespace {
// The marks standing, oldest first (a scene load takes its own away).
std::deque<fh::Ref<fh::GameObject>> holesStanding;
}  // namespace

void HoleMark::start() {
    std::erase_if(holesStanding, [](const fh::Ref<fh::GameObject>& h) { return !h; });
    holesStanding.push_back(gameObject().ref());
    for (; holesStanding.size() > size_t(kept); holesStanding.pop_front()) fh::destroy(holesStanding.front());
}
