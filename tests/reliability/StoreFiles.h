// Store files written straight with SQLite, laid out as the preferences store
// lays them out, so tests can hand the game data it never writes itself.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace storefiles {

// Creates the store's table (if absent) and inserts `rows`, each a raw SQL
// tuple "(key, kind, ival, sval)" of any SQLite types. "" on success, else why not.
inline std::string create(const std::string& path, const std::vector<std::string>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return "cannot open " + path;
    std::string sql =
        "CREATE TABLE IF NOT EXISTS prefs (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
        "sval BLOB); PRAGMA application_id=1179143760;";
    for (const auto& r : rows) sql += "INSERT OR REPLACE INTO prefs VALUES " + r + ";";
    char* message = nullptr;
    std::string why;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) why = message ? message : "error";
    sqlite3_free(message);
    sqlite3_close(db);
    return why;
}

// A string value of any bytes (what SQL text cannot carry), key and value as blobs.
inline std::string putBytes(const std::string& path, const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return "cannot open " + path;
    sqlite3_stmt* st = nullptr;
    std::string why;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, 1, NULL, ?2)", -1, &st, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
    } else {
        sqlite3_bind_blob64(st, 1, key.data(), key.size(), SQLITE_STATIC);
        sqlite3_bind_blob64(st, 2, value.data(), value.size(), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return why;
}

}  // namespace storefiles
