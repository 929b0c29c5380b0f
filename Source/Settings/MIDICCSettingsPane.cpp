/*
 * Builds the MIDI control-change table when the pane's view opens, and owns what it makes so it
 * can take it all down in order. The values the controls edit are wrappers around the caller's
 * settings, kept in m_Values. Native controls are kept in m_Controls, while labels and end texts
 * are children of the content root. Multi-links carry values between them: the use-global flag to
 * each control's enable state, the All Parameters row to every row, and each Learn switch to its
 * row's copy links and to the other switches. TearDown disconnects every link before anything they
 * touch goes, and runs from both OnDestroy and the destructor.
 */
#include "Settings/MIDICCSettingsPane.h"

#include "GUI/LayoutTable.h"
#include "Graphics/Cursor.h"
#include "Settings/SettingsLayout.h"

#include <algorithm>

namespace Zephal::Audio::Plugin {

using namespace SettingsLayout;
using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::ICaptureParam;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamInteger;
using GUI::LightWidgets::CTextLightWidget;
using Layout::IGroupLayoutCell;

namespace {

// Sizes in pixels of the controls in each table row.
constexpr int kNumberBoxWidth = 30;
constexpr int kNumberBoxHeight = 20;
constexpr int kListWidth = 72;
constexpr int kListHeight = 22;
constexpr int kLearnWidth = 60;
constexpr int kLearnHeight = 25;
constexpr int kEndTextWidth = 70;
// Passed to SetPixelRange on each Min and Max text: the drag length that spans the value's range.
constexpr int kEndTextDragRange = 100;
constexpr int kVerticalSizeCursor = 7;
// Line-scroll steps of the pane, horizontal and vertical.
constexpr int kLineScrollH = 5;
constexpr int kLineScrollV = 20;

// The learn-exclusion link's combination: whatever switched on, every other switch goes off.
float AlwaysZero(DataModel::Objects::IConstFloatValueIterator&)
{
    return 0.0f;
}

// Returns a free-standing parameter that no setting backs. The pane keeps it through Keep. The
// Learn and enable switches use (kParamBoolean, 0, 1, 0, 0): off, with range 0 to 1.
std::unique_ptr<CCaptureParam> MakeOwnedParam(int type, float min, float max, float defaultValue, float value)
{
    auto param = std::make_unique<CCaptureParam>();
    param->GetParamInfo().CopyFrom(MakeSettingInfo(type, min, max, defaultValue));
    param->Set(value);
    return param;
}

}  // namespace

// Only stores the pointers; nothing is built until OnOpen, so SetOutputFlavour can still change
// the channel range.
CMIDICCSettingsPane::CMIDICCSettingsPane(IConstMIDICCMessage* learnMessage, const IConstSettingParams* parameters,
                                         Containers::IVector<IMIDICCSetting>* settings, Core::TValue<bool>* useGlobal)
    : CWidgetEventsTarget(GetDefaultEventsHandler()), m_Settings(settings), m_Parameters(parameters),
      m_LearnMessage(learnMessage), m_UseGlobal(useGlobal), m_Content(MakePaneContentRoot(), true)
{
    SetHorizontalLineScroll(kLineScrollH);
    SetVerticalLineScroll(kLineScrollV);
}

CMIDICCSettingsPane::~CMIDICCSettingsPane()
{
    // Detaches the content before TearDown empties it, so the scroll pane holds no reference to
    // the cleared adapter. TearDown leaves empty lists and null pointers, so running it again
    // after OnDestroy finds nothing to do.
    SetContent(nullptr, false);
    TearDown();
}

// Takes ownership into m_Values and hands back a reference. The reference stays valid when the
// vector grows, because the object itself does not move.
template <class T>
T& CMIDICCSettingsPane::Keep(std::unique_ptr<T> value)
{
    T& kept = *value;
    m_Values.push_back(std::move(value));
    return kept;
}

// Every control made through this is owned by m_Values' sibling list m_Controls, given a native
// view inside the content, and disabled while the use-global flag is set.
template <class T>
T& CMIDICCSettingsPane::KeepControl(std::unique_ptr<T> control)
{
    T& kept = *control;
    m_Controls.push_back(std::move(control));
    kept.CreateInParent(&m_Content);
    kept.InvalidateView();
    AddUseGlobalDependent(kept);
    return kept;
}

// Made enabled and owned by m_MultiLinks, so TearDown disconnects it with the rest.
CMultipleCaptureParamLink& CMIDICCSettingsPane::AddMultiLink(bool onChangeOnly)
{
    auto link = std::make_unique<CMultipleCaptureParamLink>();
    link->SetOnChangeOnly(onChangeOnly);
    link->SetEnabled(true);
    m_MultiLinks.push_back(std::move(link));
    return *m_MultiLinks.back();
}

// A throwaway label supplies the default text font. The three fonts are copies, so they outlive
// the probe: bold is built from regular, and bold-italic from bold.
void CMIDICCSettingsPane::BuildFonts()
{
    CTextLightWidget probe(true);
    m_RegularFont = std::make_unique<Graphics::CFont>(*probe.GetGraphics()->GetFont());
    m_RegularFont->SetHeight(kFontHeight);
    m_BoldFont = std::make_unique<Graphics::CFont>(*m_RegularFont);
    m_BoldFont->SetWeight(kBoldWeight);
    m_BoldItalicFont = std::make_unique<Graphics::CFont>(*m_BoldFont);
    m_BoldItalicFont->SetItalic(true);
}

// The label is handed to the content root with AddChild. m_Labels only points at it, for
// GetLabelTexts and for clearing in TearDown.
CTextLightWidget& CMIDICCSettingsPane::AddLabel(IGroupLayoutCell& cell, const char* text, const Graphics::IFont& font,
                                                int hAlign, int vAlign)
{
    auto* label = new CTextLightWidget(true);
    label->GetDrawer().SetFont(font);
    label->GetText().SetText(text);
    m_Content.GetRoot()->AddChild(label, true);
    AddLightWidget(cell, *label, hAlign, vAlign);
    m_Labels.push_back(label);
    return *label;
}

bool CMIDICCSettingsPane::OnOpen(const GUI::IWindowCreateEvent& event)
{
    CWidgetEventsTarget::OnOpen(event);
    // Without a learn message the two wrappers stay null, so every row's copy links have no source
    // and Learn copies nothing.
    if (m_LearnMessage != nullptr) {
        m_LearnChannel = &Keep(MakeLearnChannelWrapper(*m_LearnMessage, m_Output));
        m_LearnNumber = &Keep(MakeLearnNumberWrapper(*m_LearnMessage));
    }
    // Made before the rows, because each row's Learn switch joins it as both source and
    // destination.
    m_LearnExclusionLink = &AddMultiLink(true);
    m_LearnExclusionLink->SetMuxFunction(AlwaysZero);
    // The content needs its view before any control, since KeepControl creates each control inside
    // it.
    m_Content.CreateInParent(this);
    SetContent(&m_Content, false);

    Layout::CGroupLayoutCell root(0, 0, 15, 5, 15, Layout::kVertical);
    // Made before any control, because AddUseGlobalDependent does nothing while this is null.
    // Reverse makes a destination enabled exactly while the flag is clear.
    m_UseGlobalLink = &AddMultiLink(false);
    m_UseGlobalLink->SetReverse(true);
    // The fonts must exist before the header row uses them.
    BuildFonts();
    if (m_UseGlobal != nullptr) {
        auto& flag = Keep(MakeFlagWrapper(*m_UseGlobal));
        m_UseGlobalLink->AddSource(&flag);
        Layout::CGroupLayoutCell& row = AddGroup(root, 0, 0, 5, Layout::kHorizontal, kLeft, kCentre);
        // The check box itself never depends on the flag.
        auto box = std::make_unique<CGUISysParamCheckBox>(flag);
        m_UseGlobalCheckBox = box.get();
        m_Controls.push_back(std::move(box));
        m_UseGlobalCheckBox->CreateInParent(&m_Content);
        m_UseGlobalCheckBox->InvalidateView();
        AddWidget(row, *m_UseGlobalCheckBox, kCentre, kCentre);
        auto* label = new CTextLightWidget(true);
        label->GetText().SetText("Use global setting");
        m_Content.GetRoot()->AddChild(label, true);
        AddLightWidget(row, *label, kCentre, kCentre);
        m_Labels.push_back(label);
    }
    auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 10, 5);
    root.AddCell(table, Aligned(kCentre, kCentre), true);
    AddHeaderRow(*table);
    table->AddRow({-1.0f, kRowFromCells});
    AddAllParametersRow(*table);
    table->AddRow({-1.0f, kSeparatorHeight});
    // With either list missing there are no parameter rows, only the header and All Parameters
    // rows. For example, 5 settings and 3 parameters give rows 0 to 2.
    const int count = m_Settings != nullptr && m_Parameters != nullptr
                          ? std::min(m_Settings->GetCount(), m_Parameters->GetCount())
                          : 0;
    for (int i = 0; i < count; ++i)
        AddParameterRow(*table, i);
    // The layout gives its size only after Relayout. The content takes that size so the scrollers
    // cover the whole table.
    root.Relayout();
    m_Content.SetSize(root.GetSize());
    SetHasVerticalScroller(true);
    SetHasHorizontalScroller(true);
    return true;
}

