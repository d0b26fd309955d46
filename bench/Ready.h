// The moment a start-up ends, told to bench/proc_stats: when the variable
// FH_READY_FD names a pipe, one byte is written to it. Teardown after that
// moment is not start-up and is not counted. Under callgrind the counts so
// far are dumped there (as "ready").
#pragma once

#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdlib>

namespace bench {

inline void tellReady() {
    CALLGRIND_DUMP_STATS_AT("ready");
    const char* fd = std::getenv("FH_READY_FD");
    if (!fd || !*fd) return;
    const char byte = 'r';
    if (write(std::atoi(fd), &byte, 1) < 0) return;
}

}  // namespace bench
