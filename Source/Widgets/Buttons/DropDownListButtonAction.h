#pragma once

#include "Core/Enable.h"
#include "DataModel/Action.h"
#include "DataModel/ActionInfo.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamControl.h"
#include "DataModel/ParamTextViewer.h"
#include "Platform/LightWidgetInterfaces.h"

#include <memory>

namespace Zephal::DataModel::GUIWidgets {

// The built-in action of a menu button: it pops up one item per position of its discrete
// parameter, titled with that position's value text, the current one checked, at the widget's
// top-right corner, and sets the position chosen, all inside one gesture. Main thread.
class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable
{
public:
    // A parameter offering more positions gets no menu: its items would not fit on a screen, and
    // building them would take unbounded time and memory.
    static constexpr int kMaxItems = 4096;

    // The widget (not owned; may be set later) gives the host, its position and its size; the
    // default parameter (not owned) stands in until the skin connects the real one.
    CDropDownListButtonAction(GUI::ILightWidget* widget, Objects::ICaptureParam& defaultParam);
    CDropDownListButtonAction(const CDropDownListButtonAction&) = delete;
    CDropDownListButtonAction& operator=(const CDropDownListButtonAction&) = delete;
    ~CDropDownListButtonAction() override;

    void SetWidget(GUI::ILightWidget* widget) { m_Widget = widget; }
    Controls::CParamControl& GetParamControl() { return m_Control; }
    // For the skin's value format of the items.
    Controls::CParamTextViewer& GetTextViewer() { return m_TextViewer; }

    const Objects::IConstActionInfo& GetInfo() override { return m_Info; }
    // Nothing without a host, for a continuous parameter or one of more than kMaxItems positions.
    void Execute() override;

private:
    Objects::CActionInfo m_Info;
    Objects::CCaptureParam m_Scratch;
    GUI::ILightWidget* m_Widget;
    Controls::CParamControl m_Control;
    Controls::CParamTextViewer m_TextViewer{m_Scratch};
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace Zephal::DataModel::GUIWidgets
