// Linked shader programs kept as the GL driver's own binaries in a file, so a
// start after the first links every program from its binary. On Mesa the
// first source compile of a process sets up the GLSL compiler's built-in
// functions: about 17M instructions and 10 MB of heap that a start from
// binaries never pays, even with Mesa's own shader cache warm.
//
// The file is a cache: a missing or damaged file, binaries of another driver
// (kept for it), a binary the driver refuses, or a driver with no binary
// formats (WebGL) all mean compiling from source, and the file is written anew. It is replaced whole (written aside,
// then renamed), so games started side by side never read half a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windowed/Gl.h"

namespace fh::gl {

class ProgramCache {
public:
    // $XDG_CACHE_HOME/fernhollow/gl-programs, or ~/.cache/fernhollow/gl-programs.
    static std::string defaultPath();

    // Reads `path` for the current context; false when the driver offers no
    // binary format (the cache then stays out of the way).
    bool open(const std::string& path);
    // The program of these shader bodies from its binary; 0 when there is
    // none or the driver refuses it.
    GLuint load(const char* vertexBody, const char* fragmentBody, bool es);
    // Before a program made from source is linked: asks for its binary to be kept.
    void beforeLink(GLuint program) const;
    // Keeps the binary of `program`, linked from these bodies.
    void store(const char* vertexBody, const char* fragmentBody, bool es, GLuint program);
    // Writes the file when a binary was stored since it was read; false when
    // it cannot be written.
    bool save();

    int loaded() const { return loaded_; }  // programs made from binaries so far
    int stored() const { return stored_; }  // programs compiled and kept so far

private:
    struct Entry {
        bool es = false;
        std::string driver, vertex, fragment;
        uint32_t format = 0;
        std::vector<uint8_t> binary;
        bool matches(const std::string& driverName, const char* vertexBody, const char* fragmentBody,
                     bool forEs) const;
    };

    std::string path_, driver_;
    std::vector<Entry> entries_;
    bool usable_ = false, dirty_ = false;
    int loaded_ = 0, stored_ = 0;
};

// The cache gl::program() reads and fills (none by default). The caller keeps
// it alive while it is set.
void setProgramCache(ProgramCache* cache);
ProgramCache* programCache();

}  // namespace fh::gl
