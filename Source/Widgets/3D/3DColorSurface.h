#pragma once

#include "Core/2DSize.h"
#include "Core/Color.h"
#include "Core/DynamicVector.h"
#include "Core/Vector3.h"
#include "DataModel/CaptureSurface.h"
#include "DataModel/SurfaceViewer.h"
#include "Widgets/3D/3DObjectBase.h"
#include "Widgets/Common/DrawWork.h"
#include "Widgets/Curves/HSVColorRange.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace Zephal::DataModel::GUIWidgets {

// 0 points, 1 wireframe, 2 solid (any other value draws solid).
using E3DDrawStyle = int;

// A surface of the data model drawn as a mesh of quads over the x and y display positions, each
// vertex at the height of the surface's value position there and coloured by it (clamped) between
// the low and the high colour. The polygon mode of the draw style is left set after drawing. Each
// sample is evaluated once per frame: one column of values and colours is kept from column to
// column, in buffers reused from frame to frame.
class C3DColorSurface : public GUI::OpenGL::C3DObjectBase
{
public:
    // Samples along one axis: a continuous axis takes this many; a stepped axis with more steps is
    // thinned evenly to this many over the same span.
    static constexpr int kContinuousSamples = 128;
    static constexpr int kMaxSamplesPerAxis = 1024;

    // The surface is not owned and must outlive the object (or be replaced first).
    explicit C3DColorSurface(Objects::IConstCaptureSurface& surface);
    ~C3DColorSurface() override;

    // Each stores a different value and redraws; an equal one does nothing.
    void SetLowColor(const Graphics::CColor& colour);
    void SetHighColor(const Graphics::CColor& colour);
    void SetDrawStyle(E3DDrawStyle style);
    E3DDrawStyle GetDrawStyle() const { return m_DrawStyle; }
    const Graphics::CColor& GetLowColor() const { return m_LowColor; }
    const Graphics::CColor& GetHighColor() const { return m_HighColor; }

    Controls::CSurfaceViewer& GetSurfaceViewer() { return m_Viewer; }
    // The samples along x and y a frame now takes, within the formula work a drawing may do
    // (DrawWork.h): fewer than the axes give when the surface costs too much to evaluate at all.
    Core::C2DSize GetSampleCounts();
    // The formula work of the last frame: its samples times what one evaluation of the surface
    // cost; 0 before the first.
    std::uint64_t GetDrawWork() const { return m_DrawWork; }
    // The window's share of formula work this view takes part in (DrawWork.h); none: it alone.
    void SetDrawWorkShare(std::shared_ptr<CDrawWorkShare> share) { m_DrawWorkPart.SetShare(std::move(share)); }

protected:
    void Draw() override;

private:
    VMath::Vector3<float> ColorOf(float value) const;
    bool SampleAxes(std::uint64_t work, int& nx, float& dx, int& ny, float& dy);

    Controls::CSurfaceViewer m_Viewer;
    Graphics::CColor m_LowColor{0, 0, 0};
    Graphics::CColor m_HighColor{255, 255, 255};
    E3DDrawStyle m_DrawStyle = 2;
    std::uint64_t m_DrawWork = 0;
    CDrawWorkPart m_DrawWorkPart;
    CHSVColorRange m_Colors;
    Core::TDynamicVector<float, Core::CStepGrowthStrategy> m_Values;
    Core::TDynamicVector<VMath::Vector3<float>, Core::CStepGrowthStrategy,
                         Core::TEqualOperatorCopier<VMath::Vector3<float>>>
        m_ColorColumn;
};

}  // namespace Zephal::DataModel::GUIWidgets
