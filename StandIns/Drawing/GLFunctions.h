#pragma once

#include <GL/gl.h>

// The OpenGL calls that drawing into a CGLContext makes. The GL library is opened when the first
// context is made, not when the process starts: Mesa's off-screen library brings its shader compiler
// with it (tens of megabytes of pages), which a process that shows no 3-D view never maps. The calls
// therefore go through this table, which the library fills once it is open.
namespace Zephal::Drawing {

#define ZEPHAL_GL_FUNCTIONS(X)                                                                                         \
    X(Begin)                                                                                                           \
    X(BlendFunc)                                                                                                       \
    X(Clear)                                                                                                           \
    X(ClearColor)                                                                                                      \
    X(ClearDepth)                                                                                                      \
    X(Color3f)                                                                                                         \
    X(Color3fv)                                                                                                        \
    X(Color4f)                                                                                                         \
    X(DepthFunc)                                                                                                       \
    X(Enable)                                                                                                          \
    X(End)                                                                                                             \
    X(Finish)                                                                                                          \
    X(GetDoublev)                                                                                                      \
    X(GetFloatv)                                                                                                       \
    X(GetIntegerv)                                                                                                     \
    X(GetString)                                                                                                       \
    X(Hint)                                                                                                            \
    X(LoadIdentity)                                                                                                    \
    X(MatrixMode)                                                                                                      \
    X(MultMatrixd)                                                                                                     \
    X(MultMatrixf)                                                                                                     \
    X(PolygonMode)                                                                                                     \
    X(PopMatrix)                                                                                                       \
    X(PushMatrix)                                                                                                      \
    X(Rotatef)                                                                                                         \
    X(Scalef)                                                                                                          \
    X(ShadeModel)                                                                                                      \
    X(Translatef)                                                                                                      \
    X(Vertex3f)                                                                                                        \
    X(Vertex3fv)                                                                                                       \
    X(Viewport)

// glName's entry is Name, of glName's type.
struct CGLFunctions
{
#define ZEPHAL_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    ZEPHAL_GL_FUNCTIONS(ZEPHAL_GL_MEMBER)
#undef ZEPHAL_GL_MEMBER
};

// The library's calls once a context has been made (CGLContext::Create opens the library); until
// then, and where the library cannot be opened, calls that do nothing and answer 0, as the library
// does without a current context. Any thread.
const CGLFunctions& GL();

}  // namespace Zephal::Drawing
