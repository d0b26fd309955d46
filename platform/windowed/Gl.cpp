/*
 * Holds the pointers behind the gl:: calls, fills them from the current context, and builds shader
 * programs through them. load() has to succeed before program() is called, since compiling and
 * linking go through these pointers. program() asks the program cache first, when there is one,
 * and compiles, links and stores only if the cache has nothing to give.
 */
#include "platform/windowed/Gl.h"

#include <SDL2/SDL.h>

#include "platform/Log.h"
#include "platform/windowed/ProgramCache.h"

namespace fh::gl {

#define FH_GL_DEFINE(UPPER, Name) PFNGL##UPPER##PROC Name = nullptr;
FH_GL_FUNCTIONS(FH_GL_DEFINE)
FH_GL_OPTIONAL_FUNCTIONS(FH_GL_DEFINE)
#undef FH_GL_DEFINE

bool load(std::string& missing) {
// Returns at the first call that is absent, so the pointers after it, and the optional ones, are
// left as they were.
#define FH_GL_LOAD(UPPER, Name)                                                          \
    Name = reinterpret_cast<PFNGL##UPPER##PROC>(SDL_GL_GetProcAddress("gl" #Name));      \
    if (!Name) {                                                                         \
        missing = "gl" #Name;                                                            \
        return false;                                                                    \
    }
    FH_GL_FUNCTIONS(FH_GL_LOAD)
#undef FH_GL_LOAD
#define FH_GL_LOAD_OPTIONAL(UPPER, Name) Name = reinterpret_cast<PFNGL##UPPER##PROC>(SDL_GL_GetProcAddress("gl" #Name));
    FH_GL_OPTIONAL_FUNCTIONS(FH_GL_LOAD_OPTIONAL)
#undef FH_GL_LOAD_OPTIONAL
    return true;
}

bool hasOptional() {
// Expands to true && GenQueries && DeleteQueries and so on: a single null pointer makes the whole
// false.
#define FH_GL_PRESENT(UPPER, Name) &&Name
    return true FH_GL_OPTIONAL_FUNCTIONS(FH_GL_PRESENT);
#undef FH_GL_PRESENT
}

namespace {

GLuint compile(GLenum kind, const char* body, bool es) {
    const char* header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // GLSL wants the version line ahead of everything else, so the header goes in as the first of
    // two strings. The null lengths below mean both are zero-terminated.
    const char* sources[2] = {header, body};
    GLuint s = CreateShader(kind);
    ShaderSource(s, 2, sources, nullptr);
    CompileShader(s);
    GLint ok = 0;
    GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        GetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("shader: ") + log);
        DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint program(const char* vertexBody, const char* fragmentBody, bool es) {
    ProgramCache* cache = programCache();
    if (cache)
        if (GLuint p = cache->load(vertexBody, fragmentBody, es)) return p;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexBody, es);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentBody, es);
    // Checked only after both have compiled, so one run logs the errors of both shaders. The one
    // that did compile is freed here.
    if (!vs || !fs) {
        if (vs) DeleteShader(vs);
        if (fs) DeleteShader(fs);
        return 0;
    }
    GLuint p = CreateProgram();
    AttachShader(p, vs);
    AttachShader(p, fs);
    if (cache) cache->beforeLink(p);
    LinkProgram(p);
    // Deleting only marks an attached shader; GL keeps it until the program itself goes.
    DeleteShader(vs);
    DeleteShader(fs);
    GLint ok = 0;
    GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        GetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::error(std::string("shader program: ") + log);
        DeleteProgram(p);
        return 0;
    }
    // Reached only after a good link, so a failed program is not stored.
    if (cache) cache->store(vertexBody, fragmentBody, es, p);
    return p;
}

}  // namespace fh::gl
