// Fuzzes the reading of replay files: the input is read as a whole file, and
// again sealed with a right checksum so that the bytes past the checksum's
// test are reached. Whatever the bytes, reading must not crash or allocate
// what the file's numbers ask for, and a replay that reads must read back the
// same once written again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Replay.h"

namespace {

void readBack(std::string_view bytes) {
    fh::Replay replay;
    std::string why;
    if (!fh::Replay::decode(bytes, replay, why)) {
        if (why.empty() || why.find('\n') != std::string::npos) std::abort();  // one line, always
        return;
    }
    const std::string once = replay.encode();
    fh::Replay again;
    if (!fh::Replay::decode(once, again, why) || again.encode() != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readBack(bytes);
    std::string sealed(bytes);
    const uint32_t c = fh::Replay::checksum(sealed);
    for (int i = 0; i < 4; ++i) sealed.push_back(char(c >> (8 * i)));
    readBack(sealed);
    return 0;
}
