// The SQLite side of the preferences store.
//
// The file holds one table, prefs(key BLOB PRIMARY KEY, kind, ival, sval), our
// application id, and the store's own random id (user_version). Keys and
// strings are stored as blobs, so any bytes (not only UTF-8) come back exactly
// as written. Every value lives in an in-memory map as well: reads never touch
// the disk, and commit() writes only the keys changed since the last commit,
// in one transaction. WAL with synchronous=FULL makes each commit durable and
// atomic, so killing the process at any moment leaves either the old or the
// new contents.
//
// Only damage sets a file aside: a file that is not a database, is not ours,
// or fails the integrity check is renamed to "<path>.corrupt-<n>" together
// with its -wal/-shm files, and a fresh store takes its place. Everything
// else (a full disk, an I/O error, a read-only file or folder, a -wal that
// cannot be opened) leaves the files as they are: the store reads what it can,
// keeps the game's values in memory, reports that it is not saving, and tries
// again. A brand-new store is built beside the target and linked into place,
// so a kill during the very first start never leaves half a file behind.
//
// Every page carries a checksum (SQLite's checksum VFS, under the store's own
// connections only: platform/ChecksumVfs.h), so a flipped bit anywhere in
// the file reads as damage instead of as a different value. A save from
// before the checksums is rewritten once with room for them.
//
// Every commit writes the store's id into page 1, so a write-ahead log left
// by another store (its id differs from the file's) is recognised and set
// aside instead of being replayed. The file is checked before each commit: if
// it was deleted, replaced or rewritten by something else, the whole profile
// is written back.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <system_error>
#include <variant>

#include "platform/ChecksumVfs.h"
#include "platform/KeptBlocks.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace fh {

namespace {

constexpr int kApplicationId = 0x46484E50;  // "FHNP"
constexpr int kKindInt = 0;
constexpr int kKindString = 1;
constexpr size_t kHeaderSize = 100;
// A store that cannot save tries again at every this many frame commits
// (half a second at 60 frames a second); a flush always tries.
constexpr int kRetryEvery = 30;

using Value = std::variant<int32_t, std::string>;
// Entries are kept blocks, so that a frame that writes a new key (or the first
// change after a commit) makes no heap allocation.
using ValueMap = std::map<std::string, Value, std::less<>, kept::Allocator<std::pair<const std::string, Value>>>;
using KeySet = std::set<std::string, std::less<>, kept::Allocator<std::string>>;

bool isDamage(int rc) {
    int primary = rc & 0xff;
    // A page whose checksum does not match is damage, whatever it holds.
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           rc == SQLITE_IOERR_DATA;
}

// The room at the end of each page that the checksum VFS keeps its checksum in.
constexpr int kChecksumBytes = 8;

// The reserved bytes of each page of the connection's main file (-1 if unknown).
int reservedBytes(sqlite3* db) {
    int n = -1;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &n) == SQLITE_OK ? n : -1;
}

// Plain SQLITE_READONLY on a connection opened for writing comes from the
// file's own contents; its extended codes (a read-only folder, a lock that
// cannot be taken, a moved file) come from around it.
bool refusesWrites(int rc) { return rc == SQLITE_READONLY; }

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
};

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// ---- what is at a path ------------------------------------------------------

enum class PathKind { Missing, Regular, DanglingLink, NotAFile, Unreachable };

struct PathInfo {
    PathKind kind = PathKind::Unreachable;
    std::string file;  // the file to work on: symbolic links resolved
    std::string what;  // for NotAFile, DanglingLink and Unreachable: what is wrong
    off_t size = 0;
};

const char* kindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

PathInfo inspect(const std::string& path) {
    PathInfo info;
    info.file = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        struct stat link {};
        if (err == ENOENT && ::lstat(path.c_str(), &link) == 0) {
            info.kind = PathKind::DanglingLink;
            info.what = "it is a link to a file that does not exist";
        } else if (err == ENOENT) {
            info.kind = PathKind::Missing;
        } else {
            info.what = errnoText(err);
        }
        return info;
    }
    if (!S_ISREG(st.st_mode)) {
        info.kind = PathKind::NotAFile;
        info.what = std::string("it is ") + kindName(st.st_mode) + ", not a file";
        return info;
    }
    info.kind = PathKind::Regular;
    info.size = st.st_size;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        info.file = real;
        std::free(real);
    }
    return info;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A regular file of some bytes (a -wal that holds frames).
