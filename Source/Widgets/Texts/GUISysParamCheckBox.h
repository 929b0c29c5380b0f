#pragma once

#include "Core/Command.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamControl.h"
#include "Platform/CheckBoxBase.h"

namespace Zephal::DataModel::GUIWidgets {

// A native check box bound to a parameter: checked while its display position is above 0.5 (0.5
// shows unchecked). A click of the user writes, in one edit gesture, the current position and then
// 1 when checked, 0 when not. Main thread.
class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase
{
public:
    // The parameter is not owned and must outlive the box (or be replaced first through the control).
    explicit CGUISysParamCheckBox(Objects::ICaptureParam& defaultParam);
    ~CGUISysParamCheckBox() override;

    Controls::CParamControl& GetControl() { return m_Control; }
    // Shows the parameter's state, then redraws.
    void InvalidateView() override;
    GUI::IButtonEventsHandler* GetButtonEventsHandler() override { return &m_Handler; }

private:
    class CGUISysParamCheckBoxEventsHandler : public GUI::IButtonEventsHandler
    {
    public:
        explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox& box) : m_Box(box) {}
        void OnClicked() override;

    private:
        CGUISysParamCheckBox& m_Box;
    };

    Controls::CParamControl m_Control;
    Core::TCommand<CGUISysParamCheckBox> m_RedrawCommand{this, &CGUISysParamCheckBox::InvalidateView};
    CGUISysParamCheckBoxEventsHandler m_Handler{*this};
};

}  // namespace Zephal::DataModel::GUIWidgets
