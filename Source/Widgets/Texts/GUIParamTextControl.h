#pragma once

#include "DataModel/ParamControl.h"
#include "DataModel/ParamTextViewer.h"
#include "GUI/LightWidget.h"
#include "Widgets/Common/PushableWidgetState.h"
#include "Widgets/Meters/ParamKnobKeyboardControl.h"
#include "Widgets/Meters/ParamKnobMouseControl.h"
#include "Widgets/Texts/TextControlGraphics.h"

namespace Zephal::DataModel::GUIWidgets {

// A parameter's value as text that the user edits like a knob: dragged, stepped with keys, reset.
// Main thread.
class CGUIParamTextControl : public GUI::CLightWidget
{
public:
    // The default parameter (not owned) stands in until the skin connects the real one; an opaque
    // control paints the desktop's text background behind its text.
    CGUIParamTextControl(Objects::ICaptureParam& defaultParam, bool transparent);
    ~CGUIParamTextControl() override;
    // The widget's enabled state reaches its parameter control: a disabled widget takes no writes, not even
    // through its published position.
    void SetEnabled(bool enabled) override;

    // The pixel range of mouse and keys.
    void SetPixelRange(int range);
    void SetHorizontalDrag(bool horizontal) { m_MouseControl.SetHorizontal(horizontal); }

    Controls::CParamControl& GetParamControl() { return m_ParamControl; }
    Controls::CParamTextViewer& GetTextViewer() { return m_TextViewer; }
    CPushableWidgetState& GetPushableState() { return m_State; }
    CTextControlGraphics* GetGraphics() override { return &m_Graphics; }
    CParamKnobMouseControl* GetUserMouseTarget() override { return &m_MouseControl; }
    CParamKnobKeyboardControl* GetUserKeyboardTarget() override { return &m_KeyboardControl; }

private:
    Controls::CParamControl m_ParamControl;
    Controls::CParamTextViewer m_TextViewer;
    CPushableWidgetState m_State{*this};
    CTextControlGraphics m_Graphics{m_TextViewer, m_State};
    // The inner targets are the widget's default user targets: the light target would call back here.
    CParamKnobMouseControl m_MouseControl{CLightWidget::GetUserMouseTarget(), *this, m_State, m_ParamControl};
    CParamKnobKeyboardControl m_KeyboardControl{CLightWidget::GetUserKeyboardTarget(), *this, m_ParamControl};
};

}  // namespace Zephal::DataModel::GUIWidgets
