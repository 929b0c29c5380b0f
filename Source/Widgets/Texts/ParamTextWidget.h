#pragma once

#include "DataModel/CaptureParam.h"
#include "DataModel/ParamTextViewer.h"
#include "GUI/LightWidget.h"
#include "Graphics/TextDrawer.h"

namespace Zephal::DataModel::GUIWidgets {

// A parameter's value written as text: the data model's text viewer over the parameter and a text
// drawer over the viewer, in the desktop's text colours. Takes no input: clicks reach the widgets
// below. Main thread only.
class CGUIParamTextWidget : public GUI::CLightWidget
{
public:
    // The parameter is shown until the skin connects another through the viewer; it is not owned
    // and must outlive the widget (or be replaced first). The flag is accepted like the
    // transparency flag of the other text widgets and changes nothing.
    CGUIParamTextWidget(Objects::IConstCaptureParam& defaultParam, bool transparent);
    ~CGUIParamTextWidget() override;

    Graphics::CTextDrawer* GetGraphics() override { return &m_Drawer; }
    Controls::CParamTextViewer& GetViewer() { return m_Viewer; }
    Graphics::CTextDrawer& GetDrawer() { return m_Drawer; }

private:
    Controls::CParamTextViewer m_Viewer;
    Graphics::CTextDrawer m_Drawer{m_Viewer};
};

}  // namespace Zephal::DataModel::GUIWidgets
