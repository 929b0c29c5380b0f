/*
 * Orientation announces only when the value actually changes. Connecting runs the base connection
 * and then Update, so the new curve's drawing is announced.
 */
#include "DataModel/CurveViewer.h"

namespace Zephal::DataModel::Controls {

void CCurveViewer::SetVertical(bool vertical)
{
    if (vertical == m_Vertical)
        return;
    m_Vertical = vertical;
    NotifyDisplayChanged();
}

void CCurveViewer::Connect(Objects::IConstCaptureCurve& curve)
{
    TFunctionViewer::Connect(curve);
    TFunctionViewer::Update();
}

}  // namespace Zephal::DataModel::Controls
