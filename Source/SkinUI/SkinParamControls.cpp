// The steps every element that edits or shows a parameter shares: viewer attributes, fine ratio,
// the display position published as a model parameter, and the edit gesture the skin UI counts.

#include "DataModel/CaptureValueWrapper.h"
#include "DataModel/ParamControl.h"
#include "SkinUI/SkinPublishing.h"
#include "SkinUI/SkinUIElementsHandler.h"

#include <climits>
#include <string>

namespace Zephal::SkinEngine {

using DataModel::Controls::CBaseParamViewer;
using DataModel::Controls::CParamControl;
using DataModel::Controls::IParamViewer;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace {

// The position is a fraction, yet described as an integer from 0 to 1 so that a display taking its
// steps from the description sees an off and an on position; its text is a real's "%.2f".
CPublishedProperty PositionProperty(const char* key, int type)
{
    return {key, nullptr, type, 0.0f, 1.0f, nullptr, nullptr};
}

}  // namespace

bool CSkinUIElementsHandler::ApplyParamControlAttributes(CParamControl& control, const Attributes& attributes,
                                                         const char* prefix)
{
    const bool configured = ApplyViewerAttributes(control, attributes, prefix);
    // The control takes 0 and negative ratios as 1.
    control.SetFineRatio(ReadIntAttribute(attributes, Prefixed(prefix, "fine_ratio").c_str(),
                                          CParamControl::kDefaultFineRatio, INT_MIN, INT_MAX));
    const bool published = PublishParamControlValue(control, attributes, prefix);
    // Counted whatever failed before: the window must know of every gesture the user can open.
    if (m_SkinUI != nullptr)
        m_SkinUI->AddCaptureObject(&control);
    return configured && published;
}

bool CSkinUIElementsHandler::PublishParamControlValue(CParamControl& control, const Attributes& attributes,
                                                      const char* prefix)
{
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    const int parts = GetRequestedParts(id, prefix, "value");
    if (parts == 0)
        return true;
    const CPrefixedName key = Prefixed(prefix, "value");
    const std::string name = std::string(id) + "." + key.c_str();
    // The control's own gesture is the capture: begun and ended through the wrapper, it reaches the
    // parameter once, and the window counts it like a gesture of the mouse or the keyboard.
    using CWrapper = DataModel::TCaptureValueWrapper<CParamControl, IConstParamInfo, CParamInfo, float, float>;
    auto* wrapper =
        new CWrapper(&control, &CBaseParamViewer::GetValue, &CParamControl::SetPosition, &CParamControl::BeginCapture,
                     &CParamControl::EndCapture, &control.GetValueChangedEvent(), &control.GetBeginCaptureEvent(),
                     &control.GetEndCaptureEvent());
    DescribePublishedProperty(wrapper->GetParamInfo(), name.c_str(),
                              PositionProperty(key.c_str(), DataModel::Objects::kParamInteger), control.GetValue());
    return RegisterParamWrapper(name.c_str(), static_cast<CParamKind::Wrapper*>(wrapper), parts);
}

bool CSkinUIElementsHandler::ApplyParamMeterAttributes(IParamViewer& viewer, const Attributes& attributes)
{
    const bool configured = ApplyViewerAttributes(viewer, attributes, nullptr);
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return configured;
    const int parts = GetRequestedParts(id, nullptr, "value");
    if (parts == 0)
        return configured;
    const std::string name = std::string(id) + ".value";
    // A meter opens no gesture of its own: it mirrors those on the parameter it follows.
    using CWrapper = DataModel::TConstCaptureValueWrapper<IParamViewer, IConstParamInfo, CParamInfo, float>;
    Core::IConstCapture& capture = viewer.GetParamCapture();
    auto* wrapper = new CWrapper(&viewer, &IParamViewer::GetValue, &viewer.GetValueChangedEvent(),
                                 &capture.GetBeginCaptureEvent(), &capture.GetEndCaptureEvent());
    DescribePublishedProperty(wrapper->GetParamInfo(), name.c_str(),
                              PositionProperty("value", DataModel::Objects::kParamReal), viewer.GetValue());
    const bool registered = RegisterParamWrapper(name.c_str(), static_cast<CParamKind::ConstWrapper*>(wrapper), parts);
    return configured && registered;
}

}  // namespace Zephal::SkinEngine
