#pragma once

#include "DataModel/ParamControl.h"
#include "Platform/LightWidgetInterfaces.h"

namespace Zephal::DataModel::GUIWidgets {

// What the scratch pad's mouse and keyboard controls share: the widget, the x, y and z controls
// (none owned; all must outlive this object), a pixel range per axis and the z-enabled flag.
class CScratchPadAxes
{
public:
    static constexpr float kDefaultPixelRange = 40.0f;

    CScratchPadAxes(GUI::ILightWidget& widget, Controls::IParamControl& x, Controls::IParamControl& y,
                    Controls::IParamControl& z)
        : m_Widget(widget), m_X(x), m_Y(y), m_Z(z)
    {
    }

    void SetXPixelRange(int range) { m_XRange = float(range); }
    void SetYPixelRange(int range) { m_YRange = float(range); }
    void SetZPixelRange(int range) { m_ZRange = float(range); }
    float GetXPixelRange() const { return m_XRange; }
    float GetYPixelRange() const { return m_YRange; }
    float GetZPixelRange() const { return m_ZRange; }
    // Whether a double click or the E key opens z's fine-edit dialog.
    void SetZEnabled(bool enabled) { m_ZEnabled = enabled; }
    bool IsZEnabled() const { return m_ZEnabled; }

protected:
    GUI::ILightWidget& m_Widget;
    Controls::IParamControl& m_X;
    Controls::IParamControl& m_Y;
    Controls::IParamControl& m_Z;
    float m_XRange = kDefaultPixelRange;
    float m_YRange = kDefaultPixelRange;
    float m_ZRange = kDefaultPixelRange;
    bool m_ZEnabled = true;
};

}  // namespace Zephal::DataModel::GUIWidgets
