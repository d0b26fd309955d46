// The SQLite side of the preferences store.
//
// The file holds one table, prefs(key BLOB PRIMARY KEY, kind, ival, sval), and
// our application id. Keys and strings are stored as blobs, so any bytes (not
// only UTF-8) come back exactly as written. Every value lives in an in-memory
// map as well: reads never touch the disk, and commit() writes only the keys
// changed since the last commit, in one transaction. WAL with synchronous=FULL
// makes each commit durable and atomic, so killing the process at any moment
// leaves either the old or the new contents.
//
// A file that is not a database, is not ours, or fails the integrity check is
// renamed aside to "<path>.corrupt-<n>" together with its -wal/-shm files (a
// stale write-ahead log must never be replayed into the fresh store), logged
// at error level, and a fresh store takes its place. If even the fresh file
// cannot be used, the store keeps working in memory only and says so.
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <variant>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace fh {

namespace {

constexpr int kApplicationId = 0x46484E50;  // "FHNP"
constexpr int kKindInt = 0;
constexpr int kKindString = 1;

using Value = std::variant<int32_t, std::string>;

// Result of trying to open a file as our store.
enum class OpenResult { Ok, Unreadable, Unavailable };

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// A lock held by another process or a full memory is not the file's fault:
// moving the file aside then would hide the player's data.
bool isTransient(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
};

}  // namespace

struct PrefsStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> changed;
    bool clearAll = false;  // deleteAll() since the last commit
    bool failing = false;   // the last commit failed (logged once per streak)

    ~Impl() { closeDb(); }

    void closeDb() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // SQLite would take a short or headerless file for a new, empty database
    // and overwrite it; such a file is not ours, so it is set aside instead.
    bool looksLikeDatabase(std::string& why) const {
        if (path == ":memory:") return true;
        std::error_code ec;
        auto size = std::filesystem::file_size(path, ec);
        if (ec || size == 0) return true;
        static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminator
        char head[sizeof kMagic] = {};
        std::ifstream in(path, std::ios::binary);
        in.read(head, sizeof head);
        if (size < 512 || !in || std::memcmp(head, kMagic, sizeof kMagic) != 0) {
            why = "not a database file";
            return false;
        }
        return true;
    }

    bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // Opens `path` and loads it into `values`; on failure `why` says what was wrong.
    OpenResult open(std::string& why) {
        values.clear();
        if (!looksLikeDatabase(why)) return OpenResult::Unreadable;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            closeDb();
            return isTransient(rc) ? OpenResult::Unavailable : OpenResult::Unreadable;
        }
        sqlite3_busy_timeout(db, 2000);
        sqlite3_extended_result_codes(db, 1);
        rc = load(why);
        if (rc == SQLITE_OK) return OpenResult::Ok;
        closeDb();
        return isTransient(rc) ? OpenResult::Unavailable : OpenResult::Unreadable;
    }

    // Checks that the file is ours and intact, creates the table in a new
    // file, and reads every row.
    int load(std::string& why) {
        auto fail = [&](int rc, std::string text) {
            why = std::move(text);
            return rc == SQLITE_OK ? SQLITE_CORRUPT : rc;
        };
        // Reading the schema is the first access to the file: a non-database fails here.
        int tables = 0;
        {
            Statement st(db, "SELECT count(*) FROM sqlite_master");
            if (!st) return fail(sqlite3_errcode(db), sqlite3_errmsg(db));
            int rc = sqlite3_step(st.s);
            if (rc != SQLITE_ROW) return fail(rc, sqlite3_errmsg(db));
            tables = sqlite3_column_int(st.s, 0);
        }
        {
            // The full check: quick_check passes a key index that has lost rows,
            // and writes through such an index duplicate keys and lose values.
            Statement st(db, "PRAGMA integrity_check");
            if (!st) return fail(sqlite3_errcode(db), sqlite3_errmsg(db));
            int rc = sqlite3_step(st.s);
            if (rc != SQLITE_ROW) return fail(rc, sqlite3_errmsg(db));
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
            if (!text || std::string_view(text) != "ok") return fail(SQLITE_CORRUPT, "integrity check failed");
        }
        if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL"))
            return fail(sqlite3_errcode(db), sqlite3_errmsg(db));
        if (tables == 0) {
            if (!exec("CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                      "ival INTEGER, sval BLOB)") ||
                !exec("PRAGMA application_id=1179143760"))
                return fail(sqlite3_errcode(db), sqlite3_errmsg(db));
            return SQLITE_OK;
        }
        {
            Statement st(db, "PRAGMA application_id");
            if (!st || sqlite3_step(st.s) != SQLITE_ROW || sqlite3_column_int(st.s, 0) != kApplicationId)
                return fail(SQLITE_CORRUPT, "not a preferences store");
        }
        Statement st(db, "SELECT key, kind, ival, sval FROM prefs");
        if (!st) return fail(SQLITE_CORRUPT, std::string("unexpected layout: ") + sqlite3_errmsg(db));
        int rc;
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            auto* k = static_cast<const char*>(sqlite3_column_blob(st.s, 0));
            std::string key(k ? k : "", size_t(sqlite3_column_bytes(st.s, 0)));
            int kind = sqlite3_column_int(st.s, 1);
            if (kind == kKindInt) {
                sqlite3_int64 v = sqlite3_column_int64(st.s, 2);
                if (v < INT32_MIN || v > INT32_MAX) return fail(SQLITE_CORRUPT, "integer out of range");
                values[key] = int32_t(v);
            } else if (kind == kKindString) {
                auto* s = static_cast<const char*>(sqlite3_column_blob(st.s, 3));
                values[key] = std::string(s ? s : "", size_t(sqlite3_column_bytes(st.s, 3)));
            } else {
                return fail(SQLITE_CORRUPT, "unknown value kind");
            }
        }
        if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db));
        return SQLITE_OK;
    }

    // Renames the file and its companions aside; returns the new name, or "" if it could not.
    std::string moveAside() {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (int n = 1; n < 100000; ++n) {
            std::string aside = path + ".corrupt-" + std::to_string(n);
            if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec)) continue;
            fs::rename(path, aside, ec);
            if (ec) return {};
            for (const char* suffix : {"-wal", "-shm", "-journal"}) {
                std::error_code ignored;
                if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
            }
            return aside;
        }
        return {};
    }

    void openOrRecover() {
        if (path != ":memory:") {
            std::error_code ec;
            auto parent = std::filesystem::path(path).parent_path();
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        }
        std::string why;
        OpenResult r = open(why);
        if (r == OpenResult::Ok) return;
        if (r == OpenResult::Unreadable && path != ":memory:" && std::filesystem::exists(path)) {
            std::string aside = moveAside();
            if (!aside.empty()) {
                Log::error("Preferences store " + path + " could not be read (" + why + "); moved aside to " + aside +
                           ", starting with a fresh store");
                std::string again;
                if (open(again) == OpenResult::Ok) return;
                why = again;
            }
        }
        Log::error("Preferences store " + path + " is not available (" + why + "); preferences are kept in memory only");
    }

    // Writes the changed keys in one transaction; SQLite error code on failure.
    int write() {
        if (!exec("BEGIN IMMEDIATE")) return sqlite3_extended_errcode(db);
        int rc = SQLITE_OK;
        if (clearAll && !exec("DELETE FROM prefs")) rc = sqlite3_extended_errcode(db);
        if (rc == SQLITE_OK && !changed.empty()) {
            Statement put(db, "INSERT OR REPLACE INTO prefs (key, kind, ival, sval) VALUES (?1, ?2, ?3, ?4)");
            if (!put) rc = sqlite3_extended_errcode(db);
            for (auto it = changed.begin(); rc == SQLITE_OK && it != changed.end(); ++it) {
                auto v = values.find(*it);
                if (v == values.end()) continue;
                sqlite3_reset(put.s);
                sqlite3_clear_bindings(put.s);
                sqlite3_bind_blob64(put.s, 1, it->data(), it->size(), SQLITE_STATIC);
                if (auto* i = std::get_if<int32_t>(&v->second)) {
                    sqlite3_bind_int(put.s, 2, kKindInt);
                    sqlite3_bind_int(put.s, 3, *i);
                } else {
                    auto& s = std::get<std::string>(v->second);
                    sqlite3_bind_int(put.s, 2, kKindString);
                    sqlite3_bind_blob64(put.s, 4, s.data(), s.size(), SQLITE_STATIC);
                }
                if (sqlite3_step(put.s) != SQLITE_DONE) rc = sqlite3_extended_errcode(db);
            }
        }
        if (rc == SQLITE_OK && !exec("COMMIT")) rc = sqlite3_extended_errcode(db);
        if (rc != SQLITE_OK) exec("ROLLBACK");
        return rc;
    }
};

