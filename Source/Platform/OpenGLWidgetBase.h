#pragma once

#include "Core/CharString.h"
#include "Drawing/GLContext.h"

#include <cairo.h>

#include <memory>

namespace Zephal::GUI::OpenGL {

// A view drawn with OpenGL: it makes an off-screen context when it opens (four samples, else two,
// else no multisampling), keeps the renderer's vendor, renderer and version texts, makes the
// context current only around the set-up, a frame and a resize, and lends the frame to the view's
// drawing. Without a context no GL call is made at all. What is set up and drawn is the derived
// class's. Main thread.
//
// The native view that hosts it calls OpenContext when it opens, SetSize when its size changes
// and DrawFrame at each display pass.
class COpenGLWidgetBase
{
public:
    COpenGLWidgetBase() = default;
    COpenGLWidgetBase(const COpenGLWidgetBase&) = delete;
    COpenGLWidgetBase& operator=(const COpenGLWidgetBase&) = delete;
    virtual ~COpenGLWidgetBase();

    // Makes the context and reads the GL texts; false when no format is offered. Once only.
    bool OpenContext();
    bool HasContext() const { return m_Context != nullptr; }
    // The view's size: the drawable follows it and, with a context, the set-up runs again.
    void SetSize(int width, int height);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // One frame: Render with the context current, then the swap; nothing without a context.
    void DrawFrame();
    // Copies the last frame into the view's Cairo surface at (x, y) from its top-left corner.
    void CopyFrameTo(cairo_surface_t* surface, int x, int y) const;

    const Core::CCharString& GetVendor() const { return m_Vendor; }
    const Core::CCharString& GetRenderer() const { return m_Renderer; }
    const Core::CCharString& GetVersion() const { return m_Version; }

    // Asks for a redraw of the view; the hosting view marks itself.
    virtual void Invalidate() {}

protected:
    // GL state, projection and viewport for the current size; the context is current.
    virtual void SetupGL() = 0;
    // One frame into the current context.
    virtual void Render() = 0;

    // False (and nothing current) without a context.
    bool MakeOpenGLContextCurrent();
    static void ClearCurrentOpenGLContext();

private:
    std::unique_ptr<Drawing::CGLContext> m_Context;
    Core::CCharString m_Vendor;
    Core::CCharString m_Version;
    Core::CCharString m_Renderer;
    int m_Width = 0;
    int m_Height = 0;
};

}  // namespace Zephal::GUI::OpenGL
