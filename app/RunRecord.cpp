/*
 * Gathers a run's inputs and duel verdicts in one recorder and turns them into a replay file.
 * Saving encodes a snapshot, checks it against the format's limits, then puts it in place by
 * renaming.
 */
#include "app/RunRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

// The callback holds `this`, so the object must stay at its address while the watch can call it.
RunRecord::RunRecord(fh::Engine& engine, int startScene, std::string path)
    : recorder_(engine, startScene),
      watch_([this](const fh::ReplayDuel& d) { recorder_.duel(d.verdict, d.player, d.opponent); }),
      path_(std::move(path)) {}

bool RunRecord::bytes(std::string& out, std::string& why) const {
    const fh::Replay replay = recorder_.replay();
    for (const fh::ReplayEvent& e : replay.events)
        if (e.text.size() > fh::Replay::kMaxString) {
            why = "a replay cannot keep a line of " + std::to_string(e.text.size()) + " bytes";
            return false;
        }
    if (replay.frames > fh::Replay::kMaxFrames) {
        why = "the run is too long for a replay (" + std::to_string(replay.frames) + " frames)";
        return false;
    }
    out = replay.encode();
    // Only the encoded size tells; on this failure `out` already holds the oversized bytes, so
    // callers must go by the result.
    if (out.size() > fh::Replay::kMaxBytes) {
        why = "the run is too long for a replay (" + std::to_string(out.size()) + " bytes)";
        return false;
    }
    return true;
}

bool RunRecord::write(std::string& why) const {
    std::string bytes;
    // `this->` is needed because the local string hides the method's name.
    if (!this->bytes(bytes, why)) return false;
    // Written whole under another name first, so a reader never sees half a replay.
    const std::string part = path_ + ".part";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
            why = "cannot write " + part + ": " + std::strerror(errno);
            std::remove(part.c_str());
            return false;
        }
    }
    if (std::rename(part.c_str(), path_.c_str()) != 0) {
        why = "cannot write " + path_ + ": " + std::strerror(errno);
        std::remove(part.c_str());
        return false;
    }
    return true;
}
