#pragma once

#include "Core/CharString.h"
#include "Drawing/GLContext.h"
#include "Platform/WidgetBase.h"

#include <cairo.h>

#include <memory>

namespace Zephal::GUI::OpenGL {

// A view drawn with OpenGL: it makes an off-screen context when it opens (four samples, else two,
// else no multisampling), keeps the renderer's vendor, renderer and version texts, makes the
// context current only around the set-up, a frame and a resize, and lends the frame to the view's
// drawing. Without a context no GL call is made at all. What is set up and drawn is the derived
// class's. Main thread.
//
// The context is made when the view opens and freed when the view closes (or is destroyed), so a
// closed view holds no context and one that opens again makes a new one; the view's display pass
// renders a frame and copies it into the view's Cairo surface; a resize reruns the set-up for the
// new size.
class COpenGLWidgetBase : public CWidget
{
public:
    COpenGLWidgetBase() = default;
    ~COpenGLWidgetBase() override;

    bool CreateInParent(IWidget* parent) override { return CreateIn(parent); }
    CRuntimeKind GetViewKind() const override { return MakeWidgetViewKind("COpenGLWidgetBase", "NSView"); }
    // Makes the context, then the widget's own opening.
    bool SendOpenEvent(const IWindowCreateEvent& event) override;
    // The drawable and the set-up follow the size.
    void SetSize(const Core::C2DSize& size) override;
    void OnViewDraw(Desktop::CDesktopView& view, cairo_surface_t* surface,
                    std::span<const Core::C2DRectangle> rects) override;

    // Makes the context and reads the GL texts; false when no format is offered. Nothing when it
    // exists already.
    bool OpenContext();
    // Frees the context (made again by the next OpenContext); the GL texts stay as last read.
    void CloseContext();
    bool HasContext() const { return m_Context != nullptr; }
    int GetWidth() const { return GetSize().width; }
    int GetHeight() const { return GetSize().height; }
    // One frame: Render with the context current, then the swap; nothing without a context.
    void DrawFrame();
    // Copies the last frame into a Cairo surface at (x, y) from its top-left corner.
    void CopyFrameTo(cairo_surface_t* surface, int x, int y) const;

    // "" until a context was made; valid while the widget lives.
    const char* GetVendor() const { return m_Vendor.GetString(); }
    const char* GetRenderer() const { return m_Renderer.GetString(); }
    const char* GetVersion() const { return m_Version.GetString(); }

protected:
    void NotifySizeAndPosition() override;
    // The view is closing: its context goes with it.
    void OnClose(INativeEvent& event) override;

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

    void FollowSize();
};

}  // namespace Zephal::GUI::OpenGL
