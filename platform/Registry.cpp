// Single live instances by class name.
#include "platform/Registry.h"

#include <map>
#include <string>

namespace fh {

namespace {
// Built on first use, because FH_LIVE registers during static initialisation, when a plain global
// here might not be constructed yet.
std::map<std::string, std::function<Component*()>, std::less<>>& registry() {
    static std::map<std::string, std::function<Component*()>, std::less<>> r;
    return r;
}
}  // namespace

void registerLive(const char* className, std::function<Component*()> getter) {
    registry()[className] = std::move(getter);
}

Component* liveInstance(std::string_view className, bool* hasLiveField) {
    auto& r = registry();
    auto it = r.find(className);
    // Reports that the class is registered, even when its getter then returns nullptr.
    if (hasLiveField) *hasLiveField = it != r.end();
    return it == r.end() ? nullptr : it->second();
}

}  // namespace fh
