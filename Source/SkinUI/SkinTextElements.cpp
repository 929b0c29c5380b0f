// The text elements: a fixed text, a string or a parameter's value drawn in the inherited text style
// (TEXT, TEXT_FIELD, PARAM_TEXT), the native edit boxes over a string or a parameter (TEXT_EDIT_BOX,
// PARAM_TEXT_EDIT_BOX), and LOAD_FONT, which makes a font file of the skin available to its fonts.

#include "Core/AttributeReaders.h"
#include "Core/MessageLog.h"
#include "GUI/TextLightWidget.h"
#include "Graphics/Font.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinUIElementsHandler.h"
#include "Widgets/Texts/GUIStringEditableViewer.h"
#include "Widgets/Texts/GUIStringViewer.h"
#include "Widgets/Texts/GUISysParamTextEditBox.h"
#include "Widgets/Texts/GUISysStringEditBox.h"
#include "Widgets/Texts/ParamTextWidget.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace Zephal::SkinEngine {

using Containers::GetColorAttribute;
using Containers::IsAttributeEqual;
using Core::IMessageLog;
using namespace DataModel::GUIWidgets;

namespace {

// The initial size of a drawn text and whether the skin gave its width.
struct CTextSize
{
    Core::C2DSize size;
    bool widthGiven;
};

// "width" and "height" (-1, the measured size, when absent); without a width the text never breaks
// into words, and the dimensions without a number follow the text, measured once here (the drawer
// held its size while the element set its text and style: see HoldTextSize).
CTextSize SizeTextDrawer(CSkinUIElementsHandler& handler, Graphics::CTextDrawer& drawer,
                         const Containers::IConstNamedAttributes& attributes)
{
    const int width = handler.ReadIntAttribute(attributes, "width", -1, -1, CSkinUIElementsHandler::kMaxPixels);
    const int height = handler.ReadIntAttribute(attributes, "height", -1, -1, CSkinUIElementsHandler::kMaxPixels);
    if (width == -1) {
        Graphics::CTextOptions options = drawer.GetTextOptions();
        options.flags &= ~Graphics::CTextOptions::kWordBreak;
        drawer.SetTextOptions(options);
    }
    drawer.SetAutoSize(width == -1, height == -1);
    if (width != -1 && height != -1)
        return {{width, height}, true};
    // A measured size is held within the skin's limit like a given one, so that a long text cannot
    // make the layout's sums overflow.
    const Core::C2DSize measured = drawer.MeasureText(width == -1 ? 0 : width, nullptr);
    const int measuredWidth = std::min(measured.width, CSkinUIElementsHandler::kMaxPixels);
    const int measuredHeight = std::min(measured.height, CSkinUIElementsHandler::kMaxPixels);
    return {{width == -1 ? measuredWidth : width, height == -1 ? measuredHeight : height}, width != -1};
}

}  // namespace

bool CSkinUIElementsHandler::OnTextElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    GUI::ILightWidget* widget = nullptr;
    Graphics::CTextDrawer* drawer = nullptr;
    if (attributes.GetValue("string_id") != nullptr) {
        auto* viewer = new CGUIStringViewer(*m_SkinUI->GetSkinModel().GetStringPlaceholder(), true);
        HoldTextSize(viewer->GetDrawer());
        ConnectConstString(&viewer->GetStringViewer(), attributes, nullptr);
        widget = viewer;
        drawer = &viewer->GetDrawer();
    } else {
        auto* text = new GUI::LightWidgets::CTextLightWidget(true);
        HoldTextSize(text->GetDrawer());
        const char* value = attributes.GetValue("value");
        if (value != nullptr && std::strlen(value) > kMaxTextBytes) {
            LogAtElement(IMessageLog::kWarning, "attribute \"value\" is longer than " + std::to_string(kMaxTextBytes) +
                                                    " bytes: the rest is cut");
            text->GetText().SetText(std::string(Graphics::CTextDrawer::ShownText(value)).c_str());
        } else {
            text->GetText().SetText(value != nullptr ? value : "");
        }
        widget = text;
        drawer = &text->GetDrawer();
    }
    const bool styled = ApplyTextDrawerAttributes(*drawer, attributes);
    const CTextSize text = SizeTextDrawer(*this, *drawer, attributes);
    const bool opened = OpenWidgetCommon(widget, attributes, false, text.size, false, false, true);
    return styled && opened;
}

