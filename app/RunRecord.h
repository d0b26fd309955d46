// The replay of one run being recorded (--record): the recorder of its inputs
// and a watch on its verdicts, written to a file at the end.
#pragma once

#include <string>

#include "app/DuelWatch.h"
#include "platform/Recorder.h"

class RunRecord {
public:
    // Start it on a fresh engine, before scene `startScene` is built.
    RunRecord(fh::Engine& engine, int startScene, std::string path);
    // Writes the replay as it stands to the file; false with why in one line.
    bool write(std::string& why) const;
    // The replay as it stands, as the file's bytes; false with why.
    bool bytes(std::string& out, std::string& why) const;
    const std::string& path() const { return path_; }

private:
    fh::Recorder recorder_;
    DuelWatch watch_;
    std::string path_;
};
