/*
 * Draws a ruler of value labels along one axis of a configuration. Each label position becomes a
 * value through the configuration's PositionToValue. That value is set on a label parameter whose
 * text feeds one auto-sized label drawer. The drawer is drawn again at each position: the surface
 * is translated from one label's corner to the next, with LabelCorner placing each corner from the
 * orientation, margin and centring. Draw caps the label count and copies the axis's parameter
 * description before DrawLabels walks outwards from the origin.
 */
#include "Widgets/Curves/RulerGraphics.h"

#include "Graphics/DrawSurface.h"
#include "Widgets/Curves/PixelMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

using Core::C2DPoint;
using Graphics::IDrawSurface;

CGUIRulerGraphics::CGUIRulerGraphics(Controls::IParamViewerConfig& config) : m_Config(config), m_LabelText(m_LabelParam)
{
    // Only configuration changes redraw; the label drawer is auto-sized so that LabelCorner can
    // read each label's size.
    m_Config.GetChangedEvent().AddListener(&m_RedrawCommand);
    m_LabelDrawer.SetTransparent(true);
    m_LabelDrawer.SetAutoSize(true);
}

CGUIRulerGraphics::~CGUIRulerGraphics()
{
    m_Config.GetChangedEvent().RemoveListener(&m_RedrawCommand);
}

void CGUIRulerGraphics::SetVertical(int vertical)
{
    if (vertical == m_Vertical)
        return;
    m_Vertical = vertical;
    NotifyRedrawAll();
}

void CGUIRulerGraphics::SetMargin(int margin)
{
    if (margin == m_Margin)
        return;
    m_Margin = margin;
    NotifyRedrawAll();
}

void CGUIRulerGraphics::SetCentered(bool centered)
{
    if (centered == m_Centered)
        return;
    m_Centered = centered;
    NotifyRedrawAll();
}

void CGUIRulerGraphics::SetTextColor(const Graphics::CColor& colour)
{
    if (colour == m_LabelDrawer.GetTextColor())
        return;
    m_LabelDrawer.SetTextColor(colour);
    NotifyRedrawAll();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font)
{
    // No comparison is made, so every call redraws.
    m_LabelDrawer.SetFont(font);
    NotifyRedrawAll();
}

void CGUIRulerGraphics::FitHeightToText()
{
    m_LabelDrawer.UpdateAutoSize();
    const int height = m_LabelDrawer.GetSize().height;
    // A zero text height leaves the size unchanged; the width is always kept.
    if (height != 0)
        SetSize(Core::C2DSize(GetSize().width, height));
}

void CGUIRulerGraphics::SetLabel(float position)
{
    m_LabelParam.Set(m_Config.PositionToValue(position));
}

// Horizontal: with margin 5, length 190, position 0.5 and a centred label 30 wide, x = 5 + 95 - 15
// = 85. Vertical: the label is right-aligned to the last column, and y counts up from the bottom,
// so height 100, margin 5 and offset 45 give y = 50.
C2DPoint CGUIRulerGraphics::LabelCorner(float position, float length) const
{
    const Core::C2DSize size = GetSize();
    const Core::C2DSize label = m_LabelDrawer.GetSize();
    const std::int64_t offset = RoundHalfUpKept(position * length);
    if (m_Vertical != 0)
        return C2DPoint(KeepNearInt(std::int64_t(size.width) - 1 - label.width),
                        KeepNearInt(std::int64_t(size.height) - m_Margin - offset));
    const std::int64_t x = std::int64_t(m_Margin) + offset - (m_Centered ? label.width / 2 : 0);
    return C2DPoint(KeepNearInt(x), 0);
}

