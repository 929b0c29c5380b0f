#pragma once
// The plain side of the colour map benchmarks: the cells a surface colour map computes, each the
// surface's value at the cell's positions mapped as the viewer maps them and coloured as the drawer
// colours it, written by a loop into a Cairo image that Cairo then scales over the target
// (bilinear, as the draw surface does).

#include "DataModel/ParamViewerConfig.h"
#include "Math/FunctionModel.h"
#include "Widgets/Curves/HSVColorRange.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>

namespace Zephal::Bench {

// The cells are as many as the cells image holds; the target is width x height pixels.
inline void DrawPlainColorMap(const Math::IBinaryFunction& surface, const DataModel::Controls::IParamViewerConfig& x,
                              const DataModel::Controls::IParamViewerConfig& y,
                              const DataModel::Controls::IParamViewerConfig& z,
                              const DataModel::GUIWidgets::CHSVColorRange& colours, cairo_surface_t* cells,
                              cairo_t* target, int width, int height)
{
    const int cellsX = cairo_image_surface_get_width(cells);
    const int cellsY = cairo_image_surface_get_height(cells);
    cairo_surface_flush(cells);
    unsigned char* bits = cairo_image_surface_get_data(cells);
    const int stride = cairo_image_surface_get_stride(cells);
    const float kx = 1.0f / float(cellsX - 1);
    const float ky = 1.0f / float(cellsY - 1);
    float px = 0.0f;
    for (int i = 0; i < cellsX; ++i, px += kx) {
        float py = 0.0f;
        for (int j = 0; j < cellsY; ++j, py += ky) {
            // Both positions mapped for every cell, as the viewer maps them.
            const float value = surface.Evaluate(x.PositionToValue(px), y.PositionToValue(py));
            Graphics::CColor colour;
            colours.GetColorRGB(z.ValueToPosition(value, true), colour);
            const std::uint32_t word = DataModel::GUIWidgets::OpaquePixelWord(colour);
            std::memcpy(bits + std::size_t(cellsY - 1 - j) * stride + 4 * std::size_t(i), &word, 4);
        }
    }
    cairo_surface_mark_dirty(cells);
    cairo_save(target);
    cairo_scale(target, double(width) / cellsX, double(height) / cellsY);
    cairo_set_source_surface(target, cells, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(target), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(target), CAIRO_FILTER_BILINEAR);
    cairo_paint(target);
    cairo_restore(target);
    cairo_surface_flush(cairo_get_target(target));
}

}  // namespace Zephal::Bench
