// The moment a start-up ends, told to bench/proc_stats: when the variable
// FH_READY_FD names a pipe, one byte is written to it. Teardown after that
// moment is not start-up and is not counted.
#pragma once

#include <unistd.h>

#include <cstdlib>

namespace bench {

inline void tellReady() {
    const char* fd = std::getenv("FH_READY_FD");
    if (!fd || !*fd) return;
    const char byte = 'r';
    if (write(std::atoi(fd), &byte, 1) < 0) return;
}

}  // namespace bench
