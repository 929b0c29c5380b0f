#include "Widgets/Curves/ColorScaleGraphics.h"

#include "Graphics/DrawSurface.h"
#include "Math/FunctionsLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Zephal::DataModel::GUIWidgets {

using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;

CColorScaleGraphics::CColorScaleGraphics(Controls::IParamViewerConfig& config) : m_Config(config)
{
    m_Config.GetChangedEvent().AddListener(&m_RedrawCommand);
}

CColorScaleGraphics::~CColorScaleGraphics()
{
    m_Config.GetChangedEvent().RemoveListener(&m_RedrawCommand);
}

void CColorScaleGraphics::SetLowColor(const CColor& colour)
{
    m_Colors.SetLowColor(colour);
    NotifyRedrawAll();
}

void CColorScaleGraphics::SetHighColor(const CColor& colour)
{
    m_Colors.SetHighColor(colour);
    NotifyRedrawAll();
}

void CColorScaleGraphics::SetVertical(int vertical)
{
    if (vertical == m_Vertical)
        return;
    m_Vertical = vertical;
    NotifyRedrawAll();
}

// A continuous axis shows one colour per pixel; a stepped one one colour per visible position. A
// count that is not a number shows nothing, and a huge one is bounded.
int CColorScaleGraphics::GetStripLength() const
{
    const float visible = m_Config.GetVisibleSteps();
    if (visible == -1.0f) {
        const C2DSize size = GetSize();
        return std::min(m_Vertical != 0 ? size.height : size.width, kMaxStripLength);
    }
    const double rounded = double(visible) + 0.5;
    if (!(rounded >= 0.0))
        return 0;
    return rounded >= double(kMaxStripLength) ? kMaxStripLength : int(rounded);
}

CColor CColorScaleGraphics::GetColorAt(float position) const
{
    const Objects::IConstParamInfo& info = m_Config.GetParamInfo();
    CColor colour;
    m_Colors.GetColorRGB(
        Math::FunctionsLibrary::Normalize(m_Config.PositionToValue(position), info.GetMin(), info.GetMax()), colour);
    return colour;
}

bool CColorScaleGraphics::FillStrip(int length)
{
    // The strip alone, not the scale's length: a scale of few positions keeps a few pixels.
    const C2DSize needed = m_Vertical != 0 ? C2DSize(1, length) : C2DSize(length, 1);
    const C2DSize cached = m_Cache.GetSize();
    if (cached.width < needed.width || cached.height < needed.height)
        m_Cache.SetSize(needed);
    unsigned char* bits = m_Cache.GetBits();
    if (bits == nullptr)
        return false;
    // Along the first row, or down the first column one row stride at a time.
    const std::size_t pixelStep = m_Vertical != 0 ? 4 * std::size_t(m_Cache.GetSize().width) : 4;
    const float step = 1.0f / float(length - 1);
    float position = m_Vertical != 0 ? 1.0f : 0.0f;
    for (int i = 0; i < length; ++i) {
        const std::uint32_t word = OpaquePixelWord(GetColorAt(position));
        std::memcpy(bits + pixelStep * std::size_t(i), &word, sizeof(word));
        position += m_Vertical != 0 ? -step : step;
    }
    return true;
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const C2DSize size = GetSize();
    const int length = GetStripLength();
    if (length < 1 || size.width <= 0 || size.height <= 0)
        return;
    const C2DRectangle whole(0, 0, size.width, size.height);
    surface.SaveState();
    surface.ClipToRectangle(whole);
    if (length >= 2 && FillStrip(length)) {
        const C2DRectangle strip = m_Vertical != 0 ? C2DRectangle(0, 0, 1, length) : C2DRectangle(0, 0, length, 1);
        surface.DrawBitmapStretched(m_Cache, strip, whole);
    } else if (length == 1) {
        // A single visible position: the whole scale in its colour.
        surface.SetFillColor(GetColorAt(m_Vertical != 0 ? 1.0f : 0.0f));
        surface.FillRectangle(whole);
    }
    surface.RestoreState();
}

CGUIColorScaleViewer::CGUIColorScaleViewer(const Objects::IConstParamInfo& info) : m_Config(info), m_Graphics(m_Config)
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIColorScaleViewer::~CGUIColorScaleViewer()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
