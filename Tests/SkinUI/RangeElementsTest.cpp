// Displays of value ranges: the three axes of a surface viewer, and the GRID, RULER, COLOR_SCALE and
// SURFACE_COLORMAP_2DPLOT elements with their connections, sizes, drawing settings and properties.
#include "DataModel/SurfaceViewer.h"
#include "SkinUI/SkinElementsTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace Zephal::SkinEngine::Testing {
namespace {

// Each axis reads its own prefix after the caller's, in the order x, y, z, and publishes under it.
TEST(SurfaceViewerAttributes, EachAxisReadsAndPublishesUnderItsPrefix)
{
    for (const char* prefix : {static_cast<const char*>(nullptr), "a."}) {
        const std::string p = prefix != nullptr ? prefix : "";
        SCOPED_TRACE(p);
        CHandlerBench bench;
        CSkinModel& model = bench.window.GetSkinData().GetSkinModel();
        DataModel::Controls::CSurfaceViewer viewer(*model.GetSurfacePlaceholder());
        for (const char* key : {"x_zoom", "y_offset", "z_reverse"})
            model.GetExposureRequests().Request(("map." + p + key).c_str());
        const Containers::CNamedAttributes attributes = Attributes({{"id", "map"},
                                                                    {(p + "x_zoom").c_str(), "3"},
                                                                    {(p + "y_offset").c_str(), "0.25"},
                                                                    {(p + "z_reverse").c_str(), "true"},
                                                                    {"zoom", "5"},
                                                                    {(p + "x_scale").c_str(), "log"}});
        EXPECT_TRUE(bench.handler.ReadSurfaceViewerAttributes(viewer, attributes, prefix));
        EXPECT_FLOAT_EQ(viewer.GetXViewerConfig().GetZoom(), 3.0f);
        EXPECT_FLOAT_EQ(viewer.GetYViewerConfig().GetZoom(), 1.0f);  // "zoom" without axis prefix is no axis's
        EXPECT_FLOAT_EQ(viewer.GetYViewerConfig().GetOffset(), 0.25f);
        EXPECT_TRUE(viewer.GetZViewerConfig().IsReverse());
        EXPECT_FALSE(viewer.GetXViewerConfig().IsReverse());
        for (const char* key : {"x_zoom", "y_offset"})
            EXPECT_NE(Published(bench.window, ("map." + p + key).c_str()), nullptr) << key;
        EXPECT_NE(Published(bench.window, ("map." + p + "z_reverse").c_str()), nullptr);
        EXPECT_EQ(Published(bench.window, ("map." + p + "x_offset").c_str()), nullptr);

        // Names already taken fail the step; every axis is still read.
        DataModel::Controls::CSurfaceViewer again(*model.GetSurfacePlaceholder());
        EXPECT_FALSE(bench.handler.ReadSurfaceViewerAttributes(again, attributes, prefix));
        EXPECT_FLOAT_EQ(again.GetXViewerConfig().GetZoom(), 3.0f);
        EXPECT_TRUE(again.GetZViewerConfig().IsReverse());
        bench.window.Unload();
    }
}

}  // namespace
}  // namespace Zephal::SkinEngine::Testing
