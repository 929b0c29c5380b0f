#pragma once

#include "Core/Command.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamControl.h"
#include "Platform/DropDownListWidgetBase.h"

#include <memory>

namespace Zephal::DataModel::GUIWidgets {

// A native pop-up list bound to a parameter: of n items it shows the one at (n - 1) x position,
// rounded; choosing item i writes position i / (n - 1), and position 1 when the list has one item,
// in one edit gesture. The creator adds the items; items added later show at the next change or
// invalidation. Main thread.
class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase
{
public:
    // The parameter is not owned and must outlive the list (or be replaced first through the control).
    explicit CGUISysParamDropDownList(Objects::ICaptureParam& defaultParam);
    ~CGUISysParamDropDownList() override;

    Controls::CParamControl& GetControl() { return m_Control; }
    // Selects the parameter's item, then redraws.
    void InvalidateView() override;
    GUI::IDropDownListEventsHandler* GetListEventsHandler() override { return &m_Handler; }

private:
    class CGUISysParamDropDownListEventsHandler : public GUI::IDropDownListEventsHandler
    {
    public:
        explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList& list) : m_List(list) {}
        void OnSelectionBegin() override;
        void OnSelectionChanged(int index) override;
        void OnSelectionEnd(int index) override;

    private:
        CGUISysParamDropDownList& m_List;
    };

    Controls::CParamControl m_Control;
    CGUISysParamDropDownListEventsHandler m_Handler{*this};
    std::unique_ptr<Core::TCommand<CGUISysParamDropDownList>> m_RedrawCommand;
};

}  // namespace Zephal::DataModel::GUIWidgets
