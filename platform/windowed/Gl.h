// The GL calls the windowed backend uses, declared from the OpenGL ES 3.0
// header (so nothing outside ES 3.0 can slip in) and loaded through SDL from
// a desktop 3.3 core or an ES 3.0 context. Call them as gl::Clear(...).
#pragma once

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

#define FH_GL_FUNCTIONS(X)                                                                          \
    X(BINDFRAMEBUFFER, BindFramebuffer) X(BINDRENDERBUFFER, BindRenderbuffer)                       \
    X(BLITFRAMEBUFFER, BlitFramebuffer) X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus)           \
    X(DELETEFRAMEBUFFERS, DeleteFramebuffers) X(DELETERENDERBUFFERS, DeleteRenderbuffers)           \
    X(DRAWBUFFERS, DrawBuffers) X(FRAMEBUFFERRENDERBUFFER, FramebufferRenderbuffer)                 \
    X(FRAMEBUFFERTEXTURE2D, FramebufferTexture2D) X(GENFRAMEBUFFERS, GenFramebuffers)               \
    X(GENRENDERBUFFERS, GenRenderbuffers) X(GETINTEGERV, GetIntegerv) X(POLYGONOFFSET, PolygonOffset) \
    X(READBUFFER, ReadBuffer) X(RENDERBUFFERSTORAGEMULTISAMPLE, RenderbufferStorageMultisample)     \
    X(GETERROR, GetError) X(GETFRAMEBUFFERATTACHMENTPARAMETERIV, GetFramebufferAttachmentParameteriv) \
    X(UNIFORM4F, Uniform4f)                                                                         \
    X(ACTIVETEXTURE, ActiveTexture) X(ATTACHSHADER, AttachShader) X(BINDBUFFER, BindBuffer)         \
    X(BINDTEXTURE, BindTexture) X(BINDVERTEXARRAY, BindVertexArray)                                 \
    X(BLENDFUNCSEPARATE, BlendFuncSeparate) X(BUFFERDATA, BufferData)                               \
    X(BUFFERSUBDATA, BufferSubData) X(CLEAR, Clear) X(CLEARCOLOR, ClearColor)                       \
    X(COMPILESHADER, CompileShader) X(CREATEPROGRAM, CreateProgram) X(CREATESHADER, CreateShader)   \
    X(CULLFACE, CullFace) X(DELETEBUFFERS, DeleteBuffers) X(DELETEPROGRAM, DeleteProgram)           \
    X(DELETESHADER, DeleteShader) X(DELETETEXTURES, DeleteTextures)                                 \
    X(DELETEVERTEXARRAYS, DeleteVertexArrays) X(DEPTHFUNC, DepthFunc) X(DEPTHMASK, DepthMask)       \
    X(DISABLE, Disable) X(DRAWARRAYS, DrawArrays) X(DRAWARRAYSINSTANCED, DrawArraysInstanced)       \
    X(DRAWELEMENTS, DrawElements) X(ENABLE, Enable)                                                 \
    X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray) X(FINISH, Finish) X(FLUSH, Flush)           \
    X(FRONTFACE, FrontFace) X(GENBUFFERS, GenBuffers) X(GENTEXTURES, GenTextures)                   \
    X(GENVERTEXARRAYS, GenVertexArrays) X(GETPROGRAMINFOLOG, GetProgramInfoLog)                     \
    X(GETPROGRAMIV, GetProgramiv) X(GETSHADERINFOLOG, GetShaderInfoLog) X(GETSHADERIV, GetShaderiv) \
    X(GETSTRING, GetString) X(GETUNIFORMLOCATION, GetUniformLocation) X(LINKPROGRAM, LinkProgram)   \
    X(PIXELSTOREI, PixelStorei) X(READPIXELS, ReadPixels) X(SCISSOR, Scissor) X(SHADERSOURCE, ShaderSource)             \
    X(TEXIMAGE2D, TexImage2D) X(TEXPARAMETERI, TexParameteri) X(TEXSUBIMAGE2D, TexSubImage2D)       \
    X(UNIFORM1F, Uniform1f) X(UNIFORM1I, Uniform1i) X(UNIFORM2F, Uniform2f) X(UNIFORM3F, Uniform3f) \
    X(UNIFORMMATRIX4FV, UniformMatrix4fv) X(USEPROGRAM, UseProgram)                                 \
    X(VERTEXATTRIBDIVISOR, VertexAttribDivisor) X(VERTEXATTRIBPOINTER, VertexAttribPointer)         \
    X(VIEWPORT, Viewport)

// Calls the game draws without; measuring uses them where the GL has them.
#define FH_GL_OPTIONAL_FUNCTIONS(X)                                                                 \
    X(GENQUERIES, GenQueries) X(DELETEQUERIES, DeleteQueries) X(BEGINQUERY, BeginQuery)             \
    X(ENDQUERY, EndQuery) X(GETQUERYOBJECTUIV, GetQueryObjectuiv)

namespace fh::gl {

#define FH_GL_DECLARE(UPPER, Name) extern PFNGL##UPPER##PROC Name;
FH_GL_FUNCTIONS(FH_GL_DECLARE)
FH_GL_OPTIONAL_FUNCTIONS(FH_GL_DECLARE)
#undef FH_GL_DECLARE

// Loads every call from the current context; false (with the missing name in
// `missing`) when one is absent. The optional ones are loaded where present
// (nullptr where not).
bool load(std::string& missing);
// Whether the context has every optional call.
bool hasOptional();

// Compiles and links a program from shader bodies written for both GLSL 3.30
// and GLSL ES 3.00 (the version line and precision are prepended); 0 on
// failure, logged at error level.
GLuint program(const char* vertexBody, const char* fragmentBody, bool es);

}  // namespace fh::gl
