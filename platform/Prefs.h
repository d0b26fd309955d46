// The preferences store: one flat map of string keys to a 32-bit integer or a
// string, kept in a SQLite file.
//
// Reads of an absent key give 0 or "". Writes are visible at once. Every change
// is committed by the end of the frame that made it (Engine calls commit()),
// and at once on flush(), in a single transaction, so a crash loses at most the
// current frame's writes and never leaves a half-written file. A file that
// cannot be read is moved aside to "<path>.corrupt-<n>", logged at error
// level, and the game starts with a fresh store.
//
// Choices of ours: a read of the other type (getInt of a string value) gives
// 0 or "" too; a write of the other type replaces the value. Keys and strings
// are bytes (any length, any encoding). The file is SQLite in WAL mode with
// synchronous=FULL; destroying the store commits what is left. A file that is
// locked by another process is not moved aside: the store then runs in memory
// only, with an error logged. Without an Engine, Prefs reads give 0 or "" and
// writes are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace fh {

class Prefs {
public:
    static int32_t getInt(std::string_view key);
    static void setInt(std::string_view key, int32_t value);
    static std::string getString(std::string_view key);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    // Read-modify-write that saturates at the 32-bit limits.
    static int32_t addInt(std::string_view key, int64_t delta);
    static void flush();
    static void deleteAll();
};

// The store behind Prefs; the engine owns one.
class PrefsStore {
public:
    // ":memory:" keeps nothing on disk (tests that do not need durability).
    explicit PrefsStore(std::string path);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int32_t getInt(std::string_view key) const;
    void setInt(std::string_view key, int32_t value);
    std::string getString(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    bool isString(std::string_view key) const;
    void deleteAll();
    // Writes the changes since the last commit in one transaction.
    void commit();
    bool dirty() const;
    const std::string& path() const;

    // The default path in the user's data folder.
    static std::string defaultPath();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fh
