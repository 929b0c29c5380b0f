// The layout elements (COLUMN, ROW, CELL, LAYER_STACK, TABLE, TABLE_ROW), the attribute steps they
// share with the widget cells, and the layout properties an element with an id publishes.

#include "Core/AttributeReaders.h"
#include "Core/MessageLog.h"
#include "GUI/LayoutGroup.h"
#include "GUI/LayoutOptions.h"
#include "GUI/LayoutTable.h"
#include "GUI/LightWidgetLayoutCell.h"
#include "GUI/WidgetLayoutCell.h"
#include "SkinUI/SkinPublishing.h"
#include "SkinUI/SkinUIElementsHandler.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Zephal::SkinEngine {

using Containers::IsAttributeEqual;
using Core::IMessageLog;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamInteger;
using DataModel::Objects::kParamReal;

namespace {

// Value texts of the published alignment properties, in the order of the values
// ApplyMarginAttributes and ApplyAlignmentAttributes set: 0 for left or top, 1 for center, 2 for
// right or bottom.
constexpr const char* kHAlignTexts = "left;center;right";
constexpr const char* kVAlignTexts = "top;center;bottom";
// A format with no decimals, used for pixel properties and also for the real-valued flex property.
constexpr const char* kPixelFormat = "%.0f";

// The margins and spacing every cell creator reads, each limited so that sums cannot overflow.
struct CCellSpacing
{
    int hMargin;
    int vMargin;
    int spacing;
};

// "margin" is only the default of both "h_margin" and "v_margin", so either one overrides it; for
// example margin="4" h_margin="10" gives {10, 4, 0}, spacing defaulting to 0.
CCellSpacing ReadCellSpacing(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes)
{
    constexpr int kLimit = CSkinUIElementsHandler::kMaxPixels;
    const int margin = handler.ReadIntAttribute(attributes, "margin", 0, -kLimit, kLimit);
    return {handler.ReadIntAttribute(attributes, "h_margin", margin, -kLimit, kLimit),
            handler.ReadIntAttribute(attributes, "v_margin", margin, -kLimit, kLimit),
            handler.ReadIntAttribute(attributes, "spacing", 0, -kLimit, kLimit)};
}

// Only "row" and "layer_stack" are recognised; an absent layout_type, "column" or any other text
// gives a vertical layout.
int ReadLayoutType(const Containers::IConstNamedAttributes& attributes)
{
    if (IsAttributeEqual(attributes, "layout_type", "row"))
        return Layout::kHorizontal;
    if (IsAttributeEqual(attributes, "layout_type", "layer_stack"))
        return Layout::kStack;
    return Layout::kVertical;
}

// A property in pixels whose published range the skin may give (default -100 to 100).
CPublishedProperty PixelProperty(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes,
                                 const char* key, const char* label, const char* minName, const char* maxName)
{
    // An integer property with no value texts, so DescribePublishedProperty shows its values
    // through the pixel format.
    return {key,
            label,
            kParamInteger,
            handler.ReadFloatAttribute(attributes, minName, -100.0f),
            handler.ReadFloatAttribute(attributes, maxName, 100.0f),
            nullptr,
            kPixelFormat};
}

// "width" and "height" as fixed pixels, -1 for an absent (or unreadable) dimension.
Core::C2DSize ReadFixedSize(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes)
{
    // The default and the least value are both -1, so -1 stands for an absent dimension and 0 is a
    // real size.
    constexpr int kLimit = CSkinUIElementsHandler::kMaxPixels;
    return {handler.ReadIntAttribute(attributes, "width", -1, -1, kLimit),
            handler.ReadIntAttribute(attributes, "height", -1, -1, kLimit)};
}

// Automatic sizing on the axes that have no fixed dimension, and the fixed ones applied.
void ApplyFixedSize(Layout::IGroupLayoutCell& cell, const Core::C2DSize& size)
{
    // The size is passed whole, so an automatic axis still carries its -1 into SetFixedSize.
    cell.SetAutoWidth(size.width == -1);
    cell.SetAutoHeight(size.height == -1);
    cell.SetFixedSize(size);
}

}  // namespace

// --- Readers ------------------------------------------------------------------------------------------

bool CSkinUIElementsHandler::ReadPercentageAttribute(const Attributes& attributes, const char* name, float& fraction)
{
    // Only text ending in '%' counts as a percentage, so a plain number leaves fraction unchanged
    // and returns false; the empty-text test keeps strlen(text) - 1 from wrapping.
    const char* text = attributes.GetValue(name);
    if (text == nullptr || text[0] == '\0' || text[std::strlen(text) - 1] != '%')
        return false;
    // The NaN default tells apart text the float reader cannot read; for example "50%" gives 0.5,
    // while a number too large for a float fails the finite test.
    const float number = ReadFloatAttribute(attributes, name, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(number))
        return false;
    fraction = number * 0.01f;
    return std::isfinite(fraction);
}

