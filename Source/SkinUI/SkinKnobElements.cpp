// The elements that draw a parameter with images: the knob and the film-strip meter (one frame of a
// strip per position) and the slider and the linear meter (a bar split at the position, with a
// thumb riding on it).

#include "Core/AttributeReaders.h"
#include "SkinUI/SkinImageStore.h"
#include "SkinUI/SkinUIElementsHandler.h"
#include "Widgets/Meters/GUIImageParamKnob.h"
#include "Widgets/Meters/GUIImageParamLinearMeter.h"
#include "Widgets/Meters/GUIImageParamMeter.h"
#include "Widgets/Meters/SkinLinearParamSlider.h"

#include <climits>
#include <span>

namespace Zephal::SkinEngine {

using Containers::IsAttributeEqual;
using DataModel::GUIWidgets::CGUIImageParamKnob;
using DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using DataModel::GUIWidgets::CGUIImageParamMeter;
using DataModel::GUIWidgets::CLinearMeterGraphicsBase;
using DataModel::GUIWidgets::CSkinLinearParamSlider;

namespace {

// The state slots and the suffixes of their images, in the order they load: normal, disabled,
// hover, focus, pushed. Each element takes as many as its widget has states.
struct CStateImage
{
    int slot;
    const char* suffix;  // null for the normal state
};
constexpr CStateImage kStateImages[] = {{1, nullptr}, {0, "_disabled"}, {3, "_hover"}, {2, "_focus"}, {4, "_pushed"}};

// The name parts of one state's image, without the absent ones.
CNameParts StateImageParts(const char* base, const char* part, const char* suffix)
{
    if (part == nullptr)
        return suffix != nullptr ? MakeNameParts({base, suffix}) : MakeNameParts({base});
    return suffix != nullptr ? MakeNameParts({base, part, suffix}) : MakeNameParts({base, part});
}

// Loads the state images named by the base parts ("image", or "image" "_selected", ...) into the
// target's slots; missing ones leave their slots empty.
template <class Target>
void LoadImageStates(CSkinUIElementsHandler& handler, Target& target,
                     const Containers::IConstNamedAttributes& attributes, const char* base, const char* part,
                     int stateCount)
{
    for (const CStateImage& state : std::span(kStateImages).first(stateCount))
        StoreImage(handler, target, attributes, StateImageParts(base, part, state.suffix), state.slot);
}

bool IsHorizontal(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return IsAttributeEqual(attributes, name, "horizontal");
}

// The bar's margins and images, then its size: the preferred one, unless "width" or "height" gives
// one side.
void ApplyBarAttributes(CSkinUIElementsHandler& handler, CLinearMeterGraphicsBase& drawer,
                        const Containers::IConstNamedAttributes& attributes, int stateCount)
{
    constexpr int kMaxPixels = CSkinUIElementsHandler::kMaxPixels;
    DataModel::GUIWidgets::CMultiBitmapLinearDrawer& bar = drawer.GetBar();
    bar.SetMarginBefore(handler.ReadIntAttribute(attributes, "margin_before", 0, -kMaxPixels, kMaxPixels));
    bar.SetMarginAfter(handler.ReadIntAttribute(attributes, "margin_after", 0, -kMaxPixels, kMaxPixels));
    LoadImageStates(handler, bar.GetOffCatalog(), attributes, "image", nullptr, stateCount);
    LoadImageStates(handler, bar.GetOnCatalog(), attributes, "image", "_selected", stateCount);
    LoadImageStates(handler, drawer.GetThumb().GetCatalog(), attributes, "thumb_image", nullptr, stateCount);
    bar.FitSizeToImages();
    drawer.GetThumb().FitSizeToImages();
    drawer.SetSize(drawer.ComputeSize());
    const int width = handler.ReadIntAttribute(attributes, "width", -1, -1, kMaxPixels);
    const int height = handler.ReadIntAttribute(attributes, "height", -1, -1, kMaxPixels);
    if (width != -1 || height != -1) {
        const Core::C2DSize preferred = drawer.GetSize();
        drawer.SetSize(Core::C2DSize(width != -1 ? width : preferred.width, height != -1 ? height : preferred.height));
    }
}

}  // namespace

int CSkinUIElementsHandler::ReadPixelRangeAttribute(const Attributes& attributes)
{
    // -1 is the skin's way to say "the widget's own"; 0 and other negatives would divide by zero or
    // turn the drag round, so they count as the least range, with the reader's warning.
    if (ReadIntAttribute(attributes, "pixel_range", -1, INT_MIN, INT_MAX) == -1)
        return -1;
    return ReadIntAttribute(attributes, "pixel_range", -1, 1, INT_MAX);
}

int CSkinUIElementsHandler::ReadImagesCountAttribute(const Attributes& attributes)
{
    return ReadIntAttribute(attributes, "images_count", 2, 1, INT_MAX);
}

bool CSkinUIElementsHandler::OnImageParamKnobElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* knob = new CGUIImageParamKnob(*m_SkinUI->GetSkinModel().GetParamPlaceholder());
    DataModel::Controls::CParamControl& control = knob->GetParamControl();
    ConnectParameter(&control, attributes, nullptr);
    auto& drawer = *knob->GetGraphics();
    drawer.SetImagesCount(ReadImagesCountAttribute(attributes));
    // After the frames: a "positions_count" overrides the positions the frames give.
    const bool controlled = ApplyParamControlAttributes(control, attributes, nullptr);
    const int pixelRange = ReadPixelRangeAttribute(attributes);
    if (pixelRange != -1)
        knob->SetPixelRange(pixelRange);
    knob->SetHorizontalDrag(IsHorizontal(attributes, "orientation"));
    if (IsHorizontal(attributes, "image_orientation"))
        drawer.SetImageOrientation(0);
    LoadImageStates(*this, drawer, attributes, "image", nullptr, 5);
    drawer.FitSizeToImages();
    const bool pushed = ApplyPushedAttribute(knob->GetPushableState(), attributes);
    const bool opened = OpenWidgetCommon(knob, attributes, true, drawer.GetSize(), false, false, true);
    return pushed && controlled && opened;
}

