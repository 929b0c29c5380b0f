#pragma once

#include "Core/Command.h"
#include "Platform/OpenGLWidget.h"
#include "Widgets/3D/3DObject.h"

namespace Zephal::GUI::OpenGL {

// The OpenGL view of a tree of 3-D objects: it owns the tree's root, draws the tree as its scene
// and redraws whenever a visible part of the tree changes. Main thread.
class CGUI3DObjectViewer : public COpenGLWidget
{
public:
    // Takes ownership of the root (a C3DCompositeObject in skins).
    explicit CGUI3DObjectViewer(I3DObject* root);
    ~CGUI3DObjectViewer() override;

    I3DObject& GetRoot() { return *m_Root; }

protected:
    void DrawScene() override;

private:
    void Redraw() { InvalidateAll(); }

    I3DObject* m_Root;
    Core::TCommand<CGUI3DObjectViewer> m_RedrawListener{this, &CGUI3DObjectViewer::Redraw};
};

}  // namespace Zephal::GUI::OpenGL
