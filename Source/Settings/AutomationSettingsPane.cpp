/*
 * Builds the automation tab's scrollable content each time the window opens and frees it on
 * destroy. OnOpen lays out a vertical group holding an optional use-global row and a table. Each
 * table row gets a check box bound to a wrapper over its setting. Capture-parameter links join the
 * switches: a reversed link runs from the use-global flag to the switches' enable states, and an
 * on-change-only link runs from the "All Parameters " switch to each row's wrapper. The pane owns
 * the boxes, wrappers, links and fonts, and TearDown frees them so that no link or box outlives
 * the wrapper it points at.
 */
#include "Settings/AutomationSettingsPane.h"

#include "GUI/LayoutTable.h"
#include "Settings/SettingsLayout.h"

#include <algorithm>

namespace Zephal::Audio::Plugin {

using namespace SettingsLayout;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::kParamBoolean;
using GUI::LightWidgets::CTextLightWidget;

namespace {

constexpr int kAllRowGroupHeight = 15;

}  // namespace

CAutomationSettingsPane::CAutomationSettingsPane(const IConstSettingParams* parameters,
                                                 Containers::IVector<IAutomationSetting>* settings,
                                                 Core::TValue<bool>* useGlobal)
    : CWidgetEventsTarget(GetDefaultEventsHandler()), m_Settings(settings), m_Parameters(parameters),
      m_UseGlobal(useGlobal), m_Content(MakePaneContentRoot(), true)
{
    // Scroll steps per line: 5 sideways, 20 vertically.
    SetHorizontalLineScroll(5);
    SetVerticalLineScroll(20);
}

CAutomationSettingsPane::~CAutomationSettingsPane()
{
    // The content is detached from the pane before TearDown removes its children and frees its
    // controls.
    SetContent(nullptr, false);
    TearDown();
}

CTextLightWidget& CAutomationSettingsPane::AddLabel(Layout::IGroupLayoutCell& cell, const char* text,
                                                    const Graphics::IFont* font, int hAlign, int vAlign)
{
    auto* label = new CTextLightWidget(true);
    // A null font keeps the label's own font.
    if (font != nullptr)
        label->GetDrawer().SetFont(*font);
    label->GetText().SetText(text);
    m_Content.GetRoot()->AddChild(label, true);
    AddLightWidget(cell, *label, hAlign, vAlign);
    return *label;
}

CGUISysParamCheckBox& CAutomationSettingsPane::AddCheckBox(Layout::IGroupLayoutCell& cell,
                                                           DataModel::Objects::ICaptureParam& value)
{
    auto box = std::make_unique<CGUISysParamCheckBox>(value);
    CGUISysParamCheckBox& kept = *box;
    // The pane keeps the box in m_Controls, so the returned reference stays valid until TearDown
    // clears that vector.
    m_Controls.push_back(std::move(box));
    kept.CreateInParent(&m_Content);
    kept.InvalidateView();
    AddWidget(cell, kept, kCentre, kCentre);
    return kept;
}

bool CAutomationSettingsPane::OnOpen(const GUI::IWindowCreateEvent& event)
{
    CWidgetEventsTarget::OnOpen(event);
    m_Content.CreateInParent(this);
    SetContent(&m_Content, false);

    Layout::CGroupLayoutCell root(0, 0, 15, 5, 15, Layout::kVertical);
    m_MultiLinks.push_back(std::make_unique<CMultipleCaptureParamLink>());
    // Reversed, each destination receives 1 minus the flag, so ticking "Use global setting"
    // disables every switch added through AddUseGlobalDependent.
    m_UseGlobalLink = m_MultiLinks.back().get();
    m_UseGlobalLink->SetEnabled(true);
    m_UseGlobalLink->SetReverse(true);
    if (m_UseGlobal != nullptr) {
        m_Values.push_back(MakeFlagWrapper(*m_UseGlobal));
        // The cast turns the stored read-only parameter back into the wrapper type, which the link
        // and the box take.
        auto& flag = dynamic_cast<CBoolValueWrapper&>(*m_Values.back());
        m_UseGlobalLink->AddSource(&flag);
        Layout::CGroupLayoutCell& row = AddGroup(root, 0, 0, 5, Layout::kHorizontal, kLeft, kCentre);
        m_UseGlobalCheckBox = &AddCheckBox(row, flag);
        AddLabel(row, "Use global setting", nullptr, kCentre, kCentre);
    }
    auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 10, 5);
    root.AddCell(table, Aligned(kCentre, kCentre), true);

    // A throwaway label supplies the default font. The three fonts derive from it in turn: regular
    // at kFontHeight, then bold, then bold italic.
    CTextLightWidget probe(true);
    m_RegularFont = std::make_unique<Graphics::CFont>(*probe.GetGraphics()->GetFont());
    m_RegularFont->SetHeight(kFontHeight);
    m_BoldFont = std::make_unique<Graphics::CFont>(*m_RegularFont);
    m_BoldFont->SetWeight(kBoldWeight);
    m_BoldItalicFont = std::make_unique<Graphics::CFont>(*m_BoldFont);
    m_BoldItalicFont->SetItalic(true);

