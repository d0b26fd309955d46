// Fuzzes the loading of the preferences store: the input becomes the store's
// file (and, after the marker "FHWALSEP", its write-ahead log), the store
// opens it, every key the game uses is read, and a value is written and read
// back from a second opening. Whatever the bytes, opening must not crash, and
// a value committed without an error must be there the next time.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "economy/StoredKeys.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWalMarker = "FHWALSEP";

fs::path gDir;

void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

void clearDir() {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(gDir, ec)) fs::remove(e.path(), ec);
}

// The sum of everything read, so no read can be optimised away.
uint64_t readAll(const fh::PrefsStore& s) {
    uint64_t sum = 0;
    auto read = [&](const char* k) {
        sum += uint32_t(s.getInt(k));
        sum += s.getString(k).size();
        sum += s.hasKey(k) + s.isString(k);
    };
    for (const char* k : keys::kAll) read(k);
    read("");  // no game key is empty, but a damaged file may hold one
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when available: the store syncs every commit to disk.
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string tmpl = (base / "fh-fuzz-store-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    gDir = tmpl;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(gDir, ec);
    });
    // What the store logs is not what is checked here.
    fh::Log::setSink([](fh::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clearDir();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const fs::path db = gDir / "prefs.sqlite3";
    size_t split = input.find(kWalMarker);
    writeFile(db, input.substr(0, split));
    if (split != std::string_view::npos) writeFile(db.string() + "-wal", input.substr(split + kWalMarker.size()));

    bool unsaved = false;  // the store said it could not save
    volatile uint64_t sink = 0;
    {
        fh::PrefsStore s(db.string());
        sink = sink + readAll(s);
        s.setInt(keys::PlayerPoints, 1234);
        s.setString("fuzz", "checked");
        s.commit();
        unsaved = s.saveStatus() != fh::SaveStatus::Saving;
    }
    {
        fh::PrefsStore again(db.string());
        sink = sink + readAll(again);
        if (!unsaved && (again.getInt(keys::PlayerPoints) != 1234 || again.getString("fuzz") != "checked")) {
            std::fprintf(stderr, "a committed value was lost\n");
            __builtin_trap();
        }
    }
    return 0;
}