PrefsStore::PrefsStore(std::string path) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    impl_->openOrRecover();
}

PrefsStore::~PrefsStore() { commit(); }

int32_t PrefsStore::getInt(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return 0;
    auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : 0;
}

void PrefsStore::setInt(std::string_view key, int32_t value) {
    impl_->values.insert_or_assign(std::string(key), value);
    impl_->changed.emplace(key);
}

std::string PrefsStore::getString(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return {};
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
    impl_->values.insert_or_assign(std::string(key), std::string(value));
    impl_->changed.emplace(key);
}

bool PrefsStore::hasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

bool PrefsStore::isString(std::string_view key) const {
    auto it = impl_->values.find(key);
    return it != impl_->values.end() && std::holds_alternative<std::string>(it->second);
}

void PrefsStore::deleteAll() {
    impl_->values.clear();
    impl_->changed.clear();
    impl_->clearAll = true;
}

void PrefsStore::commit() {
    auto& m = *impl_;
    if (!dirty()) return;
    if (!m.db) {
        m.changed.clear();
        m.clearAll = false;
        return;
    }
    int rc = m.write();
    // A damaged write-ahead log can leave a file that opens but refuses every
    // write: without recovery every later change would be lost at the next start.
    if (isCorruption(rc) || (rc & 0xff) == SQLITE_READONLY) {
        // The file went bad under us: set it aside and write everything we hold to a fresh one.
        m.closeDb();
        std::string aside = m.moveAside();
        Log::error("Preferences store " + m.path + " was found damaged while saving; moved aside to " +
                   (aside.empty() ? std::string("(could not move)") : aside) + ", starting with a fresh store");
        auto kept = std::move(m.values);
        std::string why;
        if (!aside.empty() && m.open(why) == OpenResult::Ok) {
            m.values = std::move(kept);
            m.changed.clear();
            for (auto& [k, v] : m.values) m.changed.insert(k);
            m.clearAll = false;
            rc = m.write();
        } else {
            m.values = std::move(kept);
            m.closeDb();
            Log::error("Preferences store " + m.path + " is not available; preferences are kept in memory only");
            rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK) {
        m.changed.clear();
        m.clearAll = false;
        m.failing = false;
    } else if (!m.failing) {
        // Kept dirty: the next frame tries again.
        m.failing = true;
        Log::error("Preferences store " + m.path + " could not save (" + sqlite3_errstr(rc) + "); will retry");
    }
}

bool PrefsStore::dirty() const { return impl_->clearAll || !impl_->changed.empty(); }

const std::string& PrefsStore::path() const { return impl_->path; }

std::string PrefsStore::defaultPath() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::current_path();
    }
    fs::path dir = base / "fernhollow";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return (dir / "prefs.sqlite3").string();
}

}  // namespace fh
