#pragma once

#include "Core/2DPoint.h"
#include "DataModel/ParamControl.h"
#include "Platform/LightWidgetInterfaces.h"

#include <memory>

namespace Zephal::DataModel::GUIWidgets {

class CGUISysParamFineEditDialog;

// What the scratch pad's mouse and keyboard controls share: the widget, the x, y and z controls
// (none owned; all must outlive this object), a pixel range per axis, the z-enabled flag and the
// last fine-edit dialog opened on z (each control keeps its own).
class CScratchPadAxes
{
public:
    static constexpr float kDefaultPixelRange = 40.0f;

    CScratchPadAxes(GUI::ILightWidget& widget, Controls::IParamControl& x, Controls::IParamControl& y,
                    Controls::IParamControl& z);
    CScratchPadAxes(const CScratchPadAxes&) = delete;
    CScratchPadAxes& operator=(const CScratchPadAxes&) = delete;
    // Deletes the dialog it holds.
    ~CScratchPadAxes();

    void SetXPixelRange(int range) { m_XRange = float(range); }
    void SetYPixelRange(int range) { m_YRange = float(range); }
    void SetZPixelRange(int range) { m_ZRange = float(range); }
    float GetXPixelRange() const { return m_XRange; }
    float GetYPixelRange() const { return m_YRange; }
    float GetZPixelRange() const { return m_ZRange; }
    // Whether a double click or the E key opens z's fine-edit dialog.
    void SetZEnabled(bool enabled) { m_ZEnabled = enabled; }
    bool IsZEnabled() const { return m_ZEnabled; }
    // The dialog opened last; null before the first opening.
    CGUISysParamFineEditDialog* GetDialog() const { return m_Dialog.get(); }

protected:
    // With z enabled, replaces the dialog by a new one on z at the screen point.
    void OpenZDialog(const Core::C2DPoint& screenPoint);

    GUI::ILightWidget& m_Widget;
    Controls::IParamControl& m_X;
    Controls::IParamControl& m_Y;
    Controls::IParamControl& m_Z;
    float m_XRange = kDefaultPixelRange;
    float m_YRange = kDefaultPixelRange;
    float m_ZRange = kDefaultPixelRange;
    bool m_ZEnabled = true;

private:
    std::unique_ptr<CGUISysParamFineEditDialog> m_Dialog;
};

}  // namespace Zephal::DataModel::GUIWidgets
