// Displays that graduate or colour the range of model values, and the reading of a surface viewer's
// three axes.

#include "DataModel/SurfaceViewer.h"
#include "SkinUI/SkinUIElementsHandler.h"

#include <string>

namespace Zephal::SkinEngine {

namespace {

std::string Prefixed(const char* prefix, const char* name)
{
    return std::string(prefix != nullptr ? prefix : "") + name;
}

}  // namespace

bool CSkinUIElementsHandler::ReadSurfaceViewerAttributes(DataModel::Controls::ISurfaceViewer& viewer,
                                                         const Attributes& attributes, const char* prefix)
{
    const bool x = ApplyViewerAttributes(viewer.GetXViewerConfig(), attributes, Prefixed(prefix, "x_").c_str());
    const bool y = ApplyViewerAttributes(viewer.GetYViewerConfig(), attributes, Prefixed(prefix, "y_").c_str());
    const bool z = ApplyViewerAttributes(viewer.GetZViewerConfig(), attributes, Prefixed(prefix, "z_").c_str());
    return x && y && z;
}

}  // namespace Zephal::SkinEngine