bool hasContent(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

void removeIfRegular(const std::string& path) {
    if (isRegularFile(path)) ::unlink(path.c_str());
}

void syncFolderOf(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The first bytes of a file.
enum class Header { Ok, Empty, NotADatabase, Unreadable };

Header readHeader(const std::string& path, unsigned char (&head)[kHeaderSize], std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = errnoText(errno);
        return Header::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = errnoText(errno);
        ::close(fd);
        return Header::Unreadable;
    }
    size_t got = 0;
    while (got < kHeaderSize) {
        ssize_t n = ::read(fd, head + got, kHeaderSize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = errnoText(errno);
            ::close(fd);
            return Header::Unreadable;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (st.st_size == 0 && got == 0) return Header::Empty;
    // SQLite would take a short or headerless file for a new, empty database
    // and overwrite it; such a file is not ours.
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminator
    if (st.st_size < 512 || got < kHeaderSize || std::memcmp(head, kMagic, sizeof kMagic) != 0) {
        why = "not a database file";
        return Header::NotADatabase;
    }
    return Header::Ok;
}

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

int32_t newStoreId() {
    std::random_device rd;
    int32_t id = 0;
    while (id == 0) id = int32_t(rd() & 0x7fffffff);
    return id;
}

// ---- one writer per store -----------------------------------------------------

// flock() is held per open file, so within this process every user of a store
// shares one descriptor; other processes are kept out.
struct LockTable {
    std::mutex mutex;
    struct Entry {
        int fd = -1;
        int users = 0;
    };
    std::map<std::string, Entry> held;
};

LockTable& locks() {
    static LockTable t;
    return t;
}

enum class LockResult { Held, Busy, Unavailable };

LockResult acquire(const std::string& lockPath) {
    auto& t = locks();
    std::lock_guard guard(t.mutex);
    auto it = t.held.find(lockPath);
    if (it != t.held.end()) {
        ++it->second.users;
        return LockResult::Held;
    }
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // No lock file (a read-only folder, a name at its length limit): nobody can write there either.
    if (fd < 0) return LockResult::Unavailable;
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? LockResult::Busy : LockResult::Unavailable;
    }
    t.held[lockPath] = {fd, 1};
    return LockResult::Held;
}

void release(const std::string& lockPath) {
    auto& t = locks();
    std::lock_guard guard(t.mutex);
    auto it = t.held.find(lockPath);
    if (it == t.held.end() || --it->second.users > 0) return;
    ::close(it->second.fd);
    t.held.erase(it);
}

std::string lockPathFor(const PathInfo& info) { return info.file + ".lock"; }

std::string inUseText(const std::string& path) {
    return "the game is already running on the save " + path;
}

// ---- reading a database ---------------------------------------------------------

// Reads every row into `into`. With `writable`, sets up the journal and
// creates the table in a database that has none. On failure `why` says what
// was wrong; damage comes back as a damage code (SQLITE_CORRUPT).
int load(sqlite3* db, bool writable, ValueMap& into, std::string& why) {
    auto fail = [&](int rc, std::string text) {
        why = std::move(text);
        // A statement that does not prepare on a readable file means a layout of somebody else's.
        return rc == SQLITE_OK || (rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc;
    };
    auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    into.clear();
    // Reading the schema is the first access to the file: a non-database fails here.
    int tables = 0;
    {
        Statement st(db, "SELECT count(*) FROM sqlite_master");
        if (!st) return fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
        int rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW) return fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
        tables = sqlite3_column_int(st.s, 0);
    }
    {
        // The full check: quick_check passes a key index that has lost rows,
        // and writes through such an index duplicate keys and lose values.
        Statement st(db, "PRAGMA integrity_check");
        if (!st) return fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
        int rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW) return fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        if (!text || std::string_view(text) != "ok") return fail(SQLITE_CORRUPT, "integrity check failed");
    }
    if (writable && (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL"))) {
        why = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    }
    if (tables == 0) {
        if (!writable) return SQLITE_OK;
        if (!exec("CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                  "ival INTEGER, sval BLOB)") ||
            !exec("PRAGMA application_id=1179143760")) {
            why = sqlite3_errmsg(db);
            return sqlite3_extended_errcode(db);
        }
        return SQLITE_OK;
    }
    {
        Statement st(db, "PRAGMA application_id");
        if (!st || sqlite3_step(st.s) != SQLITE_ROW || sqlite3_column_int(st.s, 0) != kApplicationId)
            return fail(SQLITE_CORRUPT, "not a preferences store");
    }
    Statement st(db, "SELECT key, kind, ival, sval FROM prefs");
    if (!st) return fail(sqlite3_extended_errcode(db), std::string("unexpected layout: ") + sqlite3_errmsg(db));
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        auto* k = static_cast<const char*>(sqlite3_column_blob(st.s, 0));
        std::string key(k ? k : "", size_t(sqlite3_column_bytes(st.s, 0)));
        int kind = sqlite3_column_int(st.s, 1);
        if (kind == kKindInt) {
            sqlite3_int64 v = sqlite3_column_int64(st.s, 2);
            if (v < INT32_MIN || v > INT32_MAX) return fail(SQLITE_CORRUPT, "integer out of range");
            into[key] = int32_t(v);
        } else if (kind == kKindString) {
            auto* s = static_cast<const char*>(sqlite3_column_blob(st.s, 3));
            into[key] = std::string(s ? s : "", size_t(sqlite3_column_bytes(st.s, 3)));
        } else {
            return fail(SQLITE_CORRUPT, "unknown value kind");
        }
    }
    if (rc != SQLITE_DONE) return fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
    return SQLITE_OK;
}

int32_t userVersion(sqlite3* db) {
    Statement st(db, "PRAGMA user_version");
    return st && sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int(st.s, 0) : 0;
}

// The database file alone, read into memory as a read-only database (its
// write-ahead log, if any, is not applied). Null if it cannot be read.
sqlite3* openFileAlone(const std::string& path, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = errnoText(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 512) {
        why = "cannot read the file";
        ::close(fd);
        return nullptr;
    }
    const auto size = sqlite3_uint64(st.st_size);
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(size));
    if (!bytes) {
        why = "out of memory";
        ::close(fd);
        return nullptr;
    }
    sqlite3_uint64 got = 0;
    while (got < size) {
        ssize_t n = ::pread(fd, bytes + got, size - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += sqlite3_uint64(n);
    }
    const int readErr = errno;
    ::close(fd);
    if (got < size) {
        why = errnoText(readErr);
        sqlite3_free(bytes);
        return nullptr;
    }
    // Bytes 18 and 19 name the journal: a memory database cannot have a write-ahead log.
    if (bytes[18] == 2) bytes[18] = 1;
    if (bytes[19] == 2) bytes[19] = 1;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        why = "cannot open a memory database";
        sqlite3_close_v2(db);
        sqlite3_free(bytes);
        return nullptr;
    }
    if (sqlite3_deserialize(db, "main", bytes, sqlite3_int64(size), sqlite3_int64(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

struct FileStamp {
    bool valid = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};

    static FileStamp of(const std::string& path) {
        FileStamp s;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return s;
        s = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
        return s;
    }
    bool operator==(const FileStamp& o) const {
        return valid == o.valid && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

}  // namespace

// ---- the store ----------------------------------------------------------------

struct PrefsStore::Impl {
    std::string path;  // as given (for messages)
    std::string file;  // the file worked on (links resolved)
    std::string lock;  // the lock file held, "" if none
    sqlite3* db = nullptr;
    ValueMap values;
    KeySet changed;
    bool clearAll = false;  // deleteAll() since the last commit
    bool erased = false;    // deleteAll() in this run
    SaveStatus status = SaveStatus::Saving;
    std::string problem;
    // The values read are the file's whole contents, so writing them all back
    // loses nothing. False when the file could not be read (or only in part):
    // such a store never writes, so the file stays as it is for a later start.
    bool trusted = true;
    int32_t storeId = 0;
    FileStamp stamp;               // the file as our last commit left it
    sqlite3_int64 dataVersion = 0;  // SQLite's count of changes made by other connections
    int commitsSinceTry = 0;  // frame commits since the last try while not saving
    bool checksumsAdded = false;  // openFile() after rewriting an old save with checksums

    ~Impl() {
        closeDb();
        if (!lock.empty()) release(lock);
    }

    void closeDb() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    sqlite3_int64 readDataVersion() {
        Statement st(db, "PRAGMA data_version");
        return st && sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int64(st.s, 0) : 0;
    }

    void remember() {
        stamp = FileStamp::of(file);
        dataVersion = readDataVersion();
    }

    enum class Opened { Ok, ReadOnly, Damaged, Failed };

    // Opens `file` for writing and loads it into `into`; ReadOnly: loaded,
    // but the file cannot be written.
    Opened openFile(ValueMap& into, std::string& why) {
        closeDb();
        unsigned char head[kHeaderSize];
        switch (readHeader(file, head, why)) {
            case Header::Ok: break;
            case Header::Empty:
                // An empty file whose log holds the first commits: SQLite reads them.
                if (!hasContent(file + "-wal")) {
                    why = "the file is empty";
                    return Opened::Failed;
                }
                std::memset(head, 0, sizeof head);
                break;
            case Header::NotADatabase: return Opened::Damaged;
            case Header::Unreadable: return Opened::Failed;
        }
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, checksummedVfs());
        if (rc != SQLITE_OK) {
            why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            closeDb();
            return isDamage(rc) ? Opened::Damaged : Opened::Failed;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // Until the file is known to be ours, closing must not checkpoint a
        // foreign write-ahead log into it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
        rc = load(db, !readOnly, into, why);
        if (rc == SQLITE_OK) {
            const uint32_t fileId = bigEndian32(head + 60);
            const int32_t seenId = userVersion(db);
            if (uint32_t(seenId) != fileId) {
                why = "its write-ahead log belongs to another store";
                rc = SQLITE_CORRUPT;
            } else {
                storeId = seenId ? seenId : newStoreId();
            }
        }
        if (rc != SQLITE_OK) {
            closeDb();
            return isDamage(rc) || (!readOnly && refusesWrites(rc)) ? Opened::Damaged : Opened::Failed;
        }
        if (readOnly) {
            why = "the file is read-only";
            closeDb();
            return Opened::ReadOnly;
        }
        // A writable file whose pages refuse every write (a header from a later
        // format, say) is damage: it would never take the game's progress.
        if (!exec("BEGIN IMMEDIATE")) {
            rc = sqlite3_extended_errcode(db);
            why = sqlite3_errmsg(db);
            closeDb();
            return refusesWrites(rc) ? Opened::Damaged : Opened::Failed;
        }
        exec("ROLLBACK");
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (!checksumsAdded && checksummedVfs() && reservedBytes(db) == 0) {
            // A save from before the checksums: its pages get their room and the
            // file is rewritten in one transaction (a kill leaves the old or the
            // new file), then opened again. If that fails it is kept as it is.
            // The rewrite goes through the rollback journal (pages written to a
            // write-ahead log opened before the file had checksums get none),
            // and no page reaches the file before page 1, which turns the
            // checksums on (a large save would spill pages from the cache).
            int reserve = kChecksumBytes;
            if (exec("PRAGMA journal_mode=DELETE") && exec("PRAGMA cache_spill=OFF") &&
                sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve) == SQLITE_OK && exec("VACUUM")) {
                closeDb();
                checksumsAdded = true;
                const Opened again = openFile(into, why);
                checksumsAdded = false;
                return again;
            }
            Log::warning("Preferences store " + path + " is kept without page checksums: " + sqlite3_errmsg(db));
            exec("PRAGMA journal_mode=WAL");
        }
        remember();
        return Opened::Ok;
    }

    // What can be read without writing anything: a read-only connection, or
    // the database file alone. False if nothing could be read.
    bool readWhatWeCan() {
        std::string again;
        sqlite3* ro = nullptr;
        if (sqlite3_open_v2(file.c_str(), &ro, SQLITE_OPEN_READONLY, checksummedVfs()) == SQLITE_OK) {
            sqlite3_db_config(ro, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            ValueMap read;
            if (load(ro, false, read, again) == SQLITE_OK) {
                values = std::move(read);
                sqlite3_close_v2(ro);
                return true;
            }
        }
        sqlite3_close_v2(ro);
        sqlite3* alone = openFileAlone(file, again);
        if (!alone) {
            trusted = false;
            return false;
        }
        ValueMap read;
        const bool ok = load(alone, false, read, again) == SQLITE_OK;
        sqlite3_close_v2(alone);
        if (!ok) {
            trusted = false;
            return false;
        }
        values = std::move(read);
        // Commits still in the write-ahead log were not read.
        if (hasContent(file + "-wal")) trusted = false;
        return true;
    }

    // The database file without its write-ahead log passes every check.
    bool fileAloneIsGood() {
        std::string why;
        sqlite3* alone = openFileAlone(file, why);
        if (!alone) return false;
        ValueMap read;
        const bool ok = load(alone, false, read, why) == SQLITE_OK;
        sqlite3_close_v2(alone);
        return ok;
    }

    // Renames the file and its companions aside; returns the new name, or ""
    // if it could not. Only regular files are ever renamed; with `walOnly`
    // the database file itself stays.
    std::string moveAside(bool walOnly = false) {
        if (!isRegularFile(file)) return {};
        for (int n = 1; n < 100000; ++n) {
            std::string aside = file + ".corrupt-" + std::to_string(n);
            struct stat st {};
            if (::lstat(aside.c_str(), &st) == 0 || ::lstat((aside + "-wal").c_str(), &st) == 0) continue;
            if (!walOnly && ::rename(file.c_str(), aside.c_str()) != 0) return {};
            // A log or journal with something in it is kept; the shared-memory
            // index and an empty log are rebuilt by SQLite and just go.
            bool movedWal = false;
            for (const char* suffix : {"-wal", "-journal"}) {
                const std::string companion = file + suffix;
                if (!hasContent(companion)) continue;
                if (::rename(companion.c_str(), (aside + suffix).c_str()) == 0 && std::string_view(suffix) == "-wal")
                    movedWal = true;
            }
            for (const char* suffix : {"-wal", "-journal"})
                if (!hasContent(file + suffix)) removeIfRegular(file + suffix);
            removeIfRegular(file + "-shm");
            if (walOnly && !movedWal) return {};
            syncFolderOf(file);
            return walOnly ? aside + "-wal" : aside;
        }
        return {};
    }

    // No store yet: no file, or an empty one whose log holds nothing either.
    bool isNew(const PathInfo& info) const {
        return info.kind == PathKind::Missing || (info.size == 0 && !hasContent(file + "-wal"));
    }

    // What lies beside a file that is not there yet, left by a kill or by
    // hand, must not be applied to the new one: a journal of nothing and the
    // shared-memory index go; a log with frames is kept aside.
    bool clearCompanions() {
        removeIfRegular(file + "-shm");
        removeIfRegular(file + "-journal");
        if (!hasContent(file + "-wal")) {
            removeIfRegular(file + "-wal");
            return true;
        }
        for (int n = 1; n < 100000; ++n) {
            const std::string aside = file + ".corrupt-" + std::to_string(n) + "-wal";
            struct stat st {};
            if (::lstat(aside.c_str(), &st) == 0) continue;
            if (::rename((file + "-wal").c_str(), aside.c_str()) != 0) return false;
            Log::error("Preferences store " + path + " had only a write-ahead log; moved aside to " + aside);
            return true;
        }
        return false;
    }

    // Builds an empty store beside the file and links it into place, so the
    // file is either absent or whole. An empty file in the way is replaced.
    bool createFresh(std::string& why) {
        const std::string temp = file + ".new";
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) removeIfRegular(temp + suffix);
        sqlite3* fresh = nullptr;
        int rc = sqlite3_open_v2(temp.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, checksummedVfs());
        // Set before the first page is written: every page has room for its checksum.
        int reserve = kChecksumBytes;
        if (rc == SQLITE_OK) sqlite3_file_control(fresh, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);
        const int32_t id = newStoreId();
        const std::string sql = "PRAGMA synchronous=FULL; BEGIN; CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, "
                                "kind INTEGER NOT NULL, ival INTEGER, sval BLOB); PRAGMA application_id=1179143760; "
                                "PRAGMA user_version=" + std::to_string(id) + "; COMMIT; PRAGMA journal_mode=WAL;";
        if (rc == SQLITE_OK) rc = sqlite3_exec(fresh, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) why = fresh ? sqlite3_errmsg(fresh) : sqlite3_errstr(rc);
        // Closing checkpoints the log into the file and removes it.
        if (sqlite3_close(fresh) != SQLITE_OK && rc == SQLITE_OK) {
            rc = SQLITE_IOERR;
            why = "cannot close the new file";
        }
        if (rc == SQLITE_OK && (hasContent(temp + "-wal") || isRegularFile(temp + "-journal"))) {
            rc = SQLITE_IOERR;
            why = "the new file was not completed";
        }
        if (rc == SQLITE_OK) {
            int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::fsync(fd) != 0) {
                rc = SQLITE_IOERR;
                why = errnoText(errno);
            }
            if (fd >= 0) ::close(fd);
        }
        if (rc == SQLITE_OK && ::link(temp.c_str(), file.c_str()) != 0) {
            const int err = errno;
            struct stat st {};
            const bool emptyInTheWay = err == EEXIST && ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                                       st.st_size == 0;
            // EEXIST otherwise: another store appeared meanwhile; it is opened as it is.
            if (err != EEXIST || emptyInTheWay) {
                // Some file systems have no hard links; renaming is atomic too.
                if (::rename(temp.c_str(), file.c_str()) != 0) {
                    rc = SQLITE_IOERR;
                    why = errnoText(errno);
                }
            }
        }
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) removeIfRegular(temp + suffix);
        if (rc != SQLITE_OK) return false;
        syncFolderOf(file);
        return true;
    }

    void notSaving(std::string why) {
        if (status != SaveStatus::NotSaving || problem != why)
            Log::error("Preferences store " + path + " cannot save (" + why +
                       "); progress is not being saved, the game plays on and tries again");
        status = SaveStatus::NotSaving;
        problem = std::move(why);
    }

    void saving() {
        if (status == SaveStatus::NotSaving) Log::info("Preferences store " + path + " is saving again");
        status = SaveStatus::Saving;
        problem.clear();
    }

    // Sets the damaged file aside and opens a fresh store in its place.
    bool replaceDamaged(const std::string& why) {
        closeDb();
        std::string aside = moveAside();
        if (aside.empty()) return false;
        Log::error("Preferences store " + path + " could not be read (" + why + "); moved aside to " + aside +
                   ", starting with a fresh store");
        std::string again;
        ValueMap none;
        return createFresh(again) && openFile(none, again) == Opened::Ok;
    }

    // Opens the file (a fresh one if it is gone) for writing the whole state
    // back; the rows it holds are not read into `values`.
    bool reopenForWriting(std::string& why) {
        closeDb();
        PathInfo info = inspect(path);
        if (info.kind != PathKind::Missing && info.kind != PathKind::Regular) {
            why = info.what;
            return false;
        }
        file = info.file;
        ValueMap scratch;
        if (isNew(info) && !(clearCompanions() && createFresh(why))) return false;
        switch (openFile(scratch, why)) {
            case Opened::Ok: return true;
            case Opened::Damaged: return replaceDamaged(why);
            case Opened::ReadOnly:
            case Opened::Failed: return false;
        }
        return false;
    }

    void openMemory() {
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
        std::string why;
        if (!db || load(db, true, values, why) != SQLITE_OK) {
            closeDb();
            notSaving("no memory database: " + why);
        }
    }

    void openOrRecover() {
        if (path == ":memory:") return openMemory();
        PathInfo info = inspect(path);
        file = info.file;
        if (info.kind == PathKind::NotAFile) {
            status = SaveStatus::NotAFile;
            problem = info.what;
            Log::error("Preferences store " + path + " cannot be used: " + info.what);
            return;
        }
        if (info.kind == PathKind::DanglingLink || info.kind == PathKind::Unreachable) {
            trusted = false;
            return notSaving("cannot reach the file: " + info.what);
        }
        if (info.kind == PathKind::Missing) {
            std::error_code ec;
            auto parent = std::filesystem::path(file).parent_path();
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        }
        switch (acquire(lockPathFor(info))) {
            case LockResult::Held: lock = lockPathFor(info); break;
            case LockResult::Busy:
                status = SaveStatus::InUse;
                problem = inUseText(path);
                Log::error("Preferences store " + path + " is in use: " + problem);
                return;
            case LockResult::Unavailable: break;
        }
        std::string why;
        if (isNew(info)) {
            if (clearCompanions() && createFresh(why) && openFile(values, why) == Opened::Ok) return;
            return notSaving(why);
        }
        switch (openFile(values, why)) {
            case Opened::Ok: return;
            case Opened::ReadOnly: return notSaving(why);
            case Opened::Failed:
                readWhatWeCan();
                return notSaving(why);
            case Opened::Damaged: break;
        }
        // A damaged or foreign write-ahead log in front of a good file: only the log goes aside.
        if (hasContent(file + "-wal") && fileAloneIsGood()) {
            closeDb();
            std::string aside = moveAside(true);
            if (!aside.empty()) {
                Log::error("Preferences store " + path + " could not be read (" + why + "); its write-ahead log was moved aside to " +
                           aside + ", the file is read without it");
                std::string again;
                switch (openFile(values, again)) {
                    case Opened::Ok: return;
                    case Opened::ReadOnly: return notSaving(again);
                    case Opened::Failed:
                        readWhatWeCan();
                        return notSaving(again);
                    case Opened::Damaged: why = again; break;
                }
            }
        }
        values.clear();
        if (replaceDamaged(why)) return;
        // Not even set aside: it stays as it is, and nothing is written over it.
        trusted = false;
        notSaving(why);
    }

    // Every value as a change on an emptied table.
    void rewriteWhole() {
        clearAll = true;
        changed.clear();
        for (auto& [k, v] : values) changed.insert(k);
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
        // Every commit carries page 1 with the store's id (see the top of this file).
        if (rc == SQLITE_OK && path != ":memory:" &&
            !exec(("PRAGMA user_version=" + std::to_string(storeId)).c_str()))
            rc = sqlite3_extended_errcode(db);
        if (rc == SQLITE_OK && !exec("COMMIT")) rc = sqlite3_extended_errcode(db);
        if (rc != SQLITE_OK) exec("ROLLBACK");
        return rc;
    }

    // The file is not as our last commit left it: deleted, replaced, truncated or
    // rewritten by something else, or written by another connection.
    bool changedUnderUs(std::string& why) {
        FileStamp now = FileStamp::of(file);
        if (!now.valid) why = "the file was deleted";
        else if (now.dev != stamp.dev || now.ino != stamp.ino) why = "the file was replaced";
        else if (now.size < stamp.size) why = "the file was truncated";
        else if (!(now == stamp)) why = "the file was rewritten";
        else if (readDataVersion() != dataVersion) why = "the file was written by another program";
        else return false;
        return true;
    }

    void done() {
        changed.clear();
        clearAll = false;
    }

    void commit(bool now) {
        if (status == SaveStatus::InUse || status == SaveStatus::NotAFile || !trusted) return done();
        if (path == ":memory:") {
            if (db && write() == SQLITE_OK) done();
            return;
        }
        if (status == SaveStatus::NotSaving && !now && ++commitsSinceTry < kRetryEvery) return;
        commitsSinceTry = 0;
        std::string why;
        if (!db || changedUnderUs(why)) {
            if (db) Log::warning("Preferences store " + path + ": " + why + " while the game ran; writing the whole profile back");
            if (!reopenForWriting(why)) return notSaving(why);
            rewriteWhole();
        }
        int rc = write();
        // The file went bad or away under us: everything we hold goes to a good file.
        if (isDamage(rc) || refusesWrites(rc) || rc == SQLITE_READONLY_DBMOVED) {
            why = sqlite3_errstr(rc);
            if (rc != SQLITE_READONLY_DBMOVED ? !replaceDamaged("found damaged while saving") : !reopenForWriting(why))
                return notSaving(why);
            rewriteWhole();
            rc = write();
        }
        if (rc != SQLITE_OK) return notSaving(sqlite3_errstr(rc));
        remember();
        done();
        saving();
    }
};

namespace {
std::atomic<uint64_t> gChanges{0};
}  // namespace

uint64_t Prefs::changes() { return gChanges.load(std::memory_order_relaxed); }

PrefsStore::PrefsStore(std::string path) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    impl_->openOrRecover();
    gChanges.fetch_add(1, std::memory_order_relaxed);
}

