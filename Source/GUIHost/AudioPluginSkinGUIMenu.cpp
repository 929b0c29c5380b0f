// The plug-in window's menu, its About box and the documents and web pages it opens.
#include "Core/Command.h"
#include "Core/FilePath.h"
#include "DataModel/Action.h"
#include "GUIHost/AudioPluginSkinGUI.h"
#include "Platform/Menu.h"
#include "Platform/PlatformUtilities.h"
#include "Platform/PopupMenu.h"
#include "Platform/SystemServices.h"
#include "Plugin/AudioPluginPresets.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace Zephal::Audio::Plugin {

namespace {

using DataModel::Objects::CAction;
using DataModel::Objects::TActionWrapper;

// Stands in for the product's name in the About box's title and text when no product information
// is connected.
constexpr const char* kNoProductName = "This Plug-in";
// Both query paths are appended to the maker's address, which MakerWebAddressOf has already
// stripped of its trailing '/'.
constexpr const char* kWebsiteQuery = "/?plugin";
constexpr const char* kSkinsPageQuery = "/Skins/?plugin";

using CPresetCommand = Core::TArgCommandWrapper<Core::TArgCommand<CAudioPluginSkinGUI, int>>;
using CMenuAction = TActionWrapper<CAudioPluginSkinGUI>;

// A menu entry that runs a member function, deleted with the menu.
CMenuAction* MakeMenuAction(const char* title, CAudioPluginSkinGUI* gui, void (CAudioPluginSkinGUI::*run)())
{
    // Heap entries from here go to the menu with 1; the permanent member actions go with 0.
    return new CMenuAction(title, gui, run);
}

// A product text, "" for none.
const char* TextOf(const char* text)
{
    // Lets the string building below concatenate product texts without checking each one for null.
    return text != nullptr ? text : "";
}

bool FileExists(const char* path)
{
    // A null or empty path is refused before the file system is asked, so a product without a
    // manual or legal folder gets no menu entry for it.
    return path != nullptr && *path != '\0' && Core::CFilePath::Exists(path);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // The size check comes first so std::equal never reads past the end of text. Each char is cast
    // to unsigned char because std::tolower is undefined for negative values other than EOF.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::string MakerWebAddressOf(const char* description)
{
    std::string_view address(TextOf(description));
    std::size_t schemeLength = 0;
    for (std::string_view scheme : {"http://", "https://"})
        if (StartsWithIgnoringCase(address, scheme))
            schemeLength = scheme.size();
    // A description that is a text for people ("Multi-Track Spectrum Analyzer") names no page.
    const auto unfit = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F || c == '"'; };
    // A null or empty description has a scheme length of 0 and returns here. This is what makes
    // the later call to back() safe.
    if (schemeLength == 0 || std::any_of(address.begin(), address.end(), unfit))
        return "";
    // Only one '/' is removed: a description ending in "//" keeps one slash.
    if (address.back() == '/')
        address.remove_suffix(1);
    // Refuses a bare scheme and a "host" that begins with '/'.
    if (address.size() <= schemeLength || address[schemeLength] == '/')
        return "";
    return std::string(address);
}

// Expects the connected presets to be non-null, which OpenMenu checks first. Each entry's command
// keeps its own index and passes it to LoadFactoryPreset.
void CAudioPluginSkinGUI::AddFactoryPresets(GUI::IMenu& menu)
{
    IPresets* presets = m_Connections.GetPresets();
    auto* subMenu = new GUI::CMenu("Factory Presets");
    for (int index = 0; index < presets->GetCount(); ++index) {
        auto* entry =
            new CAction(new CPresetCommand(this, &CAudioPluginSkinGUI::LoadFactoryPreset, index), /*owned*/ true);
        entry->GetActionInfo().SetName(presets->GetAt(index).GetName());
        subMenu->AddItem(entry, 1);
    }
    menu.AddSubMenu(subMenu, 1);
    menu.AddSeparator();
}

void CAudioPluginSkinGUI::OpenMenu()
{
    GUI::CPopupMenu menu;
    // The checked-item position below depends on whether the factory submenu and its separator
    // come first.
    const bool hasFactoryPresets = m_Connections.GetPresets() != nullptr && m_Connections.GetPresets()->GetCount() > 0;
    if (hasFactoryPresets)
        AddFactoryPresets(menu);
    menu.AddItem(MakeMenuAction("Set Preset Skin...", this, &CAudioPluginSkinGUI::ChoosePresetSkin), 1);
    CMenuAction* useGlobal = MakeMenuAction("Use Global Skin", this, &CAudioPluginSkinGUI::UseGlobalSkin);
    // Greyed out while the preset already follows the global skin.
    useGlobal->SetEnabled(!m_UseDefaultSkin);
    menu.AddItem(useGlobal, 1);
    // The mark goes on a fixed position: the item right after the skin chooser.
    menu.SetItemChecked(hasFactoryPresets ? 3 : 1, m_UseDefaultSkin);
    menu.AddSeparator();
    if (m_UndoAction != nullptr || m_RedoAction != nullptr) {
        menu.AddItem(m_UndoAction.get(), 0);
        menu.AddItem(m_RedoAction.get(), 0);
        menu.AddSeparator();
    }
    // Loading and saving presets need the plug-in state; without it the entries are left out.
    if (HasInternals()) {
        menu.AddItem(&m_LoadPresetAction, 0);
        menu.AddItem(&m_SavePresetAction, 0);
    }
    menu.AddItem(MakeMenuAction("Preset Settings...", this, &CAudioPluginSkinGUI::OpenPresetSettings), 1);
    menu.AddItem(MakeMenuAction("Global Settings...", this, &CAudioPluginSkinGUI::OpenGlobalSettings), 1);
    menu.AddSeparator();
    const IAudioPluginDataPath* paths = m_Connections.GetDataPath();
    if (paths != nullptr && FileExists(paths->GetManualFilePath()))
        menu.AddItem(&m_ManualAction, 0);
    menu.AddItem(&m_WebsiteAction, 0);
    menu.AddItem(MakeMenuAction("Get More Skins", this, &CAudioPluginSkinGUI::OpenSkinsWebPage), 1);
    menu.AddSeparator();
    if (paths != nullptr && FileExists(paths->GetLegalFolderPath()))
        menu.AddItem(&m_LegalAction, 0);
    menu.AddItem(&m_AboutAction, 0);
    // The menu is a local, so it and every entry it owns go when OpenMenu returns, after tracking
    // ends.
    menu.Show(&m_SkinWindow, GUI::GetMouseScreenPosition());
}

Core::CCharString CAudioPluginSkinGUI::GetAboutTitle() const
{
    // Example: a product with a null name gives "About ".
    const DataModel::Objects::IConstProductInfo* product = m_Connections.GetProductInfo();
    return Core::CCharString(
        (std::string("About ") + (product != nullptr ? TextOf(product->GetName()) : kNoProductName)).c_str());
}

Core::CCharString CAudioPluginSkinGUI::GetAboutText() const
{
    const DataModel::Objects::IConstProductInfo* product = m_Connections.GetProductInfo();
    std::string text;
    if (product != nullptr)
        text = std::string(TextOf(product->GetName())) + " (v" + TextOf(product->GetVersion()) + ")";
    else
        text = kNoProductName;
    text += std::string("\nby ") + kMakerName;
    // No empty parentheses while the product has no web address.
    const std::string address = GetMakerWebAddress();
    if (!address.empty())
        text += " (" + address + ")";
    text += "\n";
    const std::pair<const char*, const char*> skinLines[] = {
        {"\nSkin: ", m_SkinWindow.GetName()},
        {"\nSkin design: ", m_SkinWindow.GetAuthor()},
        {"\nSkin comment: ", m_SkinWindow.GetComment()},
    };
    // Skin fields that are null or empty add no line at all.
    for (const auto& [label, value] : skinLines)
        if (value != nullptr && *value != '\0')
            text += std::string(label) + value;
    text += std::string("\nSkinning engine version: ") + m_SkinWindow.GetEngineVersion();
    if (product != nullptr)
        text += std::string("\n") + "\nCopyright " + TextOf(product->GetLegalNotice());
    return Core::CCharString(text.c_str());
}

void CAudioPluginSkinGUI::DisplayAbout()
{
    // The box is parented to the isolation view's native handle, the view the host holds.
    GUI::ShowMessageBox(m_IsolationView.GetNativeHandle(), GetAboutText(), GetAboutTitle(),
                        GUI::kInformationalAlertStyle);
}

std::string CAudioPluginSkinGUI::GetMakerWebAddress() const
{
    const DataModel::Objects::IConstProductInfo* product = m_Connections.GetProductInfo();
    // Without product information there is no address, so the About box shows none and the web
    // entries open nothing.
    return product != nullptr ? MakerWebAddressOf(product->GetDescription()) : std::string();
}

bool CAudioPluginSkinGUI::OpenMakerWebPage(const char* queryPath)
{
    const std::string address = GetMakerWebAddress();
    if (address.empty())
        return false;
    // A null query path adds nothing, so the bare address opens.
    return GUI::OpenDocument((address + TextOf(queryPath)).c_str(), m_IsolationView.GetNativeHandle());
}

void CAudioPluginSkinGUI::OpenWebsite()
{
    OpenMakerWebPage(kWebsiteQuery);
}

void CAudioPluginSkinGUI::OpenSkinsWebPage()
{
    OpenMakerWebPage(kSkinsPageQuery);
}

void CAudioPluginSkinGUI::OpenManual()
{
    const IAudioPluginDataPath* paths = m_Connections.GetDataPath();
    // Without data paths this passes "" to OpenDocument; the menu offers the entry only when the
    // manual file exists.
    GUI::OpenDocument(paths != nullptr ? paths->GetManualFilePath() : "", m_IsolationView.GetNativeHandle());
}

void CAudioPluginSkinGUI::OpenLegalInformation()
{
    const IAudioPluginDataPath* paths = m_Connections.GetDataPath();
    // Same pattern as OpenManual: the menu lists this entry only when the legal folder exists.
    GUI::OpenDocument(paths != nullptr ? paths->GetLegalFolderPath() : "", m_IsolationView.GetNativeHandle());
}

}  // namespace Zephal::Audio::Plugin
