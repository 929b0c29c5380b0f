#pragma once

#include "Widgets/Common/WidgetStateFollower.h"

#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

namespace PushableWidget {

// The state a pushable control shows: the light widget's four states plus pushed.
enum EStateValue : std::int32_t
{
    kDisabled = 0,
    kNormal = 1,
    kFocused = 2,
    kMouseOver = 3,
    kPushed = 4,
};

}  // namespace PushableWidget

// The displayed state of a clickable or draggable control: follows its widget's state value and adds
// a pushed flag that the control's input handler sets while a button or a drag holds it. Disabled
// hides pushed, pushed hides mouse over, mouse over hides focus. Main thread.
class CPushableWidgetState : public TWidgetStateFollower<PushableWidget::EStateValue>
{
public:
    // The widget (not owned) must outlive this object; it usually owns it.
    explicit CPushableWidgetState(GUI::ILightWidget& widget);

    // Recomputes the state from the widget and the pushed flag.
    void Update() override;
    // Stores a different flag and recomputes; an equal one changes nothing.
    void SetPushed(bool pushed);
    bool IsPushed() const { return m_Pushed; }

private:
    bool m_Pushed = false;
};

}  // namespace Zephal::DataModel::GUIWidgets