// --- Group elements ----------------------------------------------------------------------------------

bool CSkinUIElementsHandler::OpenGroupElement(const Attributes& attributes, int layoutType)
{
    // The text style pushed here is popped by the matching ...ElementEnd handler.
    PushTextStyle(attributes);
    const CCellSpacing spacing = ReadCellSpacing(*this, attributes);
    const Core::C2DSize size = ReadFixedSize(*this, attributes);
    // A -1 (automatic) dimension is built as 0 here, while ApplyFixedSize below still receives the
    // raw -1 to turn on automatic sizing.
    auto* cell = new Layout::CGroupLayoutCell(std::max(size.width, 0), std::max(size.height, 0), spacing.hMargin,
                                              spacing.vMargin, spacing.spacing, layoutType);
    const bool grouped = ApplyGroupLayoutAttributes(*cell, attributes);
    ApplyFixedSize(*cell, size);
    // Run even when the group attributes failed, so the cell is always placed in its parent and
    // pushed; the two results are joined only afterwards.
    const bool placed = ApplyCellOptions(*cell, attributes);
    return grouped && placed;
}

bool CSkinUIElementsHandler::OnColumnElement(const Attributes& attributes)
{
    return OpenGroupElement(attributes, Layout::kVertical);
}

bool CSkinUIElementsHandler::OnRowElement(const Attributes& attributes)
{
    return OpenGroupElement(attributes, Layout::kHorizontal);
}

bool CSkinUIElementsHandler::OnCellElement(const Attributes& attributes)
{
    // CELL is the one group whose layout comes from its "layout_type" attribute.
    return OpenGroupElement(attributes, ReadLayoutType(attributes));
}

bool CSkinUIElementsHandler::OnLayerStackElement(const Attributes& attributes)
{
    return OpenGroupElement(attributes, Layout::kStack);
}

bool CSkinUIElementsHandler::OnColumnElementEnd()
{
    // Shared by every group element, since each of their openers pushes exactly one text style.
    PopTextStyle();
    return true;
}

bool CSkinUIElementsHandler::OnRowElementEnd()
{
    return OnColumnElementEnd();
}

bool CSkinUIElementsHandler::OnCellElementEnd()
{
    return OnColumnElementEnd();
}

bool CSkinUIElementsHandler::OnLayerStackElementEnd()
{
    return OnColumnElementEnd();
}

// --- Tables --------------------------------------------------------------------------------------------

bool CSkinUIElementsHandler::OnTableElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    constexpr int kLimit = kMaxPixels;
    const CCellSpacing spacing = ReadCellSpacing(*this, attributes);
    // Either direction's spacing defaults to the common "spacing", itself 0 when absent.
    const int hSpacing = ReadIntAttribute(attributes, "h_spacing", spacing.spacing, -kLimit, kLimit);
    const int vSpacing = ReadIntAttribute(attributes, "v_spacing", spacing.spacing, -kLimit, kLimit);
    // Built at zero size; a fixed width or height is applied by ApplyFixedSize below.
    auto* table = new Layout::CTableLayoutCell(0, 0, spacing.hMargin, spacing.vMargin, hSpacing, vSpacing);
    // Pushed before the cell options, and popped by OnTableElementEnd, so TABLE_ROW elements
    // inside find this table.
    PushTable(table);
    // A failed publication of the table's margins does not fail the element.
    ApplyMarginAttributes(*table, attributes);
    ApplyFixedSize(*table, ReadFixedSize(*this, attributes));
    return ApplyCellOptions(*table, attributes);
}

bool CSkinUIElementsHandler::OnTableElementEnd()
{
    // Pops in the reverse order of OnTableElement's pushes.
    PopTable();
    PopTextStyle();
    return true;
}

