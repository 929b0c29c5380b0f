/*
 * Builds what the settings panes lay out with: a content root filled with a system colour, and
 * cells that wrap a native widget, a light widget or a new nested group. Every cell is placed by
 * alignment alone through Aligned and handed to the group with AddCell. AddGroup returns the new
 * group so the caller can fill it after it is already in place.
 */
#include "Settings/SettingsLayout.h"

#include "GUI/GraphicsLightWidget.h"
#include "GUI/LightWidgetLayoutCell.h"
#include "GUI/WidgetLayoutCell.h"
#include "Graphics/2DGraphicsBase.h"
#include "Platform/SystemColor.h"

namespace Zephal::Audio::Plugin::SettingsLayout {

GUI::ILightWidget* MakePaneContentRoot()
{
    // The system colour is read once, here, when the root is built.
    return new GUI::LightWidgets::CGraphicsLightWidget(
        new Graphics::CColorDrawer(GUI::GetSystemColor(kTextBackgroundColour), true), 1);
}

Layout::CLayoutOptions Aligned(int hAlign, int vAlign)
{
    Layout::CLayoutOptions options;
    options.SetHAlign(hAlign);
    options.SetVAlign(vAlign);
    // Negative relative sizes and zero flex leave each cell at the size its content gives instead
    // of a share of the group.
    options.SetRelativeWidth(-1.0f);
    options.SetRelativeHeight(-1.0f);
    options.SetFlex(0.0f);
    return options;
}

void AddWidget(Layout::IGroupLayoutCell& group, GUI::IWidget& widget, int hAlign, int vAlign)
{
    // The cell holds the widget by reference, so the widget must stay alive for as long as the
    // group keeps the cell.
    auto* cell = new GUI::CWidgetLayoutCell(widget, 0, 0, 0, Layout::kVertical);
    group.AddCell(cell, Aligned(hAlign, vAlign), true);
}

void AddLightWidget(Layout::IGroupLayoutCell& group, GUI::ILightWidget& widget, int hAlign, int vAlign)
{
    auto* cell = new GUI::CLightWidgetLayoutCell(widget, 0, 0, 0, Layout::kVertical);
    group.AddCell(cell, Aligned(hAlign, vAlign), true);
}

Layout::CGroupLayoutCell& AddGroup(Layout::IGroupLayoutCell& group, int hMargin, int vMargin, int spacing,
                                   int layoutType, int hAlign, int vAlign)
{
    auto* cell = new Layout::CGroupLayoutCell(0, 0, hMargin, vMargin, spacing, layoutType);
    group.AddCell(cell, Aligned(hAlign, vAlign), true);
    // The reference points at the cell the group now holds, so it stays usable for filling while
    // the group keeps it.
    return *cell;
}

void AddSpacer(Layout::IGroupLayoutCell& group)
{
    // A group with no cells of its own, used only to take up a slot.
    AddGroup(group, 0, 0, 0, Layout::kVertical, kCentre, kCentre);
}

}  // namespace Zephal::Audio::Plugin::SettingsLayout
