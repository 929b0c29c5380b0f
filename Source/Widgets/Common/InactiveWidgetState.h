#pragma once

#include "Widgets/Common/WidgetStateFollower.h"

#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

namespace InactiveWidget {

// The state a display that takes no input shows: whether its widget is enabled.
enum EStateValue : std::int32_t
{
    kDisabled = 0,
    kEnabled = 1,
};

}  // namespace InactiveWidget

// The displayed state of a widget that takes no input: follows the widget's enabled flag only, so
// hovering or focusing it changes nothing. Main thread.
class CInactiveWidgetState : public TWidgetStateFollower<InactiveWidget::EStateValue>
{
public:
    // The widget (not owned) must outlive this object; it usually owns it.
    explicit CInactiveWidgetState(GUI::ILightWidget& widget);

    // Stores and announces only a change of the enabled flag.
    void Update() override;
};

}  // namespace Zephal::DataModel::GUIWidgets
