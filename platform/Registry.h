// Single live instances by class name, so tools (the script driver) can reach
// `Class.member` the way the game's components reach each other.
//
// In the class's source file:   FH_LIVE(LevelManager, Instance)
#pragma once

#include <functional>
#include <string_view>

namespace fh {

class Component;

void registerLive(const char* className, std::function<Component*()> getter);
// The registered instance of the class, nullptr when none is live or the class
// has no single live instance.
Component* liveInstance(std::string_view className, bool* hasLiveField = nullptr);

}  // namespace fh

#define FH_LIVE_CAT2(a, b) a##b
#define FH_LIVE_CAT(a, b) FH_LIVE_CAT2(a, b)
#define FH_LIVE(Class, field)                                                              \
    [[maybe_unused]] static const bool FH_LIVE_CAT(fhLive_, __LINE__) =                    \
        (::fh::registerLive(#Class, []() -> ::fh::Component* { return Class::field.get(); }), true);
