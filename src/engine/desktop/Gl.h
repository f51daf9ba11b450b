/*
 * Keeps the GL entry points as members of one struct, generated from a single list macro. The list
 * is expanded twice: here to declare a null pointer for each call, and in Load to look each one up
 * by its symbol. A call added to the list is therefore declared and loaded together, and the two
 * cannot drift apart. The pointers can be called once Load has returned true, which needs a
 * current GL context.
 */
#pragma once
// The GL ES 2 calls the renderer uses, loaded through the window's context at run time, so the
// program links no GL library and stays inside the ES 2 subset.
#define GL_GLES_PROTOTYPES 0
#include <GLES2/gl2.h>

namespace engine::desktop {

// Each entry gives the pointer type, the member's name and the GL symbol, and X is whatever
// three-argument macro the user passes. For example the entry for Clear becomes the member
// "PFNGLCLEARPROC Clear = nullptr;" below, and in Load a lookup of "glClear" cast to that type.
// The cast hides a type that does not fit its symbol, so the pair has to be checked by eye. Load
// fails on any absent entry, so an optional extension listed here would stop the renderer from
// starting where it is not offered. Each line but the last needs its trailing backslash.
#define MARAUDERS_GL_FUNCTIONS(X)                                                                      \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)                                                         \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                                                   \
    X(PFNGLCLEARPROC, Clear, glClear)                                                                  \
    X(PFNGLENABLEPROC, Enable, glEnable)                                                               \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                                            \
    X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                                                      \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                                      \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                                      \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                             \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                             \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                                          \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                                \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                                 \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                             \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                                          \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                             \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)                           \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                                \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                             \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                              \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                                          \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                                   \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                                 \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, glUniformMatrix3fv)                                 \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                                                   \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv, glUniform3fv)                                                   \
    X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                                                      \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                                      \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                                      \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                                   \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                                          \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                                   \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray)            \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, glDisableVertexAttribArray)         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)                        \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                                                   \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                                                \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                                       \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                                                \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                                                   \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                                          \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                                          \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                                                   \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                                                \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                                                      \
    X(PFNGLGETERRORPROC, GetError, glGetError)                                                         \
    X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                                                \
    X(PFNGLSTENCILFUNCPROC, StencilFunc, glStencilFunc)                                                \
    X(PFNGLSTENCILOPPROC, StencilOp, glStencilOp)                                                      \
    X(PFNGLCLEARSTENCILPROC, ClearStencil, glClearStencil)                                             \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                                         \
    X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)

// Calls go through an instance, as in _gl.Clear(...), so no global GL symbol is referenced. After
// a failed Load the entries before the named one are set and the later ones are not, so the table
// must not be used; Renderer::Init gives up in that case. On some platforms the addresses belong
// to the context they were fetched through, so a new context needs another Load.
struct Gl {
// The symbol is unused in this expansion, but the parameter has to be there because both
// expansions share the list's three-argument form.
#define MARAUDERS_GL_MEMBER(type, name, symbol) type name = nullptr;
    MARAUDERS_GL_FUNCTIONS(MARAUDERS_GL_MEMBER)
#undef MARAUDERS_GL_MEMBER

    // Loads every call through the current context; false names the first one missing.
    bool Load(const char*& missing);
};

}  // namespace engine::desktop
