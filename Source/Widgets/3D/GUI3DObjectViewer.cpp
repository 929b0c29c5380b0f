#include "Widgets/3D/GUI3DObjectViewer.h"

#include "Widgets/3D/3DObjectBase.h"

namespace Zephal::GUI::OpenGL {

// Owns the root, or a fresh empty composite when none is given, and listens to its change event so
// that any change climbing to the root invalidates the widget.
CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* root) : m_Root(root != nullptr ? root : new C3DCompositeObject)
{
    m_Root->GetChangedEvent().AddListener(&m_RedrawListener);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer()
{
    m_Root->GetChangedEvent().RemoveListener(&m_RedrawListener);
    delete m_Root;
}

void CGUI3DObjectViewer::DrawScene()
{
    if (m_Root->IsVisible())
        m_Root->Render();
}

}  // namespace Zephal::GUI::OpenGL
