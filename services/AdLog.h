// One strand of an ad controller's debug log (initialisation, the interstitial,
// the banner, the rewarded ad). Its requests repeat every frame until the SDK
// answers, and the SDK answers each one: a line is written once until the
// strand's state changes (a load arrives, or a loaded ad fails), so the log
// tells what happened rather than how many frames it took.
#pragma once

#include <set>
#include <string>

#include "platform/Log.h"

class AdLog {
public:
    void say(const std::string& line) {
        if (said_.insert(line).second) fh::Log::info(line);
    }
    // The state the strand reports on changed: every line may be written again.
    void changed() { said_.clear(); }

private:
    std::set<std::string> said_;
};
