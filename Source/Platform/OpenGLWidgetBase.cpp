/*
 * Owns the widget's OpenGL context and renders frames offscreen. The open event creates the
 * context, trying 4, then 2, then 0 samples, sizes it to the widget and runs SetupGL. Size changes
 * resize the drawable and set GL up again. Each view draw renders, flushes and copies the frame
 * into the view's cairo surface. Closing frees the context. The context is made current only
 * around each use.
 */
#include "Platform/OpenGLWidgetBase.h"

#include "Drawing/GLFunctions.h"

namespace Zephal::GUI::OpenGL {

using Drawing::GL;
namespace {

Drawing::CGLPixelFormat Format(int samples)
{
    Drawing::CGLPixelFormat format;
    format.accelerated = true;
    format.doubleBuffer = true;
    // Multisampled formats ask for sample buffers and no recovery. Every format is accelerated,
    // double buffered and has 32 depth bits.
    format.noRecovery = samples > 0;
    format.depthBits = 32;
    format.sampleBuffers = samples > 0 ? 1 : 0;
    format.samples = samples;
    return format;
}

Core::CCharString ReadString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(GL().GetString(name));
    // A null string from GL reads as empty.
    return Core::CCharString(text != nullptr ? text : "");
}

}  // namespace

COpenGLWidgetBase::~COpenGLWidgetBase() = default;

bool COpenGLWidgetBase::OpenContext()
{
    if (m_Context != nullptr)
        return true;
    // The first format that yields a context is kept.
    for (const int samples : {4, 2, 0}) {
        m_Context.reset(Drawing::CGLContext::Create(Format(samples)));
        if (m_Context != nullptr)
            break;
    }
    if (m_Context == nullptr)
        return false;
    m_Context->SetDrawableSize(GetWidth(), GetHeight());
    // A context that cannot be made current is dropped, so later calls see none and the next open
    // may try again.
    if (!m_Context->MakeCurrent()) {
        m_Context.reset();
        return false;
    }
    m_Vendor = ReadString(GL_VENDOR);
    m_Renderer = ReadString(GL_RENDERER);
    m_Version = ReadString(GL_VERSION);
    SetupGL();
    ClearCurrentOpenGLContext();
    return true;
}

void COpenGLWidgetBase::CloseContext()
{
    // Never left current (each use clears it), so freeing it makes no GL call.
    m_Context.reset();
}

void COpenGLWidgetBase::OnClose(INativeEvent& event)
{
    CWidget::OnClose(event);
    CloseContext();
}

bool COpenGLWidgetBase::SendOpenEvent(const IWindowCreateEvent& event)
{
    // The open event goes on even without a context; drawing and FollowSize then do nothing.
    OpenContext();
    return CWidget::SendOpenEvent(event);
}

void COpenGLWidgetBase::SetSize(const Core::C2DSize& size)
{
    CWidget::SetSize(size);
    FollowSize();
}

void COpenGLWidgetBase::NotifySizeAndPosition()
{
    CWidget::NotifySizeAndPosition();
    FollowSize();
}

void COpenGLWidgetBase::FollowSize()
{
    if (m_Context == nullptr)
        return;
    m_Context->SetDrawableSize(GetWidth(), GetHeight());
    if (!MakeOpenGLContextCurrent())
        return;
    SetupGL();
    ClearCurrentOpenGLContext();
}

// The dirty rectangles are ignored: the whole frame is rendered and copied at the surface's
// origin.
void COpenGLWidgetBase::OnViewDraw(Desktop::CDesktopView&, cairo_surface_t* surface,
                                   std::span<const Core::C2DRectangle>)
{
    DrawFrame();
    CopyFrameTo(surface, 0, 0);
}

void COpenGLWidgetBase::DrawFrame()
{
    if (!MakeOpenGLContextCurrent())
        return;
    Render();
    m_Context->FlushBuffer();
    ClearCurrentOpenGLContext();
}

void COpenGLWidgetBase::CopyFrameTo(cairo_surface_t* surface, int x, int y) const
{
    if (m_Context != nullptr)
        m_Context->CopyToSurface(surface, x, y);
}

bool COpenGLWidgetBase::MakeOpenGLContextCurrent()
{
    return m_Context != nullptr && m_Context->MakeCurrent();
}

void COpenGLWidgetBase::ClearCurrentOpenGLContext()
{
    Drawing::CGLContext::ClearCurrent();
}

}  // namespace Zephal::GUI::OpenGL