    // Header row: the name column, the spacer column, and a two-line "Enable Automation" heading
    // over the switch column.
    table->AddRow({-1.0f, kRowFromCells});
    AddLabel(*table, "Parameter Name", m_BoldFont.get(), kCentre, kTop);
    AddSpacer(*table);
    Layout::CGroupLayoutCell& enableHeader = AddGroup(*table, 0, 0, 0, Layout::kVertical, kCentre, kTop);
    AddLabel(enableHeader, "Enable", m_BoldFont.get(), kCentre, kCentre);
    AddLabel(enableHeader, "Automation", m_BoldFont.get(), kCentre, kCentre);
    // An empty row between the header and the "All Parameters " row.
    table->AddRow({-1.0f, kRowFromCells});

    table->AddRow({-1.0f, kRowFromCells});
    AddLabel(*table, "All Parameters ", m_BoldItalicFont.get(), kLeft, kCentre);
    // This group of height kAllRowGroupHeight takes the spacer column's place in this row.
    auto* allGap = new Layout::CGroupLayoutCell(0, kAllRowGroupHeight, 0, 0, 0, Layout::kVertical);
    table->AddCell(allGap, Aligned(kCentre, kCentre), true);
    auto allEnable = std::make_unique<CCaptureParam>();
    // A boolean 0...1 parameter starting at 0, so the switch starts clear.
    allEnable->GetParamInfo().CopyFrom(MakeSettingInfo(kParamBoolean, 0.0f, 1.0f, 0.0f));
    CCaptureParam& allParam = *allEnable;
    m_Values.push_back(std::move(allEnable));
    m_AllBox = &AddCheckBox(*table, allParam);
    AddUseGlobalDependent(*m_AllBox);
    m_MultiLinks.push_back(std::make_unique<CMultipleCaptureParamLink>());
    CMultipleCaptureParamLink& allLink = *m_MultiLinks.back();
    // Only changes of the switch reach the rows: opening leaves each row at its stored state, and
    // a later tick or clear sets all of them.
    allLink.SetOnChangeOnly(true);
    allLink.AddSource(&allParam);
    allLink.SetEnabled(true);

    table->AddRow({-1.0f, kSeparatorHeight});
    // Rows are limited to the shorter list, and either pointer null gives no rows. Example: 8
    // settings and 6 parameters give 6 rows.
    const int count = m_Settings != nullptr && m_Parameters != nullptr
                          ? std::min(m_Settings->GetCount(), m_Parameters->GetCount())
                          : 0;
    for (int i = 0; i < count; ++i) {
        table->AddRow({-1.0f, kRowFromCells});
        const char* name = m_Parameters->GetAt(i).GetInfo().GetName();
        // A null name shows as an empty label.
        AddLabel(*table, name != nullptr ? name : "", m_RegularFont.get(), kLeft, kCentre);
        AddSpacer(*table);
        m_Values.push_back(MakeEnableWrapper(m_Settings->GetAt(i)));
        auto& enable = dynamic_cast<CEnableWrapper&>(*m_Values.back());
        // Each row is a destination of the all-switch link and, given a flag, of the use-global
        // link.
        allLink.AddDestination(&enable);
        CGUISysParamCheckBox& box = AddCheckBox(*table, enable);
        AddUseGlobalDependent(box);
        m_RowBoxes.push_back(&box);
    }
    root.Relayout();
    // The content takes the laid-out group's size, which the scrollers then cover.
    m_Content.SetSize(root.GetSize());
    SetHasVerticalScroller(true);
    SetHasHorizontalScroller(true);
    return true;
}

void CAutomationSettingsPane::AddUseGlobalDependent(Core::IEnable& control)
{
    // Before OnOpen has made the link, or without a flag, the control is left as it is.
    if (m_UseGlobal == nullptr || m_UseGlobalLink == nullptr)
        return;
    // The wrapper goes into m_Values so that TearDown frees it with the others.
    m_Values.push_back(MakeEnableWrapper(control));
    m_UseGlobalLink->AddDestination(&dynamic_cast<CEnableWrapper&>(*m_Values.back()));
}

void CAutomationSettingsPane::OnDestroy(const GUI::IEvent& event)
{
    TearDown();
    CWidgetEventsTarget::OnDestroy(event);
}

void CAutomationSettingsPane::TearDown()
{
    // Links go first because they hold pointers into m_Values.
    for (auto& link : m_MultiLinks)
        link->Disconnect();
    m_MultiLinks.clear();
    m_UseGlobalLink = nullptr;
    m_UseGlobalCheckBox = nullptr;
    m_AllBox = nullptr;
    m_RowBoxes.clear();
    // The boxes are built on parameters held in m_Values, so they are freed before those
    // parameters.
    m_Controls.clear();
    if (GUI::ILightWidget* root = m_Content.GetRoot())
        root->RemoveAllChildren();
    // Newest first: a wrapper goes before the parameter it listens to.
    while (!m_Values.empty())
        m_Values.pop_back();
}

}  // namespace Zephal::Audio::Plugin
