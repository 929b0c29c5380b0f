// The viewer attributes every axis of a display or control reads, and their publication.

#include "Core/AttributeReaders.h"
#include "SkinModel/ResponseCurveAttribute.h"
#include "SkinUI/SkinPublishing.h"
#include "SkinUI/SkinUIElementsHandler.h"

#include <algorithm>
#include <climits>
#include <string>

namespace Zephal::SkinEngine {

namespace {

using DataModel::Controls::IParamViewerConfig;
using DataModel::Objects::kParamInteger;
using DataModel::Objects::kParamReal;

}  // namespace

bool CSkinUIElementsHandler::ApplyViewerAttributes(IParamViewerConfig& configuration, const Attributes& attributes,
                                                   const char* prefix)
{
    // The full int range means no clamping. The default -1 marks the attribute as absent, so an
    // explicit "-1" also leaves the steps unchanged.
    const int steps = ReadIntAttribute(attributes, Prefixed(prefix, "positions_count").c_str(), -1, INT_MIN, INT_MAX);
    if (steps != -1)
        configuration.SetSteps(steps);
    configuration.SetResponseCurve(ReadResponseCurveAttribute(attributes, Prefixed(prefix, "response_curve").c_str()));
    // The reverse flag is published here, before the zoom and offset below are applied.
    bool result = m_ModelFactory.ApplyCommonLinkAttributes(&configuration, attributes, prefix);
    // Zoom defaults to 1 and offset to 0; neither is range-checked here.
    configuration.SetZoom(ReadFloatAttribute(attributes, Prefixed(prefix, "zoom").c_str(), 1.0f));
    configuration.SetOffset(ReadFloatAttribute(attributes, Prefixed(prefix, "offset").c_str(), 0.0f));
    // Zoom positions stay on unless the value is exactly "false"; the scale becomes logarithmic
    // only for "log".
    configuration.SetZoomPositions(
        !Containers::IsAttributeEqual(attributes, Prefixed(prefix, "zoom_positions").c_str(), "false"));
    configuration.SetLogScale(Containers::IsAttributeEqual(attributes, Prefixed(prefix, "scale").c_str(), "log"));

    const char* id = GetElementId(attributes);
    // Without an element id nothing is published, and only the link result counts.
    if (id == nullptr)
        return result;
    const CPrefixedName stepsKey = Prefixed(prefix, "positions_count");
    // The key lives in a named variable so that its c_str stays valid while the property is
    // published.
    const CPublishedProperty stepsProperty{stepsKey.c_str(), nullptr, kParamInteger, 0.0f, 1.0f, nullptr, nullptr};
    // The call comes before "&& result", so every property is still published after an earlier
    // failure.
    result = PublishElementProperty(*this, id, stepsProperty, &configuration, &IParamViewerConfig::GetDisplaySteps,
                                    &IParamViewerConfig::SetSteps, nullptr) &&
             result;
    // A maximum below the least zoom would turn the published range round.
    const float maxZoom = std::max(ReadFloatAttribute(attributes, Prefixed(prefix, "max_zoom").c_str(), 10.0f), 1.0f);
    const CPrefixedName zoomKey = Prefixed(prefix, "zoom");
    // An absent max_zoom gives the range 1..10, and "0.5" is raised to 1, giving 1..1.
    const CPublishedProperty zoomProperty{zoomKey.c_str(), nullptr, kParamReal, 1.0f, maxZoom, nullptr, nullptr};
    result = PublishElementProperty(*this, id, zoomProperty, &configuration, &IParamViewerConfig::GetZoom,
                                    &IParamViewerConfig::SetZoom, &configuration.GetZoomChangedEvent()) &&
             result;
    const CPrefixedName offsetKey = Prefixed(prefix, "offset");
    // The offset is published on the range 0..1.
    const CPublishedProperty offsetProperty{offsetKey.c_str(), nullptr, kParamReal, 0.0f, 1.0f, nullptr, nullptr};
    result = PublishElementProperty(*this, id, offsetProperty, &configuration, &IParamViewerConfig::GetOffset,
                                    &IParamViewerConfig::SetOffset, &configuration.GetOffsetChangedEvent()) &&
             result;
    return result;
}

}  // namespace Zephal::SkinEngine