bool CSkinUIElementsHandler::OnTableRowElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    // Captured before the lookup: while the table stack is empty, the new row is also handed to
    // the skin UI below.
    const bool rootTable = m_TableStack.empty();
    Layout::CTableLayoutCell* table = GetCurrentTable();
    if (table == nullptr) {
        Log(IMessageLog::kError, "Cannot TABLE_ROW element outside a TABLE element.");
        return false;
    }
    // first is a fraction of the table's height, second a height in pixels, -1 meaning unset;
    // "25%" gives {0.25, -1}, "40" gives {-1, 40}, and an unreadable percentage leaves both at -1.
    Layout::CTableLayoutCell::CRowOptions options{-1.0f, -1};
    float fraction = 0.0f;
    const char* height = attributes.GetValue("height");
    if (height != nullptr && height[0] != '\0' && height[std::strlen(height) - 1] == '%') {
        if (ReadPercentageAttribute(attributes, "height", fraction))
            options.first = fraction;
    } else {
        // Without a '%' the height is pixels from 0 to kMaxPixels, -1 when absent.
        options.second = ReadIntAttribute(attributes, "height", -1, 0, kMaxPixels);
    }
    table->AddRow(options);
    if (rootTable)
        if (Layout::ITableLayoutRow* row = table->GetCurrentRow())
            m_SkinUI->AddTableRow(row);
    return true;
}

bool CSkinUIElementsHandler::OnTableRowElementEnd()
{
    PopFontAndColor();
    return true;
}

// --- Shared steps ----------------------------------------------------------------------------------------

bool CSkinUIElementsHandler::ApplyGroupLayoutAttributes(Layout::CGroupLayoutCell& group, const Attributes& attributes)
{
    // Nothing is published without an id, or once the margin publications failed; the margin
    // result is then returned as it is.
    const bool margins = ApplyMarginAttributes(group, attributes);
    const char* id = GetElementId(attributes);
    if (id == nullptr || !margins)
        return margins;
    const CPublishedProperty layout{"layout_type", "Layout", kParamInteger, 0.0f, 2.0f, "horizontal;vertical;stack",
                                    nullptr};
    // A failed layout publication returns false at once, so the spacing is never published.
    if (!PublishElementProperty(*this, id, layout, &group, &Layout::CGroupLayoutCell::GetLayoutType,
                                &Layout::CGroupLayoutCell::SetLayoutType, nullptr))
        return false;
    const CPublishedProperty spacing =
        PixelProperty(*this, attributes, "spacing", "Spacing", "min_spacing", "max_spacing");
    return PublishElementProperty(*this, id, spacing, &group, &Layout::CGroupLayoutCell::GetSpacing,
                                  &Layout::CGroupLayoutCell::SetSpacing, nullptr);
}

bool CSkinUIElementsHandler::ApplyMarginAttributes(Layout::IGroupLayoutCell& group, const Attributes& attributes)
{
    // Center is the default, and any value other than the two recognised ones keeps it.
    int hAlign = 1;
    if (IsAttributeEqual(attributes, "internal_h_align", "left"))
        hAlign = 0;
    else if (IsAttributeEqual(attributes, "internal_h_align", "right"))
        hAlign = 2;
    int vAlign = 1;
    if (IsAttributeEqual(attributes, "internal_v_align", "top"))
        vAlign = 0;
    else if (IsAttributeEqual(attributes, "internal_v_align", "bottom"))
        vAlign = 2;
    group.SetInternalAlign({hAlign, vAlign});
    // Only the exact text "false" hides the cell; any other value, or none, shows it.
    group.SetDisplay(!IsAttributeEqual(attributes, "display", "false"));

    // The alignment and display are always applied; the margins themselves were set by the cell's
    // constructor and are only published here.
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    using Layout::IGroupLayoutCell;
    using Layout::ILayoutCell;
    const CPublishedProperty hMargin =
        PixelProperty(*this, attributes, "h_margin", "H Margin", "min_h_margin", "max_h_margin");
    const CPublishedProperty vMargin =
        PixelProperty(*this, attributes, "v_margin", "V Margin", "min_v_margin", "max_v_margin");
    const CPublishedProperty hInternal{
        "internal_h_align", "Internal H-Align", kParamInteger, 0.0f, 2.0f, kHAlignTexts, nullptr};
    const CPublishedProperty vInternal{
        "internal_v_align", "Internal V-Align", kParamInteger, 0.0f, 2.0f, kVAlignTexts, nullptr};
    const CPublishedProperty display{"display", "Display", kParamBoolean, 0.0f, 1.0f, "false;true", nullptr};
    // The chain stops at the first failed publication, leaving the later properties unpublished.
    return PublishElementProperty(*this, id, hMargin, &group, &IGroupLayoutCell::GetHMargin,
                                  &IGroupLayoutCell::SetHMargin, nullptr) &&
           PublishElementProperty(*this, id, vMargin, &group, &IGroupLayoutCell::GetVMargin,
                                  &IGroupLayoutCell::SetVMargin, nullptr) &&
           PublishElementProperty(*this, id, hInternal, &group, &IGroupLayoutCell::GetInternalHAlign,
                                  &IGroupLayoutCell::SetInternalHAlign, nullptr) &&
           PublishElementProperty(*this, id, vInternal, &group, &IGroupLayoutCell::GetInternalVAlign,
                                  &IGroupLayoutCell::SetInternalVAlign, nullptr) &&
           PublishElementProperty(*this, id, display, &group, &ILayoutCell::GetDisplay, &ILayoutCell::SetDisplay,
                                  nullptr);
}

