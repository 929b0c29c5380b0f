#include "Widgets/Buttons/DropDownListButtonAction.h"

#include "GUI/LightWidget.h"
#include "Platform/PopupMenu.h"
#include "Platform/Widget.h"
#include "Platform/WidgetScreen.h"

#include <cmath>

namespace Zephal::DataModel::GUIWidgets {

CDropDownListButtonAction::CDropDownListButtonAction(GUI::ILightWidget* widget, Objects::ICaptureParam& defaultParam)
    : m_Widget(widget), m_Control(defaultParam)
{
}

CDropDownListButtonAction::~CDropDownListButtonAction()
{
    *m_Alive = false;
}

void CDropDownListButtonAction::Execute()
{
    GUI::IWidget* host = m_Widget != nullptr ? m_Widget->GetHost() : nullptr;
    if (host == nullptr)
        return;
    const int n = m_Control.GetDisplaySteps();
    if (n <= 0 || n > kMaxItems)
        return;
    GUI::CPopupMenu menu;
    m_Scratch.GetParamInfo().CopyFrom(m_Control.GetParam().GetInfo());
    const float m = float(n - 1);
    for (int i = 0; i < n; ++i) {
        const float position = i == 0 ? 0.0f : float(i) / m;
        m_Scratch.Set(m_Control.PositionToValue(position));
        auto* item = new Objects::CAction();
        item->GetActionInfo().SetName(m_TextViewer.Get());
        menu.AddItem(item, 1);
    }
    const int checked = int(std::trunc(double(m_Control.GetValue() * m) + 0.5));
    menu.SetItemChecked(checked, true);

    const std::shared_ptr<bool> alive = m_Alive;
    m_Control.BeginEdit();
    // Placed as desktops place a pop-up button's menu: the checked item over the button, so that
    // the list stays by the button (and in the window) rather than beside its right edge.
    Core::C2DPoint corner = m_Widget->GetPositionInHost();
    GUI::ConvertWidgetPointToScreen(*host, corner);
    const Core::C2DSize size = m_Widget->GetSize();
    const int chosen = menu.ShowForButton(host, {corner.x, corner.y, size.width, size.height}, checked);
    // The menu's tracking runs posted calls: one of them may have destroyed the widget and this action.
    if (!*alive)
        return;
    if (chosen != -1)
        m_Control.SetPosition(m == 0.0f ? 1.0f : float(chosen) / m);
    m_Control.EndEdit();
}

}  // namespace Zephal::DataModel::GUIWidgets