bool CSkinUIElementsHandler::OnTextFieldElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* field = new CGUIStringEditableViewer(*m_SkinUI->GetSkinModel().GetStringPlaceholder(), true);
    HoldTextSize(field->GetDrawer());
    ConnectString(&field->GetStringControl(), attributes, nullptr);
    const bool styled = ApplyTextDrawerAttributes(field->GetDrawer(), attributes);
    const CTextSize text = SizeTextDrawer(*this, field->GetDrawer(), attributes);
    const bool opened = OpenWidgetCommon(field, attributes, true, text.size, false, false, true);
    m_SkinUI->AddCaptureObject(&field->GetStringControl());
    return styled && opened;
}

bool CSkinUIElementsHandler::OnParamTextElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* widget = new CGUIParamTextWidget(*m_SkinUI->GetSkinModel().GetParamPlaceholder(), true);
    HoldTextSize(widget->GetDrawer());
    ConnectConstParameter(&widget->GetViewer(), attributes);
    const bool styled = ApplyTextDrawerAttributes(widget->GetDrawer(), attributes);
    const bool formatted = m_ModelFactory.ApplyValueFormatAttributes(widget->GetViewer().GetValueToText(), attributes);
    const CTextSize text = SizeTextDrawer(*this, widget->GetDrawer(), attributes);
    const bool opened = OpenWidgetCommon(widget, attributes, false, text.size, false, false, text.widthGiven);
    return styled && formatted && opened;
}

bool CSkinUIElementsHandler::OnTextEditBoxElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* box = new CGUISysStringEditBox(*m_SkinUI->GetSkinModel().GetStringPlaceholder());
    ConnectString(&box->GetStringControl(), attributes, nullptr);
    const bool opened = OpenNativeEditBox(box, attributes);
    m_SkinUI->AddCaptureObject(&box->GetStringControl());
    return opened;
}

bool CSkinUIElementsHandler::OnParamTextEditBoxElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* box = new CGUISysParamTextEditBox(*m_SkinUI->GetSkinModel().GetParamPlaceholder());
    ConnectParameter(&box->GetTextControl(), attributes, nullptr);
    const bool formatted =
        m_ModelFactory.ApplyValueFormatAttributes(box->GetTextControl().GetValueToText(), attributes);
    const bool opened = OpenNativeEditBox(box, attributes);
    m_SkinUI->AddCaptureObject(&box->GetTextControl());
    return formatted && opened;
}

bool CSkinUIElementsHandler::OpenNativeEditBox(GUI::Widgets::CTextEditBoxBase* box, const Attributes& attributes)
{
    box->SetTextColor(GetCurrentTextColor());
    const Graphics::CColor background = GetColorAttribute(attributes, "background_color", box->GetBackgroundColor());
    const Graphics::CColor editDefault =
        GetColorAttribute(attributes, "background_color", box->GetEditBackgroundColor());
    box->SetBackgroundColor(background);
    box->SetEditBackgroundColor(GetColorAttribute(attributes, "background_edit_color", editDefault));
    box->SetBordered(!IsAttributeEqual(attributes, "show_edges", "false"));
    box->SetFont(GetCurrentFont());
    box->SetUpdateWhileTyping(IsAttributeEqual(attributes, "change_on_type", "true"));
    const bool applied = ApplyNativeWidgetProperties(*box, attributes);
    const Core::C2DSize size(ReadIntAttribute(attributes, "width", 100, 0, kMaxPixels),
                             ReadIntAttribute(attributes, "height", 20, 0, kMaxPixels));
    const bool opened = OpenNativeWidget(box, attributes, size, false, false, true);
    return applied && opened;
}

bool CSkinUIElementsHandler::OnLoadFontElement(const Attributes& attributes)
{
    const std::unique_ptr<char[]> path{m_Parser != nullptr ? m_Parser->GetFilePathAttribute(attributes, "file")
                                                           : nullptr};
    if (attributes.GetValue("file") == nullptr) {
        Log(IMessageLog::kError, "Cannot load font. \"file\" attribute missing.");
        return false;
    }
    // A file outside the skin's folders was refused, and reported, by the lookup.
    if (path == nullptr)
        return false;
    Graphics::UnloadFontFile(path.get());
    const bool loaded = Graphics::LoadFontFile(path.get());
    // Kept whether or not it loaded: the skin's close unloads every file it named.
    m_SkinUI->AddLoadedFontFile(path.get());
    if (!loaded)
        Log(IMessageLog::kError, ("Could not load font " + std::string(path.get())).c_str());
    return loaded;
}

}  // namespace Zephal::SkinEngine