bool CSkinUIElementsHandler::ApplyCellOptions(Layout::IGroupLayoutCell& cell, const Attributes& attributes)
{
    // With no current group the cell is placed nowhere and only pushed.
    Layout::IGroupLayoutCell* parent = GetCurrentGroup();
    bool result = true;
    if (parent != nullptr) {
        Layout::ILayoutOptions* options = parent->AddCell(&cell, Layout::CLayoutOptions(), true);
        if (options == nullptr) {
            // Nobody took the cell (a table before its first row): the skin UI deletes it at close.
            Log(IMessageLog::kWarning,
                (std::string(GetParser() != nullptr ? GetParser()->GetCurrentElementName() : "") +
                 ": the element is not shown: no layout cell takes it (a TABLE element before its first TABLE_ROW)")
                    .c_str());
            m_SkinUI->AddLayoutGroup(&cell);
        } else {
            // The alignment result becomes the method's result only when the parent accepted the
            // cell; a refused cell still returns true.
            result = ApplyAlignmentAttributes(options, attributes);
            // Of the accepted cells, only those placed directly in the root group are registered
            // with the skin UI.
            if (parent == m_RootState.group)
                m_SkinUI->AddLayoutGroup(&cell);
        }
    }
    // Pushed in every case, accepted or not.
    PushCell(&cell);
    return result;
}

bool CSkinUIElementsHandler::ApplyAlignmentAttributes(Layout::ILayoutOptions* options, const Attributes& attributes)
{
    // No options (a cell the parent refused) means nothing to apply and no failure.
    if (options == nullptr)
        return true;
    // An absent or unrecognised alignment leaves the options' own default untouched.
    if (IsAttributeEqual(attributes, "h_align", "left"))
        options->SetHAlign(0);
    else if (IsAttributeEqual(attributes, "h_align", "right"))
        options->SetHAlign(2);
    if (IsAttributeEqual(attributes, "v_align", "top"))
        options->SetVAlign(0);
    else if (IsAttributeEqual(attributes, "v_align", "bottom"))
        options->SetVAlign(2);
    // A position is set only when the attribute is present, so an absent one keeps the default
    // rather than becoming 0.
    if (attributes.GetValue("h_position") != nullptr)
        options->SetHPosition(ReadIntAttribute(attributes, "h_position", 0, -kMaxPixels, kMaxPixels));
    if (attributes.GetValue("v_position") != nullptr)
        options->SetVPosition(ReadIntAttribute(attributes, "v_position", 0, -kMaxPixels, kMaxPixels));
    float fraction = 0.0f;
    // Only percentage widths and heights are read here; pixel sizes reach the cell through
    // ReadFixedSize or the caller's size.
    if (ReadPercentageAttribute(attributes, "width", fraction))
        options->SetRelativeWidth(fraction);
    if (ReadPercentageAttribute(attributes, "height", fraction))
        options->SetRelativeHeight(fraction);
    // Unlike the other options, flex is always set, to 0 when absent.
    options->SetFlex(ReadFloatAttribute(attributes, "flex", 0.0f));

    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    using Layout::ILayoutOptions;
    const CPublishedProperty hAlign{"h_align", "H Align", kParamInteger, 0.0f, 2.0f, kHAlignTexts, nullptr};
    const CPublishedProperty vAlign{"v_align", "V Align", kParamInteger, 0.0f, 2.0f, kVAlignTexts, nullptr};
    const CPublishedProperty flex{"flex", "Flex", kParamReal, 0.0f, 100.0f, nullptr, kPixelFormat};
    // Unlike the cell properties, these three are published with the options' changed event.
    Core::IEventProvider* changed = &options->GetChangedEvent();
    return PublishElementProperty(*this, id, hAlign, options, &ILayoutOptions::GetHAlign, &ILayoutOptions::SetHAlign,
                                  changed) &&
           PublishElementProperty(*this, id, vAlign, options, &ILayoutOptions::GetVAlign, &ILayoutOptions::SetVAlign,
                                  changed) &&
           PublishElementProperty(*this, id, flex, options, &ILayoutOptions::GetFlex, &ILayoutOptions::SetFlex,
                                  changed);
}

