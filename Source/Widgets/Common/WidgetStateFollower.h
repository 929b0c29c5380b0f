#pragma once

#include "Core/Command.h"
#include "Core/Update.h"
#include "Core/Value.h"
#include "Platform/LightWidgetInterfaces.h"

namespace Zephal::DataModel::GUIWidgets {

// A state value that a control shows, recomputed by Update from its light widget on every change of
// the widget's own state value (enabling, focus, hover). The most derived class initialises the
// value and runs the first Update. Main thread.
template <class TState>
class TWidgetStateFollower : public virtual Core::TValue<TState>, public virtual Core::IUpdate
{
public:
    TWidgetStateFollower(const TWidgetStateFollower&) = delete;
    TWidgetStateFollower& operator=(const TWidgetStateFollower&) = delete;
    ~TWidgetStateFollower() override { m_Widget.GetState().GetValueChangedEvent().RemoveListener(&m_UpdateCommand); }

protected:
    // The widget (not owned) must outlive this object; it usually owns it.
    explicit TWidgetStateFollower(GUI::ILightWidget& widget) : m_Widget(widget)
    {
        m_Widget.GetState().GetValueChangedEvent().AddListener(&m_UpdateCommand);
    }

    GUI::ILightWidget& GetWidget() const { return m_Widget; }

private:
    Core::TCommand<Core::IUpdate> m_UpdateCommand{this, &Core::IUpdate::Update};
    GUI::ILightWidget& m_Widget;
};

}  // namespace Zephal::DataModel::GUIWidgets