PrefsStore::~PrefsStore() { impl_->commit(true); }

int32_t PrefsStore::getInt(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return 0;
    auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : 0;
}

// A write of the value already held (of the same type) changes nothing: there
// is nothing to commit and Prefs::changes() stands. The game writes some flags
// over and over, and each write would otherwise cost a commit's worth of work.
namespace {

// Writes `value` as a T under `key`; false when the key already held it.
template <class T, class V>
bool write(ValueMap& values, std::string_view key, const V& value) {
    if (auto it = values.find(key); it != values.end()) {
        if (auto* held = std::get_if<T>(&it->second); held && *held == value) return false;
        it->second = T(value);
    } else {
        values.emplace(std::string(key), T(value));
    }
    return true;
}

}  // namespace

void PrefsStore::setInt(std::string_view key, int32_t value) {
    if (!write<int32_t>(impl_->values, key, value)) return;
    impl_->changed.emplace(key);
    gChanges.fetch_add(1, std::memory_order_relaxed);
}

std::string PrefsStore::getString(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return {};
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
    if (!write<std::string>(impl_->values, key, value)) return;
    impl_->changed.emplace(key);
    gChanges.fetch_add(1, std::memory_order_relaxed);
}

bool PrefsStore::hasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

bool PrefsStore::isString(std::string_view key) const {
    auto it = impl_->values.find(key);
    return it != impl_->values.end() && std::holds_alternative<std::string>(it->second);
}

