/*
 * Keeps linked GL programs as driver binaries, in memory while running and in one file between
 * runs. open must come first, with the GL context current: it finds the GL calls, reads the file
 * and sets usable_, without which the other steps do nothing. load then tries the stored binaries;
 * after a 0 the caller builds from source, calling beforeLink before the link and store after it.
 * save writes all entries back, those of other drivers included, and needs no GL.
 */
#include "platform/windowed/ProgramCache.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fh::gl {

namespace {

// Optional calls: a context without them keeps compiling from source.
PFNGLGETPROGRAMBINARYPROC getProgramBinary = nullptr;
// These pointers are shared by all ProgramCache objects and looked up again by each open, so the
// latest open decides them for every cache.
PFNGLPROGRAMBINARYPROC programBinary = nullptr;
PFNGLPROGRAMPARAMETERIPROC programParameteri = nullptr;

// Not owned; null means that no cache is in use.
ProgramCache* current = nullptr;

// Compared whole when a file is read, so changing this text makes every older file be ignored. Do
// that whenever the layout of an entry changes.
constexpr char kMagic[] = "fernhollow gl programs 2\n";
constexpr size_t kMaxFile = size_t(64) << 20;  // a bigger file is not ours
constexpr size_t kMaxEntries = 64;             // the newest are kept

// A little-endian u32 at `at`, advancing it; false past the end.
bool readU32(const std::string& data, size_t& at, uint32_t& v) {
    // Subtracting cannot wrap because `at` never passes the end: it starts after a matched header
    // and moves only after this check. A failed read leaves it where it was.
    if (data.size() - at < 4) return false;
    v = 0;
    // The cast to uint8_t prevents sign extension of bytes from 0x80 up. Bytes 01 02 00 00 give 1
    // + 2 * 256 = 513.
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(data[at + i])) << (8 * i);
    at += 4;
    return true;
}

bool readBytes(const std::string& data, size_t& at, uint32_t n, std::string& out) {
    // The length comes from the file, so it is checked against what is left before anything is
    // allocated.
    if (data.size() - at < n) return false;
    out.assign(data, at, n);
    at += n;
    return true;
}

void writeU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// The driver a binary belongs to: another renderer or version cannot read it.
std::string driverName() {
    auto text = [](GLenum name) {
        const GLubyte* s = GetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    // The version is part of the name, so entries made before a driver update no longer match. A
    // null string from GL counts as empty text.
    return text(GL_VENDOR) + "\n" + text(GL_RENDERER) + "\n" + text(GL_VERSION);
}

}  // namespace

void setProgramCache(ProgramCache* cache) { current = cache; }
ProgramCache* programCache() { return current; }

std::string ProgramCache::defaultPath() {
    namespace fs = std::filesystem;
    fs::path base;
    // An empty or relative XDG_CACHE_HOME is passed over in favour of HOME. With neither usable
    // the path is empty, which open refuses.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".cache";
    else
        return {};
    return (base / "fernhollow" / "gl-programs").string();
}

bool ProgramCache::open(const std::string& path) {
    // Opening again drops the entries in memory, including stored ones not yet saved; the loaded
    // and stored counts carry on.
    path_ = path;
    entries_.clear();
    dirty_ = false;
    usable_ = false;
    getProgramBinary = reinterpret_cast<PFNGLGETPROGRAMBINARYPROC>(SDL_GL_GetProcAddress("glGetProgramBinary"));
    programBinary = reinterpret_cast<PFNGLPROGRAMBINARYPROC>(SDL_GL_GetProcAddress("glProgramBinary"));
    programParameteri = reinterpret_cast<PFNGLPROGRAMPARAMETERIPROC>(SDL_GL_GetProcAddress("glProgramParameteri"));
    auto getIntegerv = reinterpret_cast<PFNGLGETINTEGERVPROC>(SDL_GL_GetProcAddress("glGetIntegerv"));
    if (path.empty() || !getProgramBinary || !programBinary || !programParameteri || !getIntegerv) return false;
    // Starts at zero so that a failed query reads as no formats.
    GLint formats = 0;
    getIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return false;
    // From here on the result is true whatever the file holds: a missing or unreadable one just
    // means starting with no entries.
    usable_ = true;
    driver_ = driverName();

    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, caught before the cast to size_t could turn it into a huge number.
    if (size <= 0 || size_t(size) > kMaxFile) return true;
    in.seekg(0);
    std::string data(size_t(size), '\0');
    if (!in.read(data.data(), size)) return true;
    // The header, then entries up to the first that does not read whole.
    // Entries of other drivers are kept for them (a second GPU, a tool that
    // brings its own), though never given to this one.
    size_t at = sizeof kMagic - 1;
    if (data.compare(0, at, kMagic) != 0) return true;
    while (at < data.size()) {
        uint32_t es, driverLength, vsLength, fsLength, format, binLength;
        std::string binary;
        Entry e;
        // Six numbers, then the four byte runs they measure, in the order save writes them.
        // Lengths of 20, 100, 80 and 5000 make an entry of 24 + 5200 = 5224 bytes. An es value
        // above 1 is taken as damage and ends the reading.
        if (!readU32(data, at, es) || !readU32(data, at, driverLength) || !readU32(data, at, vsLength) ||
            !readU32(data, at, fsLength) || !readU32(data, at, format) || !readU32(data, at, binLength) || es > 1 ||
            !readBytes(data, at, driverLength, e.driver) || !readBytes(data, at, vsLength, e.vertex) ||
            !readBytes(data, at, fsLength, e.fragment) || !readBytes(data, at, binLength, binary))
            break;
        e.es = es == 1;
        e.format = format;
        e.binary.assign(binary.begin(), binary.end());
        entries_.push_back(std::move(e));
    }
    // Entries stand oldest first, so the front is cut: of 70, the first 6 go.
    if (entries_.size() > kMaxEntries) entries_.erase(entries_.begin(), entries_.end() - kMaxEntries);
    return true;
}