// The surface state is saved around the labels: each label is reached by translating from the one
// before, and those translations must not reach what is drawn after the ruler (its children).
void CGUIRulerGraphics::Draw(IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Core::C2DSize size = GetSize();
    const int length = m_Vertical != 0 ? size.height : size.width;
    surface.SaveState();
    surface.SetTransparentText(true);
    float count = m_Config.GetVisibleSteps();
    // -1 takes the width, for a vertical ruler too.
    if (count == -1.0f)
        count = float(size.width);
    const float origin = m_Config.GetDefaultPosition(false);
    // The comparison also rejects a NaN origin.
    if (count > 1.0f && std::fabs(origin) <= kFarthestOrigin) {
        // The count is kept at 2 or more so that the step stays finite, and at most one more than
        // the samples the axis length allows.
        count = std::min(count, float(std::max<std::int64_t>(2, MaxSamples(length) + 1)));
        // The label parameter takes the axis parameter's description, and with it the formatting
        // and clamping of its values.
        m_LabelParam.GetParamInfo().CopyFrom(m_Config.GetParamInfo());
        DrawLabels(surface, 1.0f / (count - 1.0f), origin);
    }
    surface.RestoreState();
}

// The origin's label first, then outwards towards position 1 and towards position 0, up to half a
// step beyond each end (the label parameter clamps those values to the range).
void CGUIRulerGraphics::DrawLabels(IDrawSurface& surface, float step, float origin)
{
    const Core::C2DSize size = GetSize();
    const bool vertical = m_Vertical != 0;
    // Both margins and the last pixel are excluded: a width of 200 with margin 5 gives 189.
    const float length = float(vertical ? size.height : size.width) - 1.0f - 2.0f * float(m_Margin);
    SetLabel(origin);
    // The text is updated before the label's size is read for centring and placing.
    m_LabelText.UpdateText();
    if (vertical && m_Centered)
        surface.Translate(C2DPoint(0, -(m_LabelDrawer.GetSize().height / 2)));
    C2DPoint previous = LabelCorner(origin, length);
    surface.Translate(previous);
    m_LabelDrawer.Draw(surface, nullptr);
    const auto drawLabel = [&](float position) {
        SetLabel(position);
        const C2DPoint corner = LabelCorner(position, length);
        // Translations accumulate, so the surface moves by the difference between corners.
        surface.Translate(C2DPoint(corner.x - previous.x, corner.y - previous.y));
        m_LabelDrawer.Draw(surface, nullptr);
        previous = corner;
    };
    // The longer side bounds each walk, whichever way the ruler runs.
    const auto limit = MaxSamples(std::max(size.width, size.height)) + 2;
    const auto at = [&](std::int64_t k, double direction) {
        return float(double(origin) + direction * double(k) * double(step));
    };
    std::int64_t k = FirstStep(-1.0 - double(origin), step);
    // The walk stops half a step past position 1; the low walk below stops half a step past 0.
    for (const std::int64_t last = k + limit; k < last && at(k, 1.0) <= 1.0f + step * 0.5f; ++k)
        drawLabel(at(k, 1.0));
    k = FirstStep(double(origin) - 2.0, step);
    for (const std::int64_t last = k + limit; k < last && at(k, -1.0) >= -step * 0.5f; ++k)
        drawLabel(at(k, -1.0));
}

CGUIRuler::CGUIRuler(const Objects::IConstParamInfo& info) : m_Config(info), m_Graphics(m_Config)
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIRuler::~CGUIRuler()
{
    DisconnectGraphics();
}

CGUIXCurveRuler::CGUIXCurveRuler(Objects::IConstCaptureCurve& curve)
    : m_Viewer(curve), m_Graphics(m_Viewer.GetXViewerConfig())
{
    // 0 lays the labels along the width.
    m_Graphics.SetVertical(0);
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUIXCurveRuler::~CGUIXCurveRuler()
{
    DisconnectGraphics();
}

CGUIYCurveRuler::CGUIYCurveRuler(Objects::IConstCaptureCurve& curve)
    : m_Viewer(curve), m_Graphics(m_Viewer.GetYViewerConfig())
{
    // 1 lays the labels up the height, right-aligned.
    m_Graphics.SetVertical(1);
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUIYCurveRuler::~CGUIYCurveRuler()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