void CMIDICCSettingsPane::AddHeaderRow(IGroupLayoutCell& tableCell)
{
    // A reference dynamic_cast, so a cell that is not a table throws std::bad_cast.
    auto& table = dynamic_cast<Layout::CTableLayoutCell&>(tableCell);
    table.AddRow({-1.0f, kRowFromCells});
    // A vertical group stacks a bold title over a regular second line in one column.
    const auto twoLines = [&](const char* title, const char* second) {
        Layout::CGroupLayoutCell& group = AddGroup(table, 0, 0, 0, Layout::kVertical, kCentre, kTop);
        AddLabel(group, title, *m_BoldFont, kCentre, kCentre);
        AddLabel(group, second, *m_RegularFont, kCentre, kCentre);
    };
    // The 11 cells line up with the columns of a parameter row: name, gap, channel, CC, enable, a
    // gap over Learn, two gaps, response, min, max.
    AddLabel(table, "Parameter Name", *m_BoldFont, kCentre, kTop);
    AddSpacer(table);
    // Must match the range MakeChannelInfo gives for the same flavour.
    twoLines("Channel", m_Output ? "(1-16)" : "(0-16)");
    twoLines("CC", "(0-127)");
    twoLines("Enable", "MIDI");
    AddSpacer(table);
    AddSpacer(table);
    AddSpacer(table);
    AddLabel(table, "Response", *m_BoldFont, kCentre, kTop);
    AddLabel(table, "Min", *m_BoldFont, kCentre, kTop);
    AddLabel(table, "Max", *m_BoldFont, kCentre, kTop);
}

