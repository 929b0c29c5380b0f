#include "Widgets/Curves/SurfaceColorMap.h"

#include "Graphics/DrawSurface.h"
#include "Widgets/Common/DrawWork.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Zephal::DataModel::GUIWidgets {

using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;

namespace {

// x truncated toward zero, limited to [0, limit]; 0 for a NaN.
int ToCount(double x, int limit)
{
    if (!(x > 0.0))
        return 0;
    return x >= double(limit) ? limit : int(x);
}

// The cells along one axis of a given pixel length: one per visible position of a stepped axis,
// the length times the rate on a continuous one, bounded by the axis limit.
int CountCells(const Controls::IParamViewerConfig& config, int length, float rate)
{
    const int limit =
        int(std::min<long long>(std::max<long long>(CGUISurfaceColorMapDrawer::kMinCellsLimit,
                                                    (long long)CGUISurfaceColorMapDrawer::kCellsPerPixelLimit * length),
                                CGUISurfaceColorMapDrawer::kMaxCells));
    const float visible = config.GetVisibleSteps();
    if (visible != -1.0f)
        return ToCount(visible + 0.5f, limit);
    return ToCount(float(length) * rate, limit);
}

}  // namespace

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer) : m_Viewer(viewer)
{
    GetSizeChangedEvent().AddListener(&m_ExtraPixelsCommand);
    m_Viewer.GetZoomChangedEvent().AddListener(&m_ExtraPixelsCommand);
    m_Viewer.GetSurfaceChangedEvent().AddListener(&m_SurfaceCommand);
    m_Colors.SetHighColor(m_HighColor);
    m_Colors.SetLowColor(m_LowColor);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer()
{
    GetSizeChangedEvent().RemoveListener(&m_ExtraPixelsCommand);
    m_Viewer.GetZoomChangedEvent().RemoveListener(&m_ExtraPixelsCommand);
    m_Viewer.GetSurfaceChangedEvent().RemoveListener(&m_SurfaceCommand);
}

void CGUISurfaceColorMapDrawer::OnSettingChanged()
{
    m_SettingsEvent.Notify();
    NotifyRedrawAll();
}

void CGUISurfaceColorMapDrawer::SetLowColor(const CColor& colour)
{
    if (colour == m_LowColor)
        return;
    m_LowColor = colour;
    m_Colors.SetLowColor(colour);
    OnSettingChanged();
}

void CGUISurfaceColorMapDrawer::SetHighColor(const CColor& colour)
{
    if (colour == m_HighColor)
        return;
    m_HighColor = colour;
    m_Colors.SetHighColor(colour);
    OnSettingChanged();
}

void CGUISurfaceColorMapDrawer::SetSampleRate(float rate)
{
    if (!(rate < m_SampleRate || rate > m_SampleRate))
        return;
    m_SampleRate = rate;
    OnSettingChanged();
}

void CGUISurfaceColorMapDrawer::SetAntiAlias(bool antiAlias)
{
    if (antiAlias == m_AntiAlias)
        return;
    m_AntiAlias = antiAlias;
    OnSettingChanged();
}

float CGUISurfaceColorMapDrawer::GetXExtraPixels() const
{
    return (m_Viewer.GetXViewerConfigConst().GetZoom() - 1.0f) * float(GetSize().width);
}

float CGUISurfaceColorMapDrawer::GetYExtraPixels() const
{
    return (m_Viewer.GetYViewerConfigConst().GetZoom() - 1.0f) * float(GetSize().height);
}

// A rate that is not finite computes nothing; a grid of more than kMaxCells, or of more cells than
// a drawing may evaluate the surface at, is thinned evenly (keeping at least two cells per axis).
C2DSize CGUISurfaceColorMapDrawer::GetCellCounts() const
{
    return GetCellCounts(EvaluationWork(m_Viewer.GetSurface()));
}

C2DSize CGUISurfaceColorMapDrawer::GetCellCounts(std::uint64_t work) const
{
    if (!std::isfinite(m_SampleRate))
        return C2DSize(0, 0);
    const C2DSize size = GetSize();
    const int nx = CountCells(m_Viewer.GetXViewerConfigConst(), size.width, m_SampleRate);
    const int ny = CountCells(m_Viewer.GetYViewerConfigConst(), size.height, m_SampleRate);
    return ThinGrid(C2DSize(nx, ny),
                    std::min(double(kMaxCells), double(AffordableEvaluations(work, m_DrawWorkPart.GetBound()))));
}

// The cells alone, not the drawer's size: a large map of few cells keeps a small cache (the
// surface stretches the cells over the drawer in any case).
bool CGUISurfaceColorMapDrawer::PrepareCache(const C2DSize& cells)
{
    const C2DSize cached = m_Cache.GetSize();
    if (cached.width < cells.width || cached.height < cells.height)
        m_Cache.SetSize(cells);
    return m_Cache.GetBits() != nullptr;
}

// Column by column from the left, each from the bottom row up: x position 0 at the left, y
// position 0 at the bottom. Both positions are running single-precision sums.
void CGUISurfaceColorMapDrawer::FillCells(const C2DSize& cells)
{
    unsigned char* bits = m_Cache.GetBits();
    const std::size_t stride = 4 * std::size_t(m_Cache.GetSize().width);
    const float kx = 1.0f / float(cells.width - 1);
    const float ky = 1.0f / float(cells.height - 1);
    float px = 0.0f;
    for (int i = 0; i < cells.width; ++i) {
        float py = 0.0f;
        unsigned char* pixel = bits + 4 * std::size_t(i) + stride * std::size_t(cells.height - 1);
        for (int j = 0; j < cells.height; ++j) {
            CColor colour;
            m_Colors.GetColorRGB(m_Viewer.GetSurfacePosition(px, py, true), colour);
            const std::uint32_t word = OpaquePixelWord(colour);
            std::memcpy(pixel, &word, sizeof(word));
            pixel -= stride;
            py += ky;
        }
        px += kx;
    }
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const std::uint64_t work = EvaluationWork(m_Viewer.GetSurface());
    const C2DSize cells = GetCellCounts(work);
    if (cells.width <= 1 || cells.height <= 1 || !PrepareCache(cells))
        return;
    FillCells(cells);
    m_DrawWork = std::uint64_t(cells.width) * std::uint64_t(cells.height) * work;
    const C2DSize size = GetSize();
    surface.DrawBitmapStretched(m_Cache, C2DRectangle(0, 0, cells.width, cells.height),
                                C2DRectangle(0, 0, size.width, size.height));
}

CGUISurfaceColorMap::CGUISurfaceColorMap(Objects::IConstCaptureSurface& surface) : m_Viewer(surface), m_Drawer(m_Viewer)
{
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
