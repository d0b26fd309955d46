// Replays through the real binary: a run recorded with --record plays again
// with --replay --verify and comes out the same; recording changes nothing a
// run prints; an edited, foreign, cut or hostile replay is told apart and
// refused in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "platform/Replay.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

gamerun::Result verify(const std::string& file) { return gamerun::runBinary("--headless --replay '" + file + "' --verify"); }

fh::Replay decodeFile(const std::string& path) {
    fh::Replay r;
    std::string why;
    EXPECT_TRUE(fh::Replay::decode(readFile(path), r, why)) << why;
    return r;
}

// Bytes sealed with a right checksum, so only their body is wrong.
std::string sealed(std::string body) {
    const uint32_t c = fh::Replay::checksum(body);
    for (int i = 0; i < 4; ++i) body.push_back(char(c >> (8 * i)));
    return body;
}

struct ScriptCase {
    const char* script;
    const char* verdict;  // the line --verify prints
};

TEST(Replay, RecordedScriptsPlayTheSameAndPrintTheSame) {
    const ScriptCase cases[] = {
        {"duel.txt", "replay: verified: win 1600 to 300"},
        {"front_lobby.txt", "replay: verified: win 2500 to 700 (the last of 2 duels)"},
        {"practice_in_scene.txt", "replay: verified: no verdict"},
        {"range.txt", "replay: verified: no verdict"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.script);
        const test_support::TempFolder plain("replay_plain"), recorded("replay_rec");
        const std::string script = std::string(FH_SCRIPTS) + "/" + c.script;
        const gamerun::Result without = gamerun::runScriptFile("--scene 1 --seed 7", script, plain);
        const gamerun::Result with =
            gamerun::runScriptFile("--scene 1 --seed 7 --record '" + recorded / "run.fhr" + "'", script, recorded);
        EXPECT_EQ(with.out, without.out);
        EXPECT_EQ(with.status, without.status);
        const gamerun::Result v = verify(recorded / "run.fhr");
        EXPECT_EQ(v.out, std::string(c.verdict) + "\n");
        EXPECT_EQ(v.status, 0);
    }
}

// Every duel the bot plays is a replay of its own, under 64 KB, and each one
// verifies.
TEST(Replay, EveryRecordedBotDuelVerifies) {
    constexpr int kDuels = 50;
    const test_support::TempFolder folder("replay_bot");
    const gamerun::Result bot = gamerun::runBinary("--headless --bot " + std::to_string(kDuels) + " --seed 5 --prefs '" +
                                                   folder / "prefs.db" + "' --record '" + folder / "duels" + "'");
    ASSERT_EQ(bot.status, 0) << bot.out;
    EXPECT_EQ(gamerun::linesStartingWith(bot, "bot: duels ").size(), 1u) << bot.out;
    int files = 0, verified = 0, wins = 0;
    uintmax_t largest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "duels")) {
        ++files;
        largest = std::max(largest, entry.file_size());
        const gamerun::Result v = verify(entry.path().string());
        EXPECT_EQ(v.status, 0) << entry.path() << ": " << v.out;
        verified += v.status == 0 && v.out.rfind("replay: verified: ", 0) == 0;
        wins += v.out.rfind("replay: verified: win ", 0) == 0;
    }
    EXPECT_EQ(files, kDuels);
    EXPECT_EQ(verified, kDuels);
    EXPECT_GT(wins, 0);
    EXPECT_LT(largest, 64u * 1024u);
}

// A replay that claims another score, another seed, or a store it did not
// end with, is played and found out.
TEST(Replay, AnEditedReplayFailsToVerify) {
    const test_support::TempFolder folder("replay_edit");
    const std::string file = folder / "run.fhr";
    ASSERT_EQ(gamerun::runScriptFile("--scene 1 --record '" + file + "'", std::string(FH_SCRIPTS) + "/duel.txt", folder).status, 0);
    const fh::Replay recorded = decodeFile(file);
    ASSERT_EQ(recorded.duels.size(), 1u);

    fh::Replay score = recorded;
    score.duels[0].player += 500;
    writeFile(folder / "score.fhr", score.encode());
    gamerun::Result v = verify(folder / "score.fhr");
    const std::string played = std::to_string(recorded.duels[0].player) + " to " + std::to_string(recorded.duels[0].opponent);
    EXPECT_EQ(v.out, "replay: differs: recorded win " + std::to_string(score.duels[0].player) + " to " +
                         std::to_string(recorded.duels[0].opponent) + ", played win " + played + "\n");
    EXPECT_EQ(v.status, 1);

    fh::Replay store = recorded;
    store.storeDigest ^= 1;
    writeFile(folder / "store.fhr", store.encode());
    v = verify(folder / "store.fhr");
    EXPECT_EQ(v.out, "replay: differs: the same verdicts, but the store ends otherwise\n");
    EXPECT_EQ(v.status, 1);

    // The opponent's draws follow the seed.
    fh::Replay seed = recorded;
    seed.seed += 1;
    writeFile(folder / "seed.fhr", seed.encode());
    v = verify(folder / "seed.fhr");
    EXPECT_EQ(v.out.rfind("replay: differs: ", 0), 0u) << v.out;
    EXPECT_EQ(v.status, 1);
}

TEST(Replay, AReplayOfAnotherVersionIsRefused) {
    const test_support::TempFolder folder("replay_version");
    const std::string file = folder / "run.fhr";
    ASSERT_EQ(gamerun::runScriptFile("--scene 1 --record '" + file + "'", std::string(FH_SCRIPTS) + "/range.txt", folder).status, 0);
    fh::Replay r = decodeFile(file);
    r.version = "0.0.1";
    writeFile(file, r.encode());
    for (const char* mode : {"--headless --verify", "--verify"}) {
        const gamerun::Result v = gamerun::runBinary(std::string(mode) + " --replay '" + file + "'");
        EXPECT_EQ(v.out, std::string("replay: refused: recorded by version 0.0.1 of the game, this is version ") +
                             fh::gameVersion() + ": it would not play the same\n");
        EXPECT_EQ(v.status, 2);
    }
}

