// The steps curve displays share with other displays: pen styles, and a curve viewer's two axes and
// orientation with its published orientation.

#include "Core/AttributeReaders.h"
#include "SkinUI/SkinPublishing.h"
#include "SkinUI/SkinUIElementsHandler.h"

#include <string>

namespace Zephal::SkinEngine {

using Containers::IsAttributeEqual;
using DataModel::Controls::ICurveViewer;
using DataModel::Objects::kParamBoolean;

// The pen_style text maps to a number in table order: "dash" 1, "dot" 2, "dash_dot" 3 and
// "dash_dot_dot" 4. Any other value, or none, gives 0.
int CSkinUIElementsHandler::ReadPenStyle(const Attributes& attributes, const char* name)
{
    static constexpr const char* kStyles[] = {"dash", "dot", "dash_dot", "dash_dot_dot"};
    for (int style = 1; style <= 4; ++style)
        if (IsAttributeEqual(attributes, name, kStyles[style - 1]))
            return style;
    return 0;
}

bool CSkinUIElementsHandler::ReadCurveViewerAttributes(ICurveViewer& viewer, const Attributes& attributes,
                                                       const char* prefix)
{
    // A null prefix counts as empty, so plain elements read "x_…" and "y_…" and publish
    // "orientation".
    const std::string base(prefix != nullptr ? prefix : "");
    const bool x = ApplyViewerAttributes(viewer.GetXViewerConfig(), attributes, (base + "x_").c_str());
    const bool y = ApplyViewerAttributes(viewer.GetYViewerConfig(), attributes, (base + "y_").c_str());
    // Vertical only when orientation is exactly "vertical". Otherwise the viewer is horizontal.
    viewer.SetVertical(IsAttributeEqual(attributes, "orientation", "vertical"));
    const char* id = GetElementId(attributes);
    // Without an id, nothing is published and only the two axes decide the result.
    if (id == nullptr)
        return x && y;
    // The key holds the text the property names, and it stays alive until the function returns.
    const std::string key = base + "orientation";
    const CPublishedProperty orientation{key.c_str(),           nullptr, kParamBoolean, 0.0f, 1.0f,
                                         "horizontal;vertical", nullptr};
    const bool published = PublishElementProperty(*this, id, orientation, &viewer, &ICurveViewer::IsVertical,
                                                  &ICurveViewer::SetVertical, nullptr);
    return x && y && published;
}

}  // namespace Zephal::SkinEngine
