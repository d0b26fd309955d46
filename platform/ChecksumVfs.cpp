/*
 * Registers an SQLite VFS that sits on top of the checksum VFS and sends each file down one of
 * three paths when it is opened. A main database file is wrapped in a `File`, whose methods
 * forward to the checksum VFS's file except for two checkpoint notices. The write-ahead log goes
 * to the plain VFS below, and other files go to the checksum VFS unwrapped. The three VFS
 * variables are shared by all of this and are filled in by registerOurs(), which checksummedVfs()
 * runs once before handing out the name.
 */
#include "platform/ChecksumVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

// ext/misc/cksumvfs.c of SQLite's source, built with the store.
extern "C" int sqlite3_register_cksumvfs(const char* unused);

namespace fh {

namespace {

constexpr const char* kName = "fhcksum";

sqlite3_vfs* checksums = nullptr;  // SQLite's checksum VFS
sqlite3_vfs* plain = nullptr;      // the VFS below it, for the write-ahead log
// SQLite keeps the pointer it is given at registration, so this must live as long as the process
// uses it.
sqlite3_vfs ours{};

// A database file: the checksum VFS's file, with its file controls filtered.
struct File {
    // Must stay the first member: SQLite hands back a sqlite3_file pointer, and inner() casts it
    // to `File`.
    sqlite3_file base;
    sqlite3_file* inner;  // the checksum VFS's file, in the memory after this
};

// Valid only for files that xOpen wrapped, which are the ones carrying `kMethods`. Log and journal
// files have a different layout and never come through here.
sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

// Closes the inner file but frees nothing, since both structs lie in one block that SQLite
// allocated.
int xClose(sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return inner(f)->pMethods->xRead(inner(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return inner(f)->pMethods->xWrite(inner(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 n) { return inner(f)->pMethods->xTruncate(inner(f), n); }
int xSync(sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return inner(f)->pMethods->xFileSize(inner(f), n); }
int xLock(sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); }
int xUnlock(sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) {
    // A checkpoint copies log pages that carry no checksum yet: the checksum
    // VFS must write them, which it does only when it does not know.
    if (op == SQLITE_FCNTL_CKPT_START || op == SQLITE_FCNTL_CKPT_DONE) return SQLITE_OK;
    // Every other operation goes down unchanged, and so does its answer, including SQLITE_NOTFOUND
    // for one the VFS below does not know.
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }
int xShmMap(sqlite3_file* f, int i, int size, int extend, void volatile** p) {
    return inner(f)->pMethods->xShmMap(inner(f), i, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return inner(f)->pMethods->xFetch(inner(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return inner(f)->pMethods->xUnfetch(inner(f), o, p); }

// The entries are positional and must keep the order of SQLite's struct. Version 3 announces the
// shared-memory methods, which write-ahead logging needs, and the xFetch pair for memory-mapped
// reads.
const sqlite3_io_methods kMethods = {
    3,         xClose,       xRead,       xWrite,      xTruncate,  xSync,
    xFileSize, xLock,        xUnlock,     xCheckReservedLock,      xFileControl,
    xSectorSize, xDeviceCharacteristics,  xShmMap,     xShmLock,   xShmBarrier,
    xShmUnmap, xFetch,       xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    // The plain VFS lays out its own file struct directly in `f` and sets its own methods, so
    // later calls on the log bypass this code entirely.
    if (flags & SQLITE_OPEN_WAL) return plain->xOpen(plain, name, f, flags, outFlags);
    if (!(flags & SQLITE_OPEN_MAIN_DB)) return checksums->xOpen(checksums, name, f, flags, outFlags);
    auto* file = reinterpret_cast<File*>(f);
    // The inner file begins right after `File`, in the room that `szOsFile` reserves in
    // registerOurs().
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    // SQLite calls xClose after a failed open only if the methods are set, so they stay null until
    // the inner open has run.
    file->base.pMethods = nullptr;
    const int rc = checksums->xOpen(checksums, name, file->inner, flags, outFlags);
    // The inner file's methods are set even on some failures: it is then
    // closed through them, as SQLite would close it.
    if (rc == SQLITE_OK || file->inner->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

// This and the following functions ignore their own VFS argument and pass `checksums`, because a
// VFS method expects to be given the VFS it belongs to.
int xDelete(sqlite3_vfs*, const char* name, int sync) { return checksums->xDelete(checksums, name, sync); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return checksums->xAccess(checksums, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return checksums->xFullPathname(checksums, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return checksums->xDlOpen(checksums, name); }
void xDlError(sqlite3_vfs*, int n, char* out) { checksums->xDlError(checksums, n, out); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return checksums->xDlSym(checksums, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { checksums->xDlClose(checksums, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return checksums->xRandomness(checksums, n, out); }
int xSleep(sqlite3_vfs*, int us) { return checksums->xSleep(checksums, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return checksums->xCurrentTime(checksums, t); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return checksums->xGetLastError(checksums, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return checksums->xCurrentTimeInt64(checksums, t); }

// The order matters: the default VFS is looked up before the checksum VFS registers, because
// afterwards the default would be the checksum VFS itself and the log would not be opened plainly.
bool registerOurs() {
    plain = sqlite3_vfs_find(nullptr);
    if (!plain || sqlite3_register_cksumvfs(nullptr) != SQLITE_OK) return false;
    checksums = sqlite3_vfs_find("cksmvfs");
    // The checksum VFS made itself the default: the process's default stays as it was.
    sqlite3_vfs_register(plain, 1);
    // xCurrentTimeInt64 exists only from version 2 of the struct, and the forwarder calls it
    // without a check.
    if (!checksums || checksums->iVersion < 2) return false;
    ours.iVersion = 2;
    // SQLite allocates this many bytes for any file opened here, so it must fit the largest case.
    // If `File` took 16 bytes, the checksum VFS's file 100 and the plain one 80, it would be
    // max(116, 80) = 116.
    ours.szOsFile = std::max(int(sizeof(File)) + checksums->szOsFile, plain->szOsFile);
    ours.mxPathname = checksums->mxPathname;
    ours.zName = kName;
    ours.xOpen = xOpen;
    ours.xDelete = xDelete;
    ours.xAccess = xAccess;
    ours.xFullPathname = xFullPathname;
    ours.xDlOpen = xDlOpen;
    ours.xDlError = xDlError;
    ours.xDlSym = xDlSym;
    ours.xDlClose = xDlClose;
    ours.xRandomness = xRandomness;
    ours.xSleep = xSleep;
    ours.xCurrentTime = xCurrentTime;
    ours.xGetLastError = xGetLastError;
    ours.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 0 registers it without making it the default, so a connection has to ask for it by name.
    return sqlite3_vfs_register(&ours, 0) == SQLITE_OK;
}

}  // namespace

// The static is initialised once, even when several threads call at the same time. A failure is
// remembered too: later calls return null without another try.
const char* checksummedVfs() {
    static const bool registered = registerOurs();
    return registered ? kName : nullptr;
}

}  // namespace fh
