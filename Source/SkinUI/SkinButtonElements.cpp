// The buttons and switches: action buttons, parameter buttons, momentary toggle switches and menu
// buttons, each drawn by state images or invisible over the rest of the skin, and the pushed flag
// the image forms publish.

#include "Core/AttributeReaders.h"
#include "SkinUI/SkinPublishing.h"
#include "SkinUI/SkinStateImages.h"
#include "SkinUI/SkinUIElementsHandler.h"
#include "Widgets/Buttons/GUIImageActionButton.h"
#include "Widgets/Buttons/GUIImageParamButton.h"
#include "Widgets/Buttons/GUIImageParamDropDownList.h"
#include "Widgets/Buttons/GUIImageParamToggleSwitch.h"
#include "Widgets/Buttons/InvisibleControls.h"

#include <algorithm>
#include <limits>

namespace Zephal::SkinEngine {

using Containers::IsAttributeEqual;
using DataModel::GUIWidgets::CPushableWidgetState;
namespace Widgets = DataModel::GUIWidgets;

namespace {

// Binds a parameter widget: its connect request and its control's attributes (whose result counts).
template <class Widget>
bool BindParameter(CSkinUIElementsHandler& handler, Widget& widget, const Containers::IConstNamedAttributes& attributes)
{
    // The connect request is issued, but its outcome is not part of the returned result.
    handler.ConnectParameter(&widget.GetParamControl(), attributes, nullptr);
    // The attributes apply to the same parameter control the connection targets.
    return handler.ApplyParamControlAttributes(widget.GetParamControl(), attributes, nullptr);
}

// Opens an image form at its drawer's size (its largest state image), mouse-sensitive, fixed.
bool OpenImageForm(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                   const Containers::IConstNamedAttributes& attributes, const Core::C2DSize& size)
{
    // The caller passes the graphics' size, so the images must already be loaded before this is
    // called.
    return handler.OpenWidgetCommon(widget, attributes, true, size, false, false, true);
}

// Opens an invisible form at "width" x "height": a missing side (-1) starts at 0 and is sized by
// the layout; a negative one starts at 0 and stays fixed.
bool OpenInvisibleForm(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                       const Containers::IConstNamedAttributes& attributes)
{
    constexpr int kMax = CSkinUIElementsHandler::kMaxPixels;
    // -1 marks a missing side, and the floor is INT_MIN so explicit negatives are kept apart. For
    // example, width absent gives -1, which becomes 0 and layout-sized; width="-5" gives 0 and
    // fixed; width="40" gives 40 and fixed. An explicit -1 acts like a missing side.
    const int width = handler.ReadIntAttribute(attributes, "width", -1, std::numeric_limits<int>::min(), kMax);
    const int height = handler.ReadIntAttribute(attributes, "height", -1, std::numeric_limits<int>::min(), kMax);
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    return handler.OpenWidgetCommon(widget, attributes, true, size, width == -1, height == -1, true);
}

// The state images, the pushed property and the opening of an image form with state images.
template <class Widget>
bool FinishStateImageForm(CSkinUIElementsHandler& handler, Widget* widget,
                          const Containers::IConstNamedAttributes& attributes)
{
    // Images load first because the opening below takes its size from the graphics afterwards.
    const bool images = handler.LoadStateImages(*widget->GetGraphics(), attributes);
    const bool pushed = handler.ApplyPushedAttribute(widget->GetPushableState(), attributes);
    const bool opened = OpenImageForm(handler, widget, attributes, widget->GetGraphics()->GetSize());
    // Loading, publishing and opening all run before their results are combined.
    return images && pushed && opened;
}

// The menu buttons' number format, on the text of the positions they offer.
template <class Widget>
bool ApplyMenuValueFormat(CSkinUIElementsHandler& handler, Widget& widget,
                          const Containers::IConstNamedAttributes& attributes)
{
    // The format attributes act on the drop-down action's text viewer, which turns the offered
    // values into menu text.
    return handler.GetModelFactory().ApplyValueFormatAttributes(
        widget.GetDropDownAction().GetTextViewer().GetValueToText(), attributes);
}

}  // namespace

bool CSkinUIElementsHandler::ApplyPushedAttribute(CPushableWidgetState& state, const Attributes& attributes)
{
    // Without an id nothing is published, and this counts as success.
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    // Read-only: the flag is the widget's to set, the skin only shows it.
    const CPublishedProperty pushed{"pushed",  "Pushed", DataModel::Objects::kParamBoolean, 0.0f, 1.0f,
                                    "up;down", nullptr};
    // Publishes the state's IsPushed getter together with the state's value-changed event, with
    // its two values named "up" and "down".
    return PublishReadOnlyElementProperty(*this, id, pushed, &state, &CPushableWidgetState::IsPushed,
                                          &state.GetValueChangedEvent());
}

bool CSkinUIElementsHandler::OnImageActionButtonElement(const Attributes& attributes)
{
    // Each button handler pushes the text style before creating its widget.
    PushTextStyle(attributes);
    // The action starts on the skin model's action placeholder, and ConnectAction requests the
    // actual action.
    auto* button = new Widgets::CGUIImageActionButton(*m_SkinUI->GetSkinModel().GetActionPlaceholder());
    ConnectAction(&button->GetAction(), attributes);
    return FinishStateImageForm(*this, button, attributes);
}

bool CSkinUIElementsHandler::OnInvisibleActionButtonElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new Widgets::CGUIInvisibleActionButton(*m_SkinUI->GetSkinModel().GetActionPlaceholder());
    ConnectAction(&button->GetAction(), attributes);
    // Invisible forms have no images, so their size comes only from width and height.
    return OpenInvisibleForm(*this, button, attributes);
}