void CMIDICCSettingsPane::AddAllParametersRow(IGroupLayoutCell& tableCell)
{
    auto& table = dynamic_cast<Layout::CTableLayoutCell&>(tableCell);
    table.AddRow({-1.0f, kRowFromCells});
    AddLabel(table, "All Parameters ", *m_BoldItalicFont, kLeft, kCentre);
    // In this row the gap fills the CC column, and the row ends after Response, so it has no Min
    // or Max.
    AddSpacer(table);

    const CSettingInfo channelInfo = MakeChannelInfo(m_Output);
    auto channel = std::make_unique<CCaptureParam>();
    channel->GetParamInfo().CopyFrom(channelInfo);
    channel->Set(channelInfo.GetDefault());
    CCaptureParam& allChannels = Keep(std::move(channel));
    m_AllRow.channel = &AddNumberBox(table, allChannels);
    // Every entry, also of the number already held, reaches the rows through the value-set event.
    m_AllChannelsLink = &AddMultiLink(true);
    m_AllChannelsLink->AddSource(&Keep(MakeCaptureParamWrapper(allChannels)));
    AddSpacer(table);

    // This switch feeds the link directly, not through a wrapper as the channel and response
    // values do.
    CCaptureParam& allEnable = Keep(MakeOwnedParam(kParamBoolean, 0.0f, 1.0f, 0.0f, 0.0f));
    m_AllRow.enable = &KeepControl(std::make_unique<CGUISysParamCheckBox>(allEnable));
    AddWidget(table, *m_AllRow.enable, kCentre, kCentre);
    m_AllEnableLink = &AddMultiLink(true);
    m_AllEnableLink->AddSource(&allEnable);
    AddSpacer(table);
    AddSpacer(table);
    AddSpacer(table);

    // An integer from 0 to 12, starting at 6.
    CCaptureParam& allResponses = Keep(MakeOwnedParam(kParamInteger, 0.0f, 12.0f, 6.0f, 6.0f));
    m_AllRow.response = &AddCurveList(table, allResponses);
    m_AllResponsesLink = &AddMultiLink(true);
    m_AllResponsesLink->AddSource(&Keep(MakeCaptureParamWrapper(allResponses)));
}

