/*
 * Keeps a native drop-down list in step with a parameter. Value changes select the matching item
 * and redraw. A user selection opens an edit at OnSelectionBegin, writes a position and closes the
 * edit at OnSelectionChanged.
 */
#include "Widgets/Texts/GUISysParamDropDownList.h"

#include <algorithm>

namespace Zephal::DataModel::GUIWidgets {

namespace {

// The item a position shows: the product in single precision, the rounding in double.
int ItemForPosition(int count, float position)
{
    // With 5 items, position 0.6 gives 2.4, then 2.9, so item 2 is shown. Position 0.625 gives
    // 2.5, then 3.0, so item 3 is shown.
    const float scaled = static_cast<float>(count - 1) * position;
    const int item = static_cast<int>(static_cast<double>(scaled) + 0.5);
    // Positions outside 0 to 1 are held to a real item: 1.2 with 5 items gives 5, which becomes
    // item 4.
    return std::clamp(item, 0, count - 1);
}

}  // namespace

CGUISysParamDropDownList::CGUISysParamDropDownList(Objects::ICaptureParam& defaultParam)
    : m_Control(defaultParam), m_RedrawCommand(std::make_unique<Core::TCommand<CGUISysParamDropDownList>>(
                                   this, &CGUISysParamDropDownList::InvalidateView))
{
    // The redraw command is built in the initializer list before it is registered here.
    m_Control.GetValueChangedEvent().AddListener(m_RedrawCommand.get());
}

CGUISysParamDropDownList::~CGUISysParamDropDownList()
{
    // The listener is removed before the command is destroyed, so the event never holds a freed
    // pointer.
    m_Control.GetValueChangedEvent().RemoveListener(m_RedrawCommand.get());
    m_RedrawCommand.reset();
}

void CGUISysParamDropDownList::InvalidateView()
{
    const int count = GetItemCount();
    // With no items the clamp bounds would be 0 and -1, so nothing is selected.
    if (count > 0)
        SelectItem(ItemForPosition(count, m_Control.GetValue()));
    CDropDownListWidgetBase::InvalidateView();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionBegin()
{
    // The edit opened here is closed in OnSelectionChanged.
    m_List.m_Control.BeginEdit();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionChanged(int index)
{
    const int count = m_List.GetItemCount();
    // With 5 items, index 3 writes position 0.75.
    if (count >= 2)
        m_List.m_Control.SetPosition(static_cast<float>(index) / static_cast<float>(count - 1));
    else if (count == 1)
        m_List.m_Control.SetPosition(1.0f);
    // The edit is closed even when the list is empty and nothing was written.
    m_List.m_Control.EndEdit();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEnd(int)
{
    // The gesture is closed already; closing it again changes nothing.
    m_List.m_Control.EndEdit();
}

}  // namespace Zephal::DataModel::GUIWidgets