bool CSkinUIElementsHandler::OnImageParamSliderElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* slider = new CSkinLinearParamSlider(*m_SkinUI->GetSkinModel().GetParamPlaceholder());
    DataModel::Controls::CParamControl& control = slider->GetParamControl();
    ConnectParameter(&control, attributes, nullptr);
    // Given whatever its value, before the viewer attributes read it again.
    control.SetSteps(ReadIntAttribute(attributes, "positions_count", -1, INT_MIN, INT_MAX));
    slider->SetHorizontal(IsHorizontal(attributes, "orientation"));
    const bool controlled = ApplyParamControlAttributes(control, attributes, nullptr);
    CLinearMeterGraphicsBase& drawer = *slider->GetGraphics();
    drawer.BarCentre() = Core::C2DPoint(ReadIntAttribute(attributes, "h_center", -1, -1, kMaxPixels),
                                        ReadIntAttribute(attributes, "v_center", -1, -1, kMaxPixels));
    drawer.ThumbCentre() = Core::C2DPoint(ReadIntAttribute(attributes, "thumb_h_center", -1, -1, kMaxPixels),
                                          ReadIntAttribute(attributes, "thumb_v_center", -1, -1, kMaxPixels));
    ApplyBarAttributes(*this, drawer, attributes, 4);
    const int pixelRange = ReadPixelRangeAttribute(attributes);
    if (pixelRange != -1)
        slider->SetPixelRange(pixelRange);
    const bool opened = OpenWidgetCommon(slider, attributes, true, drawer.GetSize(), false, false, true);
    return controlled && opened;
}

bool CSkinUIElementsHandler::OnImageParamMeterElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* meter = new CGUIImageParamMeter(*m_SkinUI->GetSkinModel().GetParamPlaceholder());
    ConnectConstParameter(&meter->GetViewer(), attributes);
    auto& drawer = *meter->GetGraphics();
    drawer.SetImagesCount(ReadImagesCountAttribute(attributes));
    if (IsHorizontal(attributes, "image_orientation"))
        drawer.SetImageOrientation(0);
    const bool metered = ApplyParamMeterAttributes(meter->GetViewer(), attributes);
    LoadImageStates(*this, drawer, attributes, "image", nullptr, 2);
    drawer.FitSizeToImages();
    const bool opened = OpenWidgetCommon(meter, attributes, false, drawer.GetSize(), false, false, true);
    return metered && opened;
}

bool CSkinUIElementsHandler::OnImageParamLinearMeterElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* meter = new CGUIImageParamLinearMeter(*m_SkinUI->GetSkinModel().GetParamPlaceholder());
    ConnectConstParameter(&meter->GetViewer(), attributes);
    CLinearMeterGraphicsBase& drawer = *meter->GetGraphics();
    drawer.GetBar().SetHorizontal(IsHorizontal(attributes, "orientation"));
    const bool metered = ApplyParamMeterAttributes(meter->GetViewer(), attributes);
    ApplyBarAttributes(*this, drawer, attributes, 2);
    const bool opened = OpenWidgetCommon(meter, attributes, false, drawer.GetSize(), false, false, true);
    return metered && opened;
}

}  // namespace Zephal::SkinEngine