bool CSkinUIElementsHandler::OnImageParamButtonElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new Widgets::CGUIImageParamButton(*m_SkinUI->GetSkinModel().GetParamPlaceholder());
    const bool control = BindParameter(*this, *button, attributes);
    // The count and orientation are set before the state images are loaded and the size is fitted
    // to them.
    Widgets::CParamKnobGraphics& strips = *button->GetGraphics();
    strips.SetImagesCount(ReadImagesCountAttribute(attributes));
    // Only "horizontal" changes the orientation. Otherwise the strips keep the orientation they
    // start with.
    if (IsAttributeEqual(attributes, "image_orientation", "horizontal"))
        strips.SetImageOrientation(0);
    // Looping stays on unless loop is exactly "false".
    button->SetLoop(!IsAttributeEqual(attributes, "loop", "false"));
    SetStateImages(*this, strips, attributes, "image");
    // The form opens at this fitted size, so fitting must follow the image loading.
    strips.FitSizeToImages();
    const bool pushed = ApplyPushedAttribute(button->GetPushableState(), attributes);
    const bool opened = OpenImageForm(*this, button, attributes, strips.GetSize());
    // Unlike FinishStateImageForm, this path does not count the result of loading the state
    // images.
    return control && pushed && opened;
}

bool CSkinUIElementsHandler::OnInvisibleParamButtonElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new Widgets::CGUIInvisibleParamButton(*m_SkinUI->GetSkinModel().GetParamPlaceholder());
    const bool control = BindParameter(*this, *button, attributes);
    button->SetLoop(!IsAttributeEqual(attributes, "loop", "false"));
    const bool opened = OpenInvisibleForm(*this, button, attributes);
    return control && opened;
}

bool CSkinUIElementsHandler::OnImageParamToggleSwitchElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* toggle = new Widgets::CGUIImageParamToggleSwitch(*m_SkinUI->GetSkinModel().GetParamPlaceholder());
    const bool control = BindParameter(*this, *toggle, attributes);
    // Binding runs first, then the images, the pushed flag and the opening, all regardless of
    // earlier failures.
    const bool rest = FinishStateImageForm(*this, toggle, attributes);
    return control && rest;
}

bool CSkinUIElementsHandler::OnInvisibleParamToggleSwitchElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* toggle = new Widgets::CGUIInvisibleParamToggleSwitch(*m_SkinUI->GetSkinModel().GetParamPlaceholder());
    const bool control = BindParameter(*this, *toggle, attributes);
    const bool opened = OpenInvisibleForm(*this, toggle, attributes);
    return control && opened;
}

bool CSkinUIElementsHandler::OnImageParamMenuButtonElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* menu = new Widgets::CGUIImageParamDropDownList(*m_SkinUI->GetSkinModel().GetParamPlaceholder());
    const bool control = BindParameter(*this, *menu, attributes);
    // Both menu forms apply the value format before opening, and its result is counted separately.
    const bool format = ApplyMenuValueFormat(*this, *menu, attributes);
    const bool rest = FinishStateImageForm(*this, menu, attributes);
    return control && format && rest;
}

bool CSkinUIElementsHandler::OnInvisibleParamMenuButtonElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* menu = new Widgets::CGUIInvisibleParamDropDownList(*m_SkinUI->GetSkinModel().GetParamPlaceholder());
    const bool control = BindParameter(*this, *menu, attributes);
    const bool format = ApplyMenuValueFormat(*this, *menu, attributes);
    const bool opened = OpenInvisibleForm(*this, menu, attributes);
    return control && format && opened;
}

}  // namespace Zephal::SkinEngine
