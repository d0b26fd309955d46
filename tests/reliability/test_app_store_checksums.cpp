// Page checksums on the game's real save files: a bit flipped anywhere in the
// row of the coin balance is found as damage (the file is set aside, it is
// logged, the game starts afresh) instead of being read as another balance,
// and a save written before the checksums opens with all its data and gets
// them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/reliability/GameProcess.h"
#include "tests/reliability/StoreFiles.h"

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const char* const kPeek = "pref PlayerPoints\npref Diamond\nframes 2\n";

gameprocess::Result peek(const test_support::TempFolder& folder, const std::string& store) {
    const std::string script = folder / "peek.txt";
    std::ofstream(script) << kPeek;
    return gameprocess::run({FH_BINARY, "--headless", "--scene", "1", "--prefs", store, "--script", script});
}

// A save the game wrote and closed: 9000 coins and 77 gems.
void gameSave(const test_support::TempFolder& folder, const std::string& store) {
    const std::string script = folder / "save.txt";
    std::ofstream(script) << "frames 2\nsetpref PlayerPoints 9000\nsetpref Diamond 77\nframes 2\n";
    const auto r = gameprocess::run({FH_BINARY, "--headless", "--scene", "1", "--prefs", store, "--script", script});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_FALSE(fs::exists(store + "-wal")) << "closed whole";
}

TEST(StoreChecksums, EveryBitFlippedInTheCoinRowIsFoundAsDamage) {
    const test_support::TempFolder folder("cksum");
    const std::string store = folder / "prefs.sqlite3";
    gameSave(folder, store);
    const std::string saved = bytesOf(store);
    // The row: the key's bytes, then the balance as a two-byte integer (9000 = 0x2328).
    const size_t row = saved.find(std::string("PlayerPoints") + "\x23\x28");
    ASSERT_NE(row, std::string::npos);
    const size_t value = row + 12;
    // Twenty trials: each of the balance's 16 bits, and 4 bits of its key.
    std::vector<std::pair<size_t, int>> flips;
    for (int bit = 0; bit < 16; ++bit) flips.push_back({value + size_t(bit / 8), bit % 8});
    for (size_t k : {size_t(0), size_t(3), size_t(6), size_t(11)}) flips.push_back({row + k, 2});
    ASSERT_EQ(flips.size(), 20u);
    int found = 0;
    std::string misread;
    for (const auto& [at, bit] : flips) {
        SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit));
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (e.path().filename().string().rfind("prefs.sqlite3", 0) == 0) fs::remove(e.path());
        std::string flipped = saved;
        flipped[at] = char(flipped[at] ^ (1 << bit));
        write(store, flipped);
        const auto r = peek(folder, store);
        EXPECT_EQ(r.status, 0) << r.out;
        const bool damage = r.out.find("log error: Preferences store " + store + " could not be read (") == 0 &&
                            r.out.find("; moved aside to " + store + ".corrupt-1, starting with a fresh store") !=
                                std::string::npos &&
                            fs::exists(store + ".corrupt-1") && bytesOf(store + ".corrupt-1") == flipped &&
                            r.out.find("pref PlayerPoints absent\npref Diamond absent\n") != std::string::npos;
        found += damage;
        if (!damage) misread += r.out.substr(0, r.out.find("log info: Analytics")) + "\n";
    }
    EXPECT_EQ(found, 20) << "read instead of found as damage:\n" << misread;
}

// A save from before the checksums (no room for them in its pages) opens with
// its data, and is rewritten with checksums: a flipped bit in it is found.
TEST(StoreChecksums, ASaveWithoutChecksumsKeepsItsDataAndGetsThem) {
    const test_support::TempFolder folder("cksum_old");
    const std::string store = folder / "prefs.sqlite3";
    ASSERT_EQ(storefiles::create(store, {"('PlayerPoints', 0, 9000, NULL)", "('Diamond', 0, 77, NULL)",
                                         "('BC', 0, 1, NULL)", "('PlayerName', 1, NULL, 'Ada')"}),
              "");
    ASSERT_EQ(bytesOf(store)[20], 0) << "no reserved bytes";
    auto r = peek(folder, store);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("pref PlayerPoints = 9000\npref Diamond = 77\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("log error"), std::string::npos) << r.out;
    const std::string converted = bytesOf(store);
    EXPECT_EQ(converted[20], 8) << "room for the checksums";
    r = peek(folder, store);
    EXPECT_NE(r.out.find("pref PlayerPoints = 9000\npref Diamond = 77\n"), std::string::npos) << r.out;
    std::string flipped = bytesOf(store);
    const size_t row = flipped.find(std::string("PlayerPoints") + "\x23\x28");
    ASSERT_NE(row, std::string::npos);
    flipped[row + 13] = char(flipped[row + 13] ^ 4);
    write(store, flipped);
    r = peek(folder, store);
    EXPECT_NE(r.out.find("; moved aside to " + store + ".corrupt-1, starting with a fresh store"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("pref PlayerPoints absent\n"), std::string::npos) << r.out;
}

}  // namespace
