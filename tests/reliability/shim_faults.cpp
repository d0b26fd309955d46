// A storage fault shim, loaded with LD_PRELOAD into a game process: the calls
// that open, write, sync and truncate files whose path contains
// FH_FAULT_MATCH are counted, and from call FH_FAULT_AFTER + 1 on they fail
// with FH_FAULT_ERRNO ("ENOSPC" or "EIO"), or the process is killed there
// ("KILL"). With FH_FAULT_FOR=M only M calls fail (the disk recovers).
// FH_FAULT_COUNT names a file that receives the number of counted calls when
// the process ends normally.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Stands in front of the C library's file calls and decides for each whether to pass it on or fail
// it. Opening a matching path marks the descriptor in gTracked; the write, sync and truncate
// wrappers then ask fault() only for marked descriptors, and close takes the mark away. All of
// them share the one counter gCalls, so the call number that triggers a fault runs across every
// kind of call and every matching file in the process.
constexpr int kMaxFd = 4096;
// Indexed by descriptor and all false at the start. Descriptors of kMaxFd or more are never
// marked, so their writes and syncs pass uncounted. The flags are atomic because threads may open
// and close files at the same time.
std::atomic<bool> gTracked[kMaxFd];
std::atomic<long> gCalls{0};

struct Config {
    const char* match = nullptr;
    long after = -1;  // -1: never fail
    long count = -1;  // -1: fail for good
    int error = EIO;
    bool kill = false;
};

const Config& config() {
    // The environment is read once, at the first call that needs it; later changes to it have no
    // effect.
    static const Config c = [] {
        Config c;
        c.match = std::getenv("FH_FAULT_MATCH");
        if (const char* a = std::getenv("FH_FAULT_AFTER")) c.after = std::atol(a);
        if (const char* f = std::getenv("FH_FAULT_FOR")) c.count = std::atol(f);
        // Any other text, "EIO" included, leaves the default error EIO.
        if (const char* e = std::getenv("FH_FAULT_ERRNO")) {
            if (strcmp(e, "ENOSPC") == 0) c.error = ENOSPC;
            if (strcmp(e, "KILL") == 0) c.kill = true;
        }
        return c;
    }();
    return c;
}

template <class F>
F real(const char* name) {
    // RTLD_NEXT finds the definition after this library in the search order. Calling open or write
    // by name here would come back to the wrappers below.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool matches(const char* path) { return config().match && path && strstr(path, config().match) != nullptr; }
bool tracked(int fd) { return fd >= 0 && fd < kMaxFd && gTracked[fd].load(); }

// Counts one call; true when it must fail (errno is set).
bool fault() {
    const Config& c = config();
    // Takes the number in one atomic step, so two threads never get the same one.
    const long n = ++gCalls;
    if (c.after < 0 || n <= c.after) return false;
    // With FH_FAULT_AFTER=5 and FH_FAULT_FOR=2, calls 6 and 7 fail and call 8 goes through again.
    if (c.count >= 0 && n > c.after + c.count) return false;
    // Dies before the real call is made, so that write or sync never happens. SIGKILL cannot be
    // caught, so reportCount() does not run either.
    if (c.kill) raise(SIGKILL);
    errno = c.error;
    return true;
}

int track(int fd) {
    // A failed open gives -1, which marks nothing and is handed back unchanged.
    if (fd >= 0 && fd < kMaxFd) gTracked[fd] = true;
    return fd;
}

// A descriptor closed behind our back (fclose) may come back for another file.
int untrack(int fd) {
    if (fd >= 0 && fd < kMaxFd) gTracked[fd] = false;
    return fd;
}

// Runs when the process exits normally or the library is unloaded. It uses the real open and
// write, so the report is neither counted nor made to fail, even if its own path matches.
__attribute__((destructor)) void reportCount() {
    const char* out = std::getenv("FH_FAULT_COUNT");
    if (!out) return;
    static auto realOpen = real<int (*)(const char*, int, ...)>("open");
    static auto realWrite = real<ssize_t (*)(int, const void*, size_t)>("write");
    int fd = realOpen(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char text[32];
    int n = snprintf(text, sizeof text, "%ld\n", gCalls.load());
    if (n > 0) realWrite(fd, text, size_t(n));
    close(fd);
}

// Callers pass a mode only with O_CREAT or O_TMPFILE, and reading an argument that was not passed
// is undefined. O_TMPFILE shares a bit with O_DIRECTORY, so all its bits are compared; otherwise
// opening a plain directory would look like a request with a mode.
mode_t modeOf(int flags, va_list& args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

// Each name looks up its own next definition, once. fault() comes before the real open, so a
// failed call neither creates nor truncates the file.
#define FH_OPEN(NAME)                                                     \
    int NAME(const char* path, int flags, ...) {                          \
        static auto next = real<int (*)(const char*, int, ...)>(#NAME);   \
        va_list args;                                                     \
        va_start(args, flags);                                            \
        const mode_t mode = modeOf(flags, args);                          \
        va_end(args);                                                     \
        if (!matches(path)) return untrack(next(path, flags, mode));      \
        if (fault()) return -1;                                           \
        return track(next(path, flags, mode));                            \
    }
// Both names are needed, since programs built for large files may call the 64-bit one.
FH_OPEN(open)
FH_OPEN(open64)
#undef FH_OPEN

#define FH_OPENAT(NAME)                                                        \
    int NAME(int dir, const char* path, int flags, ...) {                      \
        static auto next = real<int (*)(int, const char*, int, ...)>(#NAME);   \
        va_list args;                                                          \
        va_start(args, flags);                                                 \
        const mode_t mode = modeOf(flags, args);                               \
        va_end(args);                                                          \
        if (!matches(path)) return untrack(next(dir, path, flags, mode));      \
        if (fault()) return -1;                                                \
        return track(next(dir, path, flags, mode));                            \
    }
FH_OPENAT(openat)
FH_OPENAT(openat64)
#undef FH_OPENAT

ssize_t write(int fd, const void* buf, size_t n) {
    static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    // tracked() is asked first, so writes to other files and to standard output do not advance the
    // counter.
    if (tracked(fd) && fault()) return -1;
    return next(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (tracked(fd) && fault()) return -1;
    return next(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    static auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (tracked(fd) && fault()) return -1;
    return next(fd, buf, n, at);
}

int fsync(int fd) {
    static auto next = real<int (*)(int)>("fsync");
    // On a fault the real sync is not attempted, and the caller sees -1 with errno set.
    if (tracked(fd) && fault()) return -1;
    return next(fd);
}

int fdatasync(int fd) {
    static auto next = real<int (*)(int)>("fdatasync");
    if (tracked(fd) && fault()) return -1;
    return next(fd);
}

int ftruncate(int fd, off_t length) {
    static auto next = real<int (*)(int, off_t)>("ftruncate");
    // A failed truncate leaves the file at its old length.
    if (tracked(fd) && fault()) return -1;
    return next(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    static auto next = real<int (*)(int, off64_t)>("ftruncate64");
    if (tracked(fd) && fault()) return -1;
    return next(fd, length);
}

int close(int fd) {
    static auto next = real<int (*)(int)>("close");
    // Cleared before the real close: once the number is free, another thread may get it for a
    // matching file, and clearing it afterwards would wipe that new mark. Closing is not counted
    // and never made to fail.
    if (fd >= 0 && fd < kMaxFd) gTracked[fd] = false;
    return next(fd);
}

}  // extern "C"
