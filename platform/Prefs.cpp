// Prefs: the game's view of the engine's preferences store.
#include "platform/Prefs.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Math.h"

namespace fh {

// Without an engine there is no store: reads give the absent values and writes are dropped.
int32_t Prefs::getInt(std::string_view key) { return Engine::exists() ? Engine::current().prefs().getInt(key) : 0; }

void Prefs::setInt(std::string_view key, int32_t value) {
    if (Engine::exists()) Engine::current().prefs().setInt(key, value);
}

std::string Prefs::getString(std::string_view key) {
    return Engine::exists() ? Engine::current().prefs().getString(key) : std::string();
}

void Prefs::setString(std::string_view key, std::string_view value) {
    if (Engine::exists()) Engine::current().prefs().setString(key, value);
}

bool Prefs::hasKey(std::string_view key) { return Engine::exists() && Engine::current().prefs().hasKey(key); }

int32_t Prefs::addInt(std::string_view key, int64_t delta) {
    if (!Engine::exists()) return 0;
    auto& store = Engine::current().prefs();
    // Any delta beyond 2^33 saturates anyway; clamping first keeps the 64-bit sum from overflowing.
    constexpr int64_t kLimit = int64_t(1) << 33;
    int32_t sum = addSaturating(store.getInt(key), std::clamp(delta, -kLimit, kLimit));
    store.setInt(key, sum);
    return sum;
}

void Prefs::flush() {
    if (Engine::exists()) Engine::current().prefs().commit();
}

void Prefs::deleteAll() {
    if (Engine::exists()) Engine::current().prefs().deleteAll();
}

namespace {
bool fileKept = true;
}  // namespace

bool Prefs::saving() {
    return !Engine::exists() || (fileKept && Engine::current().prefs().saveStatus() == SaveStatus::Saving);
}

void Prefs::setFileKept(bool kept) { fileKept = kept; }

}  // namespace fh