void PrefsStore::forEach(
    const std::function<void(const std::string& key, const int32_t* number, const std::string* text)>& fn) const {
    for (const auto& [key, value] : impl_->values) fn(key, std::get_if<int32_t>(&value), std::get_if<std::string>(&value));
}

void PrefsStore::deleteAll() {
    impl_->erased = true;
    impl_->values.clear();
    impl_->changed.clear();
    impl_->clearAll = true;
    gChanges.fetch_add(1, std::memory_order_relaxed);
}

// A commit may read the file again (while recovering), so it moves the count too.
void PrefsStore::commit() {
    if (!dirty()) return;
    impl_->commit(true);
    gChanges.fetch_add(1, std::memory_order_relaxed);
}

void PrefsStore::commitFrame() {
    if (!dirty()) return;
    impl_->commit(false);
    gChanges.fetch_add(1, std::memory_order_relaxed);
}

bool PrefsStore::erased() const { return impl_->erased; }

bool PrefsStore::dirty() const { return impl_->clearAll || !impl_->changed.empty(); }

const std::string& PrefsStore::path() const { return impl_->path; }

SaveStatus PrefsStore::saveStatus() const { return impl_->status; }

const std::string& PrefsStore::saveProblem() const { return impl_->problem; }

std::string PrefsStore::defaultPath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::current_path(ec);
        if (ec) base = ".";
    }
    fs::path dir = base / "fernhollow";
    fs::create_directories(dir, ec);
    return (dir / "prefs.sqlite3").string();
}

// ---- the lock the app holds ---------------------------------------------------

PrefsLock::PrefsLock(const std::string& path) {
    if (path == ":memory:") return;
    PathInfo info = inspect(path);
    if (info.kind == PathKind::NotAFile) {
        problem_ = path + " cannot be the save: " + info.what;
        return;
    }
    if (info.kind == PathKind::Missing) {
        std::error_code ec;
        auto parent = std::filesystem::path(info.file).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }
    switch (acquire(lockPathFor(info))) {
        case LockResult::Held: lock_ = lockPathFor(info); break;
        case LockResult::Busy: problem_ = inUseText(path); break;
        case LockResult::Unavailable: break;
    }
}

PrefsLock::~PrefsLock() {
    if (!lock_.empty()) release(lock_);
}

}  // namespace fh
