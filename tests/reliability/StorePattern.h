// The known values the crash-safety writer commits, one generation at a time,
// and the check that a reopened store holds exactly one whole generation.
//
// A generation g writes every key in one frame: counters, a string whose
// length changes (up to a few hundred kilobytes, so a commit takes long enough
// to be cut in the middle), bytes that are not UTF-8, and the generation
// number itself. Every fifth generation starts with a clear-all and leaves
// out "extra", so a half-applied clear-all shows too.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Prefs.h"

namespace storepattern {

inline constexpr const char* kGenKey = "gen";
inline constexpr int kCounters = 24;

inline std::string counterKey(int i) { return "n" + std::to_string(i); }
inline int32_t counterValue(int32_t gen, int i) { return int32_t(uint32_t(gen) * 2654435761u + uint32_t(i)); }
inline bool clearsAll(int32_t gen) { return gen % 5 == 0; }

inline std::string blobValue(int32_t gen) {
    size_t length = (uint32_t(gen) * 7919u) % 300000u;
    std::string s(length, char('a' + gen % 26));
    s += "#" + std::to_string(gen);
    return s;
}

inline std::string bytesValue(int32_t gen) {
    std::string s("\xff\xfe\x00\xc3", 4);
    s += std::to_string(gen);
    return s;
}

// Through the game's Prefs API (an Engine must exist).
inline void write(int32_t gen) {
    if (clearsAll(gen)) fh::Prefs::deleteAll();
    for (int i = 0; i < kCounters; ++i) fh::Prefs::setInt(counterKey(i), counterValue(gen, i));
    fh::Prefs::setString("blob", blobValue(gen));
    fh::Prefs::setString("bytes", bytesValue(gen));
    if (!clearsAll(gen)) fh::Prefs::setInt("extra", gen);
    fh::Prefs::setInt(kGenKey, gen);
}

// "" when `store` holds generation `gen` whole; otherwise what differs.
inline std::string mismatch(const fh::PrefsStore& store, int32_t gen) {
    std::string out;
    for (int i = 0; i < kCounters; ++i)
        if (store.getInt(counterKey(i)) != counterValue(gen, i)) out += " " + counterKey(i);
    if (store.getString("blob") != blobValue(gen)) out += " blob";
    if (store.getString("bytes") != bytesValue(gen)) out += " bytes";
    if (clearsAll(gen) ? store.hasKey("extra") : store.getInt("extra") != gen) out += " extra";
    return out;
}

}  // namespace storepattern
