#pragma once

#include "DataModel/ParamControl.h"
#include "GUI/LightWidget.h"
#include "Widgets/Common/EmptyGraphics.h"
#include "Widgets/Pads/ScratchPadKeyboardControl.h"
#include "Widgets/Pads/ScratchPadMouseControl.h"

namespace Zephal::DataModel::GUIWidgets {

// An invisible area on which the user scratches up to three parameters: x and y by dragging, z by
// the wheel and the "+" and "-" keys. Main thread.
class CParamScratchPad : public GUI::CLightWidget
{
public:
    // The default parameters (not owned) stand in until the skin connects the real ones.
    CParamScratchPad(Objects::ICaptureParam& x, Objects::ICaptureParam& y, Objects::ICaptureParam& z);
    // The widget's enabled state reaches its axes' controls: a disabled widget takes no writes, not even
    // through its published position.
    void SetEnabled(bool enabled) override;

    // The axis's pixel range of both controls; 0 locks the axis (drags, keys and the wheel leave it).
    void SetXPixelRange(int range);
    void SetYPixelRange(int range);
    void SetZPixelRange(int range);
    int GetXPixelRange() const;
    int GetYPixelRange() const;
    int GetZPixelRange() const;
    void SetZEnabled(bool enabled);

    Controls::CParamControl& GetXControl() { return m_X; }
    Controls::CParamControl& GetYControl() { return m_Y; }
    Controls::CParamControl& GetZControl() { return m_Z; }
    Graphics::C2DEmptyGraphics* GetGraphics() override { return &m_Drawer; }
    CScratchPadMouseControl* GetUserMouseTarget() override { return &m_MouseControl; }
    CScratchPadKeyboardControl* GetUserKeyboardTarget() override { return &m_KeyboardControl; }

private:
    Controls::CParamControl m_X;
    Controls::CParamControl m_Y;
    Controls::CParamControl m_Z;
    Graphics::C2DEmptyGraphics m_Drawer{true, true};
    // The inner targets are the widget's default user targets: the light target would call back here.
    CScratchPadMouseControl m_MouseControl{CLightWidget::GetUserMouseTarget(), *this, m_X, m_Y, m_Z};
    CScratchPadKeyboardControl m_KeyboardControl{CLightWidget::GetUserKeyboardTarget(), *this, m_X, m_Y, m_Z};
};

}  // namespace Zephal::DataModel::GUIWidgets
