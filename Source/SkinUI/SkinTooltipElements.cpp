// TOOLTIP and PARAM_TOOLTIP: native tooltips over the enclosing widget element, showing a fixed
// text, a model string or a parameter's value text. A tooltip is no widget of the layout: it takes
// no cell and pushes nothing on any stack, so the element after it sees what it saw.

#include "Core/AttributeReaders.h"
#include "GUI/Tooltip.h"
#include "Graphics/SharedFont.h"
#include "SkinUI/SkinUIElementsHandler.h"
#include "Widgets/Texts/GUISysParamTooltip.h"
#include "Widgets/Texts/GUISysStringTooltip.h"

#include <climits>

namespace Zephal::SkinEngine {

using Containers::IsAttributeEqual;

namespace {

bool IsBalloonStyle(const Containers::IConstNamedAttributes& attributes)
{
    return IsAttributeEqual(attributes, "tip_style", "balloon");
}

}  // namespace

const Graphics::IFont& CSkinUIElementsHandler::GetTooltipBaseFont()
{
    // A plain copy of the default font's description: tooltips start from the platform's
    // user-interface font whatever text style surrounds them.
    if (m_TooltipBaseFont == nullptr)
        m_TooltipBaseFont = std::make_unique<Graphics::CFont>(Graphics::CFontManager::GetInstance()->GetDefaultFont());
    return *m_TooltipBaseFont;
}

void CSkinUIElementsHandler::ApplyTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes)
{
    tooltip.SetBackgroundColor(
        Containers::GetColorAttribute(attributes, "background_color", tooltip.GetBackgroundColor()));
    tooltip.SetTextColor(Containers::GetColorAttribute(attributes, "text_color", tooltip.GetTextColor()));
    tooltip.SetDelay(ReadIntAttribute(attributes, "delay_ms", -1, -1, INT_MAX));
    tooltip.SetShowTime(ReadIntAttribute(attributes, "show_time_ms", -1, -1, INT_MAX));
    tooltip.SetShowOnClick(IsAttributeEqual(attributes, "show_on_click", "true"));
    Graphics::CSharedFont font(*Graphics::CFontManager::GetInstance(), GetTooltipBaseFont());
    ReadFontAttributes(font, attributes);
    tooltip.SetFont(font);
}

bool CSkinUIElementsHandler::OnTooltipElement(const Attributes& attributes)
{
    // Each tooltip is a native window: past the window's limit of native views none is made.
    if (!ChargeNativeView())
        return false;
    const bool balloon = IsBalloonStyle(attributes);
    GUI::Widgets::CTooltipBase* tooltip = nullptr;
    if (attributes.GetValue("string_id") != nullptr) {
        auto* stringTooltip =
            new DataModel::GUIWidgets::CGUISysStringTooltip(*m_SkinUI->GetSkinModel().GetStringPlaceholder(), balloon);
        ConnectConstString(&stringTooltip->GetViewer(), attributes, nullptr);
        tooltip = stringTooltip;
    } else {
        auto* textTooltip = new GUI::Widgets::CTooltip(balloon);
        textTooltip->SetText(attributes.GetValue("text"));
        tooltip = textTooltip;
    }
    m_SkinUI->AddNativeWidget(tooltip);
    ApplyTooltipAttributes(*tooltip, attributes);
    RequestOpenWindow(tooltip);
    return true;
}

bool CSkinUIElementsHandler::OnParamTooltipElement(const Attributes& attributes)
{
    if (!ChargeNativeView())
        return false;
    auto* tooltip = new DataModel::GUIWidgets::CGUISysParamTooltip(*m_SkinUI->GetSkinModel().GetParamPlaceholder(),
                                                                   IsBalloonStyle(attributes));
    ConnectConstParameter(&tooltip->GetViewer(), attributes);
    m_SkinUI->AddNativeWidget(tooltip);
    ApplyTooltipAttributes(*tooltip, attributes);
    const bool formatted = m_ModelFactory.ApplyValueFormatAttributes(tooltip->GetViewer().GetValueToText(), attributes);
    RequestOpenWindow(tooltip);
    return formatted;
}

}  // namespace Zephal::SkinEngine
