#pragma once

// An off-screen OpenGL context for tests, made current over a square viewport whose projection
// shows the cube [-4, 4]^3, and the primitives drawn inside it read back through the feedback
// render mode, converted back to model coordinates.
#include "Drawing/GLContext.h"

#include <GL/gl.h>

#include <functional>
#include <memory>
#include <vector>

namespace Zephal::TestSupport {

struct CFeedbackVertex
{
    float x, y, z;
    float r, g, b, a;
};

struct CFeedbackPrimitive
{
    // GL_POINT_TOKEN, GL_LINE_TOKEN (a reset line too) or GL_POLYGON_TOKEN.
    GLenum kind;
    std::vector<CFeedbackVertex> vertices;
};

class CGLTestContext
{
public:
    // Current from construction to destruction.
    explicit CGLTestContext(int size = 800);
    ~CGLTestContext();

    Drawing::CGLContext& GetContext() { return *m_Context; }
    // Resets the projection and the model-view to the test space and the polygon mode to filled.
    void ResetState();
    // The primitives draw() makes, in order; empty (with a test failure) when they overflow the
    // buffer.
    std::vector<CFeedbackPrimitive> Record(const std::function<void()>& draw);
    // Primitives of one kind.
    static int Count(const std::vector<CFeedbackPrimitive>& primitives, GLenum kind);
    // The front and back polygon modes.
    static std::pair<GLint, GLint> GetPolygonMode();

private:
    int m_Size;
    std::unique_ptr<Drawing::CGLContext> m_Context;
    std::vector<GLfloat> m_Buffer;
};

}  // namespace Zephal::TestSupport
