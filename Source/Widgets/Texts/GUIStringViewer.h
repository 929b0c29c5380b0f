#pragma once

#include "DataModel/CaptureString.h"
#include "DataModel/StringViewer.h"
#include "GUI/LightWidget.h"
#include "Graphics/TextDrawer.h"

namespace Zephal::DataModel::GUIWidgets {

// A model string shown as one line of text, following its changes. Main thread.
class CGUIStringViewer : public GUI::CLightWidget
{
public:
    // The string (not owned) is shown until the skin connects another through the binding.
    CGUIStringViewer(Objects::IConstCaptureString& string, bool transparent);
    ~CGUIStringViewer() override;

    Graphics::CTextDrawer* GetGraphics() override { return &m_Drawer; }
    Controls::CStringViewer& GetStringViewer() { return m_String; }
    Graphics::CTextDrawer& GetDrawer() { return m_Drawer; }

private:
    Controls::CStringViewer m_String;
    Graphics::CTextDrawer m_Drawer{m_String};
};

}  // namespace Zephal::DataModel::GUIWidgets