// Wires one parameter row. Its channel, enable and curve values are destinations of the All
// Parameters links, so a change there overwrites every row. The CC number and the Min and Max
// values have no such link.
void CMIDICCSettingsPane::AddParameterRow(IGroupLayoutCell& tableCell, int index)
{
    auto& table = dynamic_cast<Layout::CTableLayoutCell&>(tableCell);
    IMIDICCSetting& setting = m_Settings->GetAt(index);
    const ISettingInfo& paramInfo = m_Parameters->GetAt(index).GetInfo();
    CRow row;
    table.AddRow({-1.0f, kRowFromCells});

    // Learning copies the last message into the row while the row's switch is on.
    auto channelLearn = std::make_unique<CCaptureParamLink>(m_LearnChannel, nullptr);
    auto numberLearn = std::make_unique<CCaptureParamLink>(m_LearnNumber, nullptr);
    // The copy links start disabled; only the row's Learn switch turns them on, through the enable
    // wrappers below.
    channelLearn->SetEnabled(false);
    numberLearn->SetEnabled(false);
    auto& channelLearnSwitch = Keep(MakeEnableWrapper(*channelLearn));
    auto& numberLearnSwitch = Keep(MakeEnableWrapper(*numberLearn));

    const char* name = paramInfo.GetName();
    AddLabel(table, name != nullptr ? name : "", *m_RegularFont, kLeft, kCentre);
    AddSpacer(table);

    auto& channel = Keep(MakeChannelWrapper(setting, m_Output));
    channelLearn->SetDestination(&channel);
    m_AllChannelsLink->AddDestination(&channel);
    row.channel = &AddNumberBox(table, channel);

    auto& number = Keep(MakeNumberWrapper(setting));
    numberLearn->SetDestination(&number);
    row.number = &AddNumberBox(table, number);
    // The copy links go into m_LearnLinks only once their destinations are set, and TearDown
    // disconnects them before any value goes.
    m_LearnLinks.push_back(std::move(channelLearn));
    m_LearnLinks.push_back(std::move(numberLearn));

    auto& enable = Keep(MakeEnableWrapper(setting));
    m_AllEnableLink->AddDestination(&enable);
    row.enable = &KeepControl(std::make_unique<CGUISysParamCheckBox>(enable));
    AddWidget(table, *row.enable, kCentre, kCentre);

    CCaptureParam& learnSwitch = Keep(MakeOwnedParam(kParamBoolean, 0.0f, 1.0f, 0.0f, 0.0f));
    row.learnSwitch = &learnSwitch;
    m_LearnExclusionLink->AddSource(&learnSwitch);
    m_LearnExclusionLink->AddDestination(&learnSwitch);
    // Not on-change-only, so the Learn switch's value passes to both copy-link switches on each
    // set.
    CMultipleCaptureParamLink& learnLinks = AddMultiLink(false);
    learnLinks.AddSource(&learnSwitch);
    learnLinks.AddDestination(&channelLearnSwitch);
    learnLinks.AddDestination(&numberLearnSwitch);
    auto learn = std::make_unique<CGUISysParamCheckBox>(learnSwitch);
    learn->SetPushLook(true);
    learn->SetTitle("Learn");
    learn->SetSize(Core::C2DSize(kLearnWidth, kLearnHeight));
    row.learn = &KeepControl(std::move(learn));
    AddWidget(table, *row.learn, kCentre, kCentre);
    AddSpacer(table);
    AddSpacer(table);

    auto& curve = Keep(MakeCurveWrapper(setting));
    m_AllResponsesLink->AddDestination(&curve);
    row.response = &AddCurveList(table, curve);

    auto& min = Keep(MakeMinWrapper(setting, paramInfo));
    row.min = &AddEndText(table, min, paramInfo);
    auto& max = Keep(MakeMaxWrapper(setting, paramInfo));
    row.max = &AddEndText(table, max, paramInfo);
    m_Rows.push_back(row);
}

CGUISysParamTextEditBox& CMIDICCSettingsPane::AddNumberBox(IGroupLayoutCell& cell, ICaptureParam& value)
{
    auto box = std::make_unique<CGUISysParamTextEditBox>(value);
    box->SetSize(Core::C2DSize(kNumberBoxWidth, kNumberBoxHeight));
    // Shows the bare value with no unit or text form.
    box->GetTextControl().GetValueToText().SetTemplate("{value}");
    CGUISysParamTextEditBox& kept = KeepControl(std::move(box));
    AddWidget(cell, kept, kCentre, kCentre);
    return kept;
}

