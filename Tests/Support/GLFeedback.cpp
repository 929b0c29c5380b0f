/*
 * Creates an off-screen context with a 24-bit depth buffer and makes it current. It sets up an
 * orthographic projection of the cube [-4, 4]^3 over a square viewport. Record wraps the draw
 * callback in feedback mode, then walks the returned tokens and turns each window-space vertex
 * back into coordinates of that cube. These equal model coordinates as long as the draw leaves the
 * model-view at identity.
 */
#include "Support/GLFeedback.h"

#include <gtest/gtest.h>

namespace Zephal::TestSupport {
namespace {

constexpr float kHalfCube = 4.0f;
// x, y and z followed by r, g, b and a.
constexpr int kFloatsPerVertex = 7;  // GL_3D_COLOR in RGBA mode

}  // namespace

// The feedback buffer holds 2^23 floats.
CGLTestContext::CGLTestContext(int size) : m_Size(size), m_Buffer(std::size_t(1) << 23)
{
    Drawing::CGLPixelFormat format;
    format.depthBits = 24;
    m_Context.reset(Drawing::CGLContext::Create(format));
    if (m_Context == nullptr) {
        ADD_FAILURE() << "no off-screen OpenGL context";
        // Without a context, no GL state is set.
        return;
    }
    m_Context->SetDrawableSize(size, size);
    if (!m_Context->MakeCurrent())
        ADD_FAILURE() << "the off-screen OpenGL context cannot be made current";
    ResetState();
}

CGLTestContext::~CGLTestContext()
{
    Drawing::CGLContext::ClearCurrent();
}

void CGLTestContext::ResetState()
{
    glViewport(0, 0, m_Size, m_Size);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kHalfCube, kHalfCube, -kHalfCube, kHalfCube, -kHalfCube, kHalfCube);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
}

std::vector<CFeedbackPrimitive> CGLTestContext::Record(const std::function<void()>& draw)
{
    // The buffer has to be named before feedback mode is entered, because GL does not accept a
    // change to it while feedback is on.
    glFeedbackBuffer(GLsizei(m_Buffer.size()), GL_3D_COLOR, m_Buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Going back to render mode returns how many values were written, or a negative count when
    // they overflowed the buffer.
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<CFeedbackPrimitive> primitives;
    if (used < 0) {
        ADD_FAILURE() << "feedback buffer overflow";
        return primitives;
    }
    // With the default size of 800, the scale is 0.01, so window x 400 maps back to 0 and 800 maps
    // back to 4.
    const float scale = 2.0f * kHalfCube / float(m_Size);
    // The projection's near plane lies at z 4, so window depth 0 gives 4, 1 gives -4 and 0.5 gives
    // 0.
    auto vertexAt = [&](GLint at) {
        const GLfloat* f = &m_Buffer[std::size_t(at)];
        return CFeedbackVertex{f[0] * scale - kHalfCube,
                               f[1] * scale - kHalfCube,
                               -kHalfCube * (2.0f * f[2] - 1.0f),
                               f[3],
                               f[4],
                               f[5],
                               f[6]};
    };
    for (GLint at = 0; at < used;) {
        const auto token = GLenum(m_Buffer[std::size_t(at++)]);
        int count = 0;
        GLenum kind = token;
        if (token == GL_POINT_TOKEN) {
            count = 1;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            // A reset line is reported as a plain line, so Count sees both kinds under one token.
            count = 2;
            kind = GL_LINE_TOKEN;
        } else if (token == GL_POLYGON_TOKEN) {
            // A polygon token is followed by its vertex count.
            count = int(m_Buffer[std::size_t(at++)]);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            // A pass-through token carries one value and no vertex.
            ++at;
            continue;
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token;
            // Parsing stops here, and the primitives read so far are returned.
            break;
        }
        CFeedbackPrimitive primitive{kind, {}};
        for (int i = 0; i < count; ++i, at += kFloatsPerVertex)
            primitive.vertices.push_back(vertexAt(at));
        primitives.push_back(std::move(primitive));
    }
    return primitives;
}

int CGLTestContext::Count(const std::vector<CFeedbackPrimitive>& primitives, GLenum kind)
{
    int count = 0;
    for (const auto& primitive : primitives)
        count += primitive.kind == kind ? 1 : 0;
    return count;
}

std::pair<GLint, GLint> CGLTestContext::GetPolygonMode()
{
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    return {modes[0], modes[1]};
}

}  // namespace Zephal::TestSupport
