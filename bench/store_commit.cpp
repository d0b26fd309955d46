// One durable commit of the preferences store (one changed key, as a frame
// that pays a stake writes it), beside a bare SQLite commit of one row with
// the same settings: WAL, synchronous=FULL, one INSERT OR REPLACE in a
// BEGIN IMMEDIATE transaction, the statement prepared once.
//
// Both files live in a fresh folder under the system's temporary folder (or
// $FH_BENCH_DIR), so both pay the same disk's flushes.
//
//     build/bench/store_commit [benchmark options]
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/BenchRows.h"
#include "economy/StoredKeys.h"
#include "platform/Prefs.h"

namespace {

std::filesystem::path benchDir() {
    static const std::filesystem::path dir = [] {
        const char* base = std::getenv("FH_BENCH_DIR");
        std::error_code ec;
        std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
        if (ec) tmp = "/tmp";
        auto d = std::filesystem::path(base && *base ? std::filesystem::path(base) : tmp) /
                 ("fh_store_commit." + std::to_string(getpid()));
        std::filesystem::create_directories(d, ec);
        return d;
    }();
    return dir;
}

void BM_StoreCommit(benchmark::State& state) {
    const auto path = benchDir() / "prefs.sqlite3";
    fh::PrefsStore store(path.string());
    int32_t v = 0;
    for (auto _ : state) {
        store.setInt(keys::PlayerPoints, ++v);
        store.commit();
    }
}

void BM_BareSqliteCommit(benchmark::State& state) {
    const auto path = benchDir() / "bare.sqlite3";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the bare database");
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS prefs (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "ival INTEGER, sval BLOB)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, ival, sval) VALUES (?1, 0, ?2, NULL)", -1, &put,
                       nullptr);
    const std::string_view kKey = keys::PlayerPoints;
    int v = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_blob(put, 1, kKey.data(), int(kKey.size()), SQLITE_STATIC);
        sqlite3_bind_int(put, 2, ++v);
        sqlite3_step(put);
        sqlite3_reset(put);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}

BENCHMARK(BM_StoreCommit)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.3);
BENCHMARK(BM_BareSqliteCommit)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    auto& r = bench::runAll(argc, argv);
    std::error_code ec;
    std::filesystem::remove_all(benchDir(), ec);
    const double ours = r.ns("BM_StoreCommit"), ref = r.ns("BM_BareSqliteCommit");
    if (ours <= 0 || ref <= 0) return 0;
    bench::printMark("durable store commit: store / bare SQLite commit", bench::formatTime(ours), bench::formatTime(ref),
                     ours / ref, 1.5);
    return 0;
}
