#pragma once

#include "DataModel/CaptureText.h"
#include "GUI/LightWidget.h"
#include "Graphics/TextDrawer.h"

namespace Zephal::GUI::LightWidgets {

// One line of text without a native view: a captured text the creator sets and a text drawer over
// it, in the desktop's text colour. Every set of the text redraws the widget, an equal text too.
// Opaque, it paints the desktop's text background under the text. Main thread.
class CTextLightWidget : public CLightWidget
{
public:
    explicit CTextLightWidget(bool transparent);
    ~CTextLightWidget() override;

    Graphics::CTextDrawer* GetGraphics() override { return &m_Drawer; }
    DataModel::CCaptureText& GetText() { return m_Text; }
    Graphics::CTextDrawer& GetDrawer() { return m_Drawer; }

private:
    DataModel::CCaptureText m_Text{""};
    Graphics::CTextDrawer m_Drawer{m_Text};
};

}  // namespace Zephal::GUI::LightWidgets