// The desktop's and the web page's builds compute the same floats; a replay
// of a build not known to agree is refused and names the build it needs.
TEST(Replay, AReplayOfAnotherBuildsFloatsIsRefusedUnlessTheyAgree) {
    const test_support::TempFolder folder("replay_floats");
    const std::string file = folder / "run.fhr";
    ASSERT_EQ(gamerun::runScriptFile("--scene 1 --record '" + file + "'", std::string(FH_SCRIPTS) + "/duel.txt", folder).status, 0);
    const fh::Replay recorded = decodeFile(file);
    EXPECT_EQ(recorded.floatTag, fh::floatTag());
    const gamerun::Result own = verify(file);
    EXPECT_EQ(own.status, 0) << own.out;

    fh::Replay page = recorded;
    page.floatTag = "wasm32-emscripten";
    writeFile(folder / "page.fhr", page.encode());
    const gamerun::Result fromThePage = verify(folder / "page.fhr");
    EXPECT_EQ(fromThePage.out, own.out);
    EXPECT_EQ(fromThePage.status, 0);

    fh::Replay other = recorded;
    other.floatTag = "riscv64-musl";
    writeFile(folder / "other.fhr", other.encode());
    const gamerun::Result v = verify(folder / "other.fhr");
    EXPECT_EQ(v.out, std::string("replay: refused: recorded on a build of other floats (riscv64-musl), this is ") +
                         fh::floatTag() + ": play it on a riscv64-musl build\n");
    EXPECT_EQ(v.status, 2);
}

// Cut, garbled and hostile files: one line saying what is wrong, exit 2, no
// crash and no allocation the file's numbers ask for.
TEST(Replay, ABrokenFileGetsAOneLineError) {
    const test_support::TempFolder folder("replay_broken");
    const std::string good = folder / "good.fhr";
    ASSERT_EQ(gamerun::runScriptFile("--scene 1 --record '" + good + "'", std::string(FH_SCRIPTS) + "/duel.txt", folder).status, 0);
    const std::string bytes = readFile(good);
    ASSERT_GT(bytes.size(), 100u);
    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x5A;
    // After the magic and the format: a version string of 2^40 bytes, then
    // a header whose event count is far past the end.
    const std::string hugeString = sealed(std::string("FHRP\x01\x80\x80\x80\x80\x80\x20", 11) + "xyz");
    // An empty replay ends: store count, event count, frames, duel count (a
    // byte each), the store's digest and the checksum (4 bytes each).
    fh::Replay empty;
    empty.version = fh::gameVersion();
    const std::string body = empty.encode().substr(0, empty.encode().size() - 4);
    const std::string billion = "\x80\x94\xEB\xDC\x03";
    std::string manyEvents = body, manyValues = body;
    manyEvents.replace(body.size() - 7, 1, billion);
    manyValues.replace(body.size() - 8, 1, billion);

    struct Case {
        const char* name;
        std::string bytes;
        const char* error;  // the end of the line
    } cases[] = {
        {"cut", bytes.substr(0, bytes.size() / 2), "the file is damaged or cut (its checksum does not match)"},
        {"flipped", flipped, "the file is damaged or cut (its checksum does not match)"},
        {"empty", "", "not a replay (no FHRP at its start)"},
        {"magic", "PNG\x89" + bytes.substr(4), "not a replay (no FHRP at its start)"},
        {"format", "FHRP\x07" + bytes.substr(5), "a replay of format 7, this game reads format 1"},
        {"huge-string", hugeString, "a version is longer than 65536 bytes"},
        {"trailing", sealed(bytes.substr(0, bytes.size() - 4) + "junk"), "there are 4 bytes past its end"},
        {"events", sealed(manyEvents), "the count of events runs past the end of the file"},
        {"values", sealed(manyValues), "the count of stored values runs past the end of the file"},
        {"too-large", std::string(fh::Replay::kMaxBytes + 10, 'F'), "is larger than a replay can be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder / (std::string(c.name) + ".fhr");
        writeFile(file, c.bytes);
        const gamerun::Result v = verify(file);
        EXPECT_EQ(v.status, 2) << v.out;
        ASSERT_EQ(v.lines().size(), 1u) << v.out;
        EXPECT_EQ(v.out.rfind("replay: error: ", 0), 0u) << v.out;
        EXPECT_NE(v.out.find(c.error), std::string::npos) << v.out;
    }
    const gamerun::Result missing = verify(folder / "none.fhr");
    EXPECT_EQ(missing.out, "replay: error: cannot read " + folder / "none.fhr" + "\n");
    EXPECT_EQ(missing.status, 2);
}

TEST(Replay, OptionsThatDoNotGoTogether) {
    const std::pair<const char*, const char*> cases[] = {
        {"--headless --replay x.fhr", "error: --headless --replay needs --verify\n"},
        {"--verify", "error: --verify needs --replay\n"},
        {"--headless --replay x.fhr --verify --bot 3",
         "error: --replay plays a recorded run: it takes no --script, --bot or --record\n"},
        {"--replay x.fhr --record y.fhr", "error: --replay plays a recorded run: it takes no --script, --bot or --record\n"},
    };
    for (const auto& [args, error] : cases) {
        const gamerun::Result r = gamerun::runBinary(args);
        EXPECT_EQ(r.out, error) << args;
        EXPECT_EQ(r.status, 1) << args;
    }
}

}  // namespace