CGUISysParamDropDownList& CMIDICCSettingsPane::AddCurveList(IGroupLayoutCell& cell, ICaptureParam& value)
{
    auto list = std::make_unique<CGUISysParamDropDownList>(value);
    list->SetSize(Core::C2DSize(kListWidth, kListHeight));
    CGUISysParamDropDownList& kept = KeepControl(std::move(list));
    // Items are added in curve order, so a list index equals the curve value it sets.
    for (int curve = 0; curve < kMIDICurveCount; ++curve)
        kept.AddItem(GetMIDICurveDisplayName(curve));
    kept.SetFont(*m_RegularFont);
    // Redrawn again so the added items and the font show.
    kept.InvalidateView();
    AddWidget(cell, kept, kCentre, kCentre);
    return kept;
}

CGUIParamTextControl& CMIDICCSettingsPane::AddEndText(IGroupLayoutCell& cell, ICaptureParam& value,
                                                      const ISettingInfo& info)
{
    // A light widget, not a native control. It skips KeepControl, so it is given to the content
    // root and tied to the use-global flag by hand.
    auto* text = new CGUIParamTextControl(value, false);
    text->SetPixelRange(kEndTextDragRange);
    auto& formatter = text->GetTextViewer().GetValueToText();
    const char* unit = info.GetUnit();
    // The unit appears only when the parameter info has a non-empty one.
    formatter.SetTemplate(unit != nullptr && unit[0] != '\0' ? "{text_value} {unit}" : "{text_value}");
    formatter.SetSIPrefix(true);
    Graphics::CTextDrawer& drawer = text->GetGraphics()->GetTextDrawer();
    drawer.SetFont(*m_RegularFont);
    drawer.SetTextOptions(Graphics::CTextOptions{Graphics::CTextOptions::kSingleLine, 1, 2});
    drawer.SetAutoSize(false, true);
    // Fixed at 70 pixels wide; the height is whatever one line measures at that width.
    text->SetSize(Core::C2DSize(kEndTextWidth, drawer.MeasureText(kEndTextWidth, nullptr).height));
    // Dragged up and down like a knob: the vertical resize cursor.
    const std::unique_ptr<GUI::CCursor> cursor(GUI::CCursor::CreateSystemCursor(kVerticalSizeCursor));
    // When the system cursor cannot be made, the text keeps its default cursor.
    if (cursor != nullptr)
        text->SetCursor(cursor.get());
    m_Content.GetRoot()->AddChild(text, true);
    AddUseGlobalDependent(*text);
    AddLightWidget(cell, *text, kCentre, kCentre);
    return *text;
}

void CMIDICCSettingsPane::AddUseGlobalDependent(Core::IEnable& control)
{
    // This is a no-op without a flag, and also before OnOpen makes the link or after TearDown
    // clears it.
    if (m_UseGlobal == nullptr || m_UseGlobalLink == nullptr)
        return;
    m_UseGlobalLink->AddDestination(&Keep(MakeEnableWrapper(control)));
}

void CMIDICCSettingsPane::OnDestroy(const GUI::IEvent& event)
{
    // Links and controls go before the base class handles the destroy.
    TearDown();
    CWidgetEventsTarget::OnDestroy(event);
}

void CMIDICCSettingsPane::TearDown()
{
    // Disconnecting every link first stops values from passing into controls or wrappers as they
    // are destroyed.
    for (auto& link : m_LearnLinks)
        link->Disconnect();
    for (auto& link : m_MultiLinks)
        link->Disconnect();
    m_LearnLinks.clear();
    m_MultiLinks.clear();
    m_UseGlobalLink = m_LearnExclusionLink = m_AllChannelsLink = m_AllEnableLink = m_AllResponsesLink = nullptr;
    m_UseGlobalCheckBox = nullptr;
    m_Rows.clear();
    m_AllRow = CRow();
    m_Controls.clear();
    m_Labels.clear();
    // Labels and end texts are children of the root, so this removes them after their pointers are
    // dropped.
    if (GUI::ILightWidget* root = m_Content.GetRoot())
        root->RemoveAllChildren();
    // Newest first: a wrapper goes before the parameter it listens to.
    while (!m_Values.empty())
        m_Values.pop_back();
    // The learn wrappers were destroyed with m_Values.
    m_LearnChannel = m_LearnNumber = nullptr;
}

std::vector<const char*> CMIDICCSettingsPane::GetLabelTexts() const
{
    // With a use-global flag, its label comes first, then the header labels in column order.
    std::vector<const char*> texts;
    for (CTextLightWidget* label : m_Labels)
        texts.push_back(label->GetText().GetText());
    return texts;
}

}  // namespace Zephal::Audio::Plugin