// --- Widget cells --------------------------------------------------------------------------------------

namespace {

// Steps 4 to 8 shared by both widget-cell creators.
template <class Cell>
Cell* FinishWidgetCell(CSkinUIElementsHandler& handler, Cell* cell, const Containers::IConstNamedAttributes& attributes,
                       const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool applySize)
{
    cell->SetAutoWidth(autoWidth);
    cell->SetAutoHeight(autoHeight);
    // A fixed size is applied only when applySize holds and at least one axis is fixed, and then
    // with both dimensions; for example autoWidth true and autoHeight false still passes
    // size.width along.
    if ((!autoWidth || !autoHeight) && applySize)
        cell->SetFixedSize(size);
    const bool grouped = handler.ApplyGroupLayoutAttributes(*cell, attributes);
    // Both steps run before either result is checked, so a failing cell is still placed and pushed
    // before nullptr is returned.
    const bool placed = handler.ApplyCellOptions(*cell, attributes);
    const char* id = GetElementId(attributes);
    if (!grouped || !placed)
        return nullptr;
    if (id == nullptr)
        return cell;
    // No label, so DescribePublishedProperty names the property by its key; "Hide;Show" maps 0 to
    // hidden and 1 to shown.
    const CPublishedProperty visible{"visible", nullptr, kParamBoolean, 0.0f, 1.0f, "Hide;Show", nullptr};
    return PublishElementProperty(handler, id, visible, cell, &Cell::IsVisible, &Cell::SetVisible, nullptr) ? cell
                                                                                                            : nullptr;
}

}  // namespace

GUI::CWidgetLayoutCell* CSkinUIElementsHandler::CreateWidgetLayoutCell(GUI::IWidget& widget,
                                                                       const Attributes& attributes,
                                                                       const Core::C2DSize& size, bool autoWidth,
                                                                       bool autoHeight, bool applySize)
{
    const CCellSpacing spacing = ReadCellSpacing(*this, attributes);
    // A widget cell takes the same margins, spacing and layout type as a group cell, but no fixed
    // size at construction: FinishWidgetCell applies it.
    auto* cell = new GUI::CWidgetLayoutCell(widget, spacing.hMargin, spacing.vMargin, spacing.spacing,
                                            ReadLayoutType(attributes));
    return FinishWidgetCell(*this, cell, attributes, size, autoWidth, autoHeight, applySize);
}

GUI::CLightWidgetLayoutCell* CSkinUIElementsHandler::CreateLightWidgetLayoutCell(GUI::ILightWidget& widget,
                                                                                 const Attributes& attributes,
                                                                                 const Core::C2DSize& size,
                                                                                 bool autoWidth, bool autoHeight,
                                                                                 bool applySize)
{
    const CCellSpacing spacing = ReadCellSpacing(*this, attributes);
    // Same steps as CreateWidgetLayoutCell, for a light widget.
    auto* cell = new GUI::CLightWidgetLayoutCell(widget, spacing.hMargin, spacing.vMargin, spacing.spacing,
                                                 ReadLayoutType(attributes));
    return FinishWidgetCell(*this, cell, attributes, size, autoWidth, autoHeight, applySize);
}

// --- Publication -----------------------------------------------------------------------------------------

void DescribePublishedProperty(DataModel::Objects::CParamInfo& target, const char* name,
                               const CPublishedProperty& property, float defaultValue)
{
    // The description is built complete in a local and copied into the target in one step at the
    // end.
    DataModel::Objects::CParamInfo prepared(kParamReal, 0.0f, 0.0f, 0.0f, "", "", "", nullptr, 1);
    // The label is shown when there is one, else the key name given by the caller.
    prepared.SetName(property.label != nullptr ? property.label : name);
    prepared.SetMin(property.min);
    prepared.SetMax(property.max);
    // Value texts win over a format; the enumeration starts at the property's minimum, so the
    // layout property's texts map 0, 1, 2 in order.
    if (property.valueTexts != nullptr)
        prepared.SetValueToText(
            new DataModel::Objects::CEnumToText(property.valueTexts, static_cast<int>(property.min)), 1);
    else if (property.format != nullptr)
        prepared.SetValueToText(new DataModel::Objects::CParamValueToText(property.format, false, "{value}"), 1);
    prepared.SetDefault(defaultValue);
    // The type is set last, after the default; the local starts as a real parameter.
    prepared.SetType(property.type);
    target.CopyFrom(prepared);
}

}  // namespace Zephal::SkinEngine