bool ProgramCache::Entry::matches(const std::string& driverName, const char* vertexBody, const char* fragmentBody,
                                  bool forEs) const {
    // Compares the full shader texts rather than a hash, so an edited shader cannot pick up an old
    // binary.
    return es == forEs && driver == driverName && vertex == vertexBody && fragment == fragmentBody;
}

GLuint ProgramCache::load(const char* vertexBody, const char* fragmentBody, bool es) {
    if (!usable_) return 0;
    // The newest first. The driver may still refuse a binary of its own name
    // (Mesa's also depend on the processor's features): the next one is tried.
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
        if (!e->matches(driver_, vertexBody, fragmentBody, es) || e->binary.empty()) continue;
        GLuint p = CreateProgram();
        programBinary(p, e->format, e->binary.data(), GLsizei(e->binary.size()));
        // Stays 0 unless the driver reports a successful link. The program returned belongs to the
        // caller; a refused one is deleted before the next entry is tried.
        GLint ok = 0;
        GetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok) {
            ++loaded_;
            return p;
        }
        DeleteProgram(p);
    }
    return 0;
}

void ProgramCache::beforeLink(GLuint program) const {
    // The hint takes effect at the next link, so setting it afterwards would not help store.
    if (usable_) programParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramCache::store(const char* vertexBody, const char* fragmentBody, bool es, GLuint program) {
    if (!usable_ || !program) return;
    GLint length = 0;
    GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<uint8_t> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    getProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    // The driver may write fewer bytes than it announced; only the written ones are kept.
    binary.resize(size_t(written));
    // Beside any binary of these bodies the driver refused: that one may be
    // another configuration's (the oldest go once the file is full).
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
    // Values follow the order of Entry's fields. Three of them in a row are strings, so reordering
    // those fields would still compile but mix up the texts.
    entries_.push_back({es, driver_, vertexBody, fragmentBody, format, std::move(binary)});
    dirty_ = true;
    ++stored_;
}

bool ProgramCache::save() {
    // Nothing to write counts as success. dirty_ is cleared only after the rename, so a failed
    // save can be tried again.
    if (!usable_ || !dirty_) return true;
    namespace fs = std::filesystem;
    std::string out(kMagic, sizeof kMagic - 1);
    for (const Entry& e : entries_) {
        if (e.binary.empty()) continue;
        writeU32(out, e.es ? 1 : 0);
        writeU32(out, uint32_t(e.driver.size()));
        writeU32(out, uint32_t(e.vertex.size()));
        writeU32(out, uint32_t(e.fragment.size()));
        writeU32(out, e.format);
        writeU32(out, uint32_t(e.binary.size()));
        out += e.driver;
        out += e.vertex;
        out += e.fragment;
        out.append(reinterpret_cast<const char*>(e.binary.data()), e.binary.size());
    }
    std::error_code ec;
    const fs::path target(path_);
    // An error here is not checked, as opening the file below then fails and gives false.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The process id keeps two games from writing the same temporary file, and staying in the
    // target's directory keeps the rename within one file system.
    const std::string aside = path_ + ".new" + std::to_string(::getpid());
    {
        std::ofstream f(aside, std::ios::binary | std::ios::trunc);
        // Flushing here brings out errors such as a full disk while they can still be reported.
        // The enclosing block closes the file before it is renamed.
        if (!f.write(out.data(), std::streamsize(out.size())) || !f.flush()) {
            f.close();
            fs::remove(aside, ec);
            return false;
        }
    }
    fs::rename(aside, target, ec);
    if (ec) {
        fs::remove(aside, ec);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace fh::gl
