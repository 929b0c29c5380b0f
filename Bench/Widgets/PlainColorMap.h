#pragma once
// The two sides of the colour map benchmarks over one surface viewer: the drawer (blue to red),
// drawing onto a bitmap's draw surface, and a plain loop that computes the cells the drawer counts,
// each the surface's value at the cell's positions mapped as the viewer maps them and coloured as
// the drawer colours it, into a Cairo image that Cairo then scales over a target of the same size
// (bilinear, as the draw surface does).

#include "DataModel/ParamInfo.h"
#include "DataModel/SurfaceInfo.h"
#include "DataModel/SurfaceViewer.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Support/SamePixels.h"
#include "Widgets/Curves/HSVColorRange.h"
#include "Widgets/Curves/SurfaceColorMap.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace Zephal::Bench {

// x from 0 to xMax, y from 0 to yMax and values from zMin to zMax, all continuous.
inline void DescribeSurface(DataModel::Objects::CSurfaceInfo& info, float xMax, float yMax, float zMin, float zMax)
{
    using DataModel::Objects::CParamInfo;
    using DataModel::Objects::kParamReal;
    info.SetXInfo(CParamInfo(kParamReal, 0, xMax, 0, "x", "", nullptr, nullptr, 0));
    info.SetYInfo(CParamInfo(kParamReal, 0, yMax, 0, "y", "", nullptr, nullptr, 0));
    info.SetZInfo(CParamInfo(kParamReal, zMin, zMax, 0, "z", "", nullptr, nullptr, 0));
}

class CColorMapPair
{
public:
    CColorMapPair(DataModel::Controls::CSurfaceViewer& viewer, Core::C2DSize size, float sampleRate)
        : m_Viewer(viewer), m_Drawer(viewer), m_Size(size), m_MapTarget(size, 32),
          m_MapSurface(m_MapTarget.CreateDrawSurface())
    {
        m_Drawer.SetLowColor(Graphics::CColor(0, 0, 255));
        m_Drawer.SetHighColor(Graphics::CColor(255, 0, 0));
        m_Drawer.SetSize(size);
        m_Drawer.SetSampleRate(sampleRate);
        m_Colours.SetHighColor(Graphics::CColor(255, 0, 0));
        m_Colours.SetLowColor(Graphics::CColor(0, 0, 255));
        const Core::C2DSize cells = m_Drawer.GetCellCounts();
        m_Cells = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cells.width, cells.height);
        m_Target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
        m_Cairo = cairo_create(m_Target);
    }
    CColorMapPair(const CColorMapPair&) = delete;
    CColorMapPair& operator=(const CColorMapPair&) = delete;
    ~CColorMapPair()
    {
        cairo_destroy(m_Cairo);
        cairo_surface_destroy(m_Target);
        cairo_surface_destroy(m_Cells);
    }

    const DataModel::GUIWidgets::CGUISurfaceColorMapDrawer& GetDrawer() const { return m_Drawer; }

    void DrawMap()
    {
        m_Drawer.Draw(*m_MapSurface, nullptr);
        benchmark::DoNotOptimize(m_MapTarget.GetBits());
    }

    void DrawPlain()
    {
        const int cellsX = cairo_image_surface_get_width(m_Cells);
        const int cellsY = cairo_image_surface_get_height(m_Cells);
        cairo_surface_flush(m_Cells);
        unsigned char* bits = cairo_image_surface_get_data(m_Cells);
        const int stride = cairo_image_surface_get_stride(m_Cells);
        const Math::IBinaryFunction& surface = m_Viewer.GetSurface().Get();
        const auto& x = m_Viewer.GetXViewerConfigConst();
        const auto& y = m_Viewer.GetYViewerConfigConst();
        const auto& z = m_Viewer.GetZViewerConfigConst();
        const float kx = 1.0f / float(cellsX - 1);
        const float ky = 1.0f / float(cellsY - 1);
        float px = 0.0f;
        for (int i = 0; i < cellsX; ++i, px += kx) {
            float py = 0.0f;
            for (int j = 0; j < cellsY; ++j, py += ky) {
                // Both positions mapped for every cell, as the viewer maps them.
                const float value = surface.Evaluate(x.PositionToValue(px), y.PositionToValue(py));
                Graphics::CColor colour;
                m_Colours.GetColorRGB(z.ValueToPosition(value, true), colour);
                const std::uint32_t word = DataModel::GUIWidgets::OpaquePixelWord(colour);
                std::memcpy(bits + std::size_t(cellsY - 1 - j) * stride + 4 * std::size_t(i), &word, 4);
            }
        }
        cairo_surface_mark_dirty(m_Cells);
        cairo_save(m_Cairo);
        cairo_scale(m_Cairo, double(m_Size.width) / cellsX, double(m_Size.height) / cellsY);
        cairo_set_source_surface(m_Cairo, m_Cells, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(m_Cairo), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(m_Cairo), CAIRO_FILTER_BILINEAR);
        cairo_paint(m_Cairo);
        cairo_restore(m_Cairo);
        cairo_surface_flush(m_Target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(m_Target));
    }

    // Whether both sides' last drawings have the same pixels.
    bool SamePixels() const
    {
        return Bench::SamePixels(m_MapTarget.GetBits(), m_Size.width * 4, cairo_image_surface_get_data(m_Target),
                                 cairo_image_surface_get_stride(m_Target), m_Size.width, m_Size.height);
    }

private:
    DataModel::Controls::CSurfaceViewer& m_Viewer;
    DataModel::GUIWidgets::CGUISurfaceColorMapDrawer m_Drawer;
    Core::C2DSize m_Size;
    Graphics::CDIBBitmap m_MapTarget;
    std::unique_ptr<Graphics::IDrawSurface> m_MapSurface;
    DataModel::GUIWidgets::CHSVColorRange m_Colours;
    cairo_surface_t* m_Cells = nullptr;
    cairo_surface_t* m_Target = nullptr;
    cairo_t* m_Cairo = nullptr;
};

}  // namespace Zephal::Bench
