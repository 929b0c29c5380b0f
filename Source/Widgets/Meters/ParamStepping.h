#pragma once

#include "DataModel/ParamControl.h"

namespace Zephal::DataModel::GUIWidgets {

// The share of the motion that counts in fine mode: 1 / fine ratio, or 1 outside fine mode.
inline float FineFactor(const Controls::IParamControl& control)
{
    const int ratio = control.GetFineRatio();
    return control.IsFineMode() && ratio > 0 ? 1.0f / float(ratio) : 1.0f;
}

// One step of a control: one visible position of a stepped display, else one pixel of the pixel
// range times the fine factor; 0 with a pixel range of 0 or a display of a single position (whose
// step would divide by zero).
inline float PositionStep(const Controls::IParamControl& control, float pixelRange, float fineFactor)
{
    const float positions = control.GetVisibleSteps();
    if (positions > 0.0f)
        return positions > 1.0f ? 1.0f / (positions - 1.0f) : 0.0f;
    return pixelRange != 0.0f ? fineFactor / pixelRange : 0.0f;
}

// The move of a wheel turn of delta units: one visible position per unit on a stepped display,
// else delta pixels of the pixel range times the fine factor.
inline float WheelIncrement(const Controls::IParamControl& control, int delta, float pixelRange, float fineFactor)
{
    const float d = float(delta);
    const float positions = control.GetVisibleSteps();
    if (positions > 0.0f)
        return positions > 1.0f ? d / (positions - 1.0f) : 0.0f;
    return pixelRange != 0.0f ? d / pixelRange * fineFactor : 0.0f;
}

}  // namespace Zephal::DataModel::GUIWidgets
