/*
 * Runs the general settings tab: a skin file path with a browse button, plus an optional "Use
 * global skin" switch and an optional refresh-rate box. The controls, wrappers and use-global link
 * are made once in the constructor and live as long as the pane. OnOpen only places them in the
 * content and lays them out, and TearDown undoes that placement so that the pane can be opened
 * again. The path box and browse button join the use-global link through enable wrappers that last
 * from one OnOpen to the next TearDown.
 */
#include "Settings/GeneralSettingsPane.h"

#include "Core/FilePath.h"
#include "Settings/SettingsLayout.h"

namespace Zephal::Audio::Plugin {

using namespace SettingsLayout;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;

namespace {

constexpr int kPathBoxWidth = 450;
constexpr int kPathBoxHeight = 20;
constexpr int kRateBoxWidth = 35;

}  // namespace

CGeneralSettingsPane::CGeneralSettingsPane(DataModel::CCaptureText& skinPath, Core::TValue<bool>* useGlobalSkin,
                                           Core::TValue<double>* refreshRate)
    : CWidgetEventsTarget(GetDefaultEventsHandler()), m_Content(MakePaneContentRoot(), true), m_SkinPath(skinPath),
      m_PathEditBox(skinPath)
{
    // Clicks on the browse button reach OnBrowse through a command the pane owns.
    m_BrowseCommand = std::make_unique<Core::TCommand<CGeneralSettingsPane>>(this, &CGeneralSettingsPane::OnBrowse);
    m_BrowseButton.GetClickedEventProvider().AddListener(m_BrowseCommand.get());
    if (useGlobalSkin != nullptr) {
        // Every path control receives 1 minus the flag: enabled exactly while the global skin is not used.
        m_UseGlobalLink = std::make_unique<DataModel::Objects::CMultipleCaptureParamLink>();
        m_UseGlobalLink->SetEnabled(true);
        m_UseGlobalLink->SetReverse(true);
        // The check box edits the flag through this wrapper, which the link reads as its source.
        m_UseGlobalWrapper = MakeFlagWrapper(*useGlobalSkin);
        m_UseGlobalLink->AddSource(m_UseGlobalWrapper.get());
        m_UseGlobalCheckBox = std::make_unique<CGUISysParamCheckBox>(*m_UseGlobalWrapper);
    }
    if (refreshRate != nullptr) {
        // Without a refresh rate, OnOpen shows no rate row.
        m_RateWrapper = MakeRefreshRateWrapper(*refreshRate);
        m_RateEditBox = std::make_unique<CGUISysParamTextEditBox>(*m_RateWrapper);
    }
}

CGeneralSettingsPane::~CGeneralSettingsPane()
{
    SetContent(nullptr, false);
    // The listener is removed first, so no click can reach the command once it is freed.
    m_BrowseButton.GetClickedEventProvider().RemoveListener(m_BrowseCommand.get());
    m_BrowseCommand.reset();
    TearDown();
    // The link lets go of the wrapper before the controls and the wrappers go.
    m_UseGlobalLink.reset();
    m_UseGlobalCheckBox.reset();
    m_UseGlobalWrapper.reset();
    m_RateEditBox.reset();
    m_RateWrapper.reset();
}

bool CGeneralSettingsPane::OnOpen(const GUI::IWindowCreateEvent& event)
{
    CWidgetEventsTarget::OnOpen(event);
    m_Content.CreateInParent(this);
    SetContent(&m_Content, false);

    Layout::CGroupLayoutCell root(0, 0, 15, 5, 5, Layout::kVertical);
    GUI::ILightWidget& contentRoot = *m_Content.GetRoot();
    if (m_UseGlobalCheckBox != nullptr) {
        Layout::CGroupLayoutCell& row = AddGroup(root, 0, 0, 5, Layout::kHorizontal, kLeft, kCentre);
        m_UseGlobalCheckBox->CreateInParent(&m_Content);
        m_UseGlobalCheckBox->InvalidateView();
        AddWidget(row, *m_UseGlobalCheckBox, kCentre, kCentre);
        m_UseGlobalLabel.GetText().SetText("Use global skin");
        // The labels are the pane's own members and are added to the root with false.
        contentRoot.AddChild(&m_UseGlobalLabel, false);
        AddLightWidget(row, m_UseGlobalLabel, kCentre, kCentre);
    }
    // One more root spacing before the path label.
    AddGroup(root, 0, 0, 0, Layout::kVertical, kCentre, kCentre);
    m_PathLabel.GetText().SetText("Skin file path:");
    contentRoot.AddChild(&m_PathLabel, false);
    AddLightWidget(root, m_PathLabel, kLeft, kCentre);

    Layout::CGroupLayoutCell& pathRow = AddGroup(root, 0, 0, 10, Layout::kHorizontal, kLeft, kCentre);
    m_PathEditBox.CreateInParent(&m_Content);
    // The path box gets a fixed size of 450 by 20.
    m_PathEditBox.SetSize(Core::C2DSize(kPathBoxWidth, kPathBoxHeight));
    m_PathEditBox.InvalidateView();
    // With no use-global flag this does nothing, and the box stays enabled.
    AddUseGlobalDependent(m_PathEditBox);
    AddWidget(pathRow, m_PathEditBox, kCentre, kCentre);
    m_BrowseButton.CreateInParent(&m_Content);
    m_BrowseButton.SetTitle("Browse...");
    m_BrowseButton.InvalidateView();
    AddUseGlobalDependent(m_BrowseButton);
    AddWidget(pathRow, m_BrowseButton, kCentre, kCentre);

    if (m_RateEditBox != nullptr) {
        Layout::CGroupLayoutCell& row = AddGroup(root, 0, 0, 5, Layout::kHorizontal, kLeft, kCentre);
        m_RateLabel.GetText().SetText("Output data refresh rate:");
        contentRoot.AddChild(&m_RateLabel, false);
        AddLightWidget(row, m_RateLabel, kCentre, kCentre);
        m_RateEditBox->CreateInParent(&m_Content);
        m_RateEditBox->InvalidateView();
        // Narrows the box to 35 while keeping the height it was created with.
        m_RateEditBox->SetSize(Core::C2DSize(kRateBoxWidth, m_RateEditBox->GetSize().height));
        auto& formatter = m_RateEditBox->GetTextControl().GetValueToText();
        // Whole numbers with no unit text: 50.0 reads "50", and the "Hz" label follows the box.
        formatter.SetFormat("%.0f");
        formatter.SetTemplate("{value}");
        AddWidget(row, *m_RateEditBox, kCentre, kCentre);
        m_UnitLabel.GetText().SetText("Hz");
        contentRoot.AddChild(&m_UnitLabel, false);
        AddLightWidget(row, m_UnitLabel, kCentre, kCentre);
    }
    root.Relayout();
    // The content takes the laid-out group's size.
    m_Content.SetSize(root.GetSize());
    return true;
}

void CGeneralSettingsPane::OnDestroy(const GUI::IEvent& event)
{
    TearDown();
    CWidgetEventsTarget::OnDestroy(event);
}

void CGeneralSettingsPane::TearDown()
{
    if (m_UseGlobalLink != nullptr) {
        // Forget every destination, keep the flag as the source.
        m_UseGlobalLink->Disconnect();
        // The link was made once in the constructor and serves every opening, so it must still
        // read the flag when the next OnOpen adds destinations.
        m_UseGlobalLink->AddSource(m_UseGlobalWrapper.get());
    }
    // The wrappers are freed only after the link has let go of them, and the next OnOpen makes new
    // ones.
    m_EnableWrappers.clear();
    // This takes the labels off the root, while the labels themselves survive for the next
    // opening.
    if (GUI::ILightWidget* root = m_Content.GetRoot())
        root->RemoveAllChildren();
}

void CGeneralSettingsPane::AddUseGlobalDependent(Core::IEnable& control)
{
    if (m_UseGlobalLink == nullptr)
        return;
    m_EnableWrappers.push_back(MakeEnableWrapper(control));
    m_UseGlobalLink->AddDestination(m_EnableWrappers.back().get());
}

void CGeneralSettingsPane::OnBrowse()
{
    // Without a chooser the button does nothing.
    if (m_FileChooser == nullptr)
        return;
    const char* current = m_SkinPath.GetText();
    // Only an existing file is offered as the starting point; a path that does not exist passes
    // null.
    const char* initialPath = current != nullptr && Core::CFilePath::Exists(current) ? current : nullptr;
    Core::CCharString chosen;
    // The path changes only when ChooseFile returns true; otherwise the old text stays.
    if (m_FileChooser->ChooseFile("Skin Files (*.xml)", "xml", initialPath, this, chosen))
        m_SkinPath.SetText(chosen.GetString());
}

}  // namespace Zephal::Audio::Plugin
