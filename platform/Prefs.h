// The preferences store: one flat map of string keys to a 32-bit integer or a
// string, kept in a SQLite file.
//
// Reads of an absent key give 0 or "". Writes are visible at once. Every change
// is committed by the end of the frame that made it (Engine calls commit()),
// and at once on flush(), in a single transaction, so a crash loses at most the
// current frame's writes and never leaves a half-written file. A damaged file
// (not a database, not ours, or failing its integrity check) is moved aside to
// "<path>.corrupt-<n>", logged at error level, and the game starts with a
// fresh store. Any other trouble (a full disk, an I/O error, a read-only file
// or folder) costs nothing: the game plays on with what could be read, the
// store reports that it is not saving (saveStatus(), shown on screen), logs
// it, and tries again. Only a regular file is ever renamed. One process writes
// a store at a time: a second one finds it in use and neither reads nor writes it.
//
// Choices of ours: a read of the other type (getInt of a string value) gives
// 0 or "" too; a write of the other type replaces the value. Keys and strings
// are bytes (any length, any encoding). The file is SQLite in WAL mode with
// synchronous=FULL; destroying the store commits what is left. Without an
// Engine, Prefs reads give 0 or "" and writes are dropped, and saving() is true.
#pragma once

#include <cstdint>
#include <functional>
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
    // False while the store cannot save what the game writes, or while the
    // copy its file is kept in cannot be written (setFileKept).
    static bool saving();
    // The web page keeps the store's file in the browser's storage: false
    // while that copy cannot be read or written (true until said otherwise).
    static void setFileKept(bool kept);
    // Counts every change to any store of this process (and every store opened
    // or committed): a reader made every frame reads again only when it has
    // moved. Writing the value a key already holds is no change.
    static uint64_t changes();
};

enum class SaveStatus {
    Saving,     // every commit reaches the file
    NotSaving,  // the file cannot be written now: the game plays on with what was read
    InUse,      // another game process has the store: nothing read, nothing written
    NotAFile,   // the path names a folder, a device or a pipe: nothing read, nothing written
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
    // Writes, deleteAll() and opening a store move Prefs::changes(); writing
    // the value the key already holds (same type) changes nothing.
    void setInt(std::string_view key, int32_t value);
    std::string getString(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    bool isString(std::string_view key) const;
    // Every key in key order, with its integer or its string.
    void forEach(const std::function<void(const std::string& key, const int32_t* number, const std::string* text)>& fn) const;
    void deleteAll();
    // deleteAll() was called in this run (a log-out erased the player's progress).
    bool erased() const;
    // Writes the changes since the last commit in one transaction (and, while
    // the store cannot save, tries again now).
    void commit();
    // The end-of-frame commit: while the store cannot save, it tries again at
    // every 30th.
    void commitFrame();
    bool dirty() const;
    const std::string& path() const;
    SaveStatus saveStatus() const;
    // Why the store is not saving ("" while it is).
    const std::string& saveProblem() const;

    // The default path in the user's data folder.
    static std::string defaultPath();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Keeps every other game process off the store at `path` while it lives; the
// app holds one for its whole run, across restarts of its engine. Stores of
// this process on the same path share it.
class PrefsLock {
public:
    explicit PrefsLock(const std::string& path);
    ~PrefsLock();
    PrefsLock(const PrefsLock&) = delete;
    PrefsLock& operator=(const PrefsLock&) = delete;
    // "" when this process may use the store; else why not (another game
    // process has it, or the path is not a file).
    const std::string& problem() const { return problem_; }

private:
    std::string lock_;
    std::string problem_;
};

}  // namespace fh
