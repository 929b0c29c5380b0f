/*
 * Computes the plug-in's file locations from a module file path and a preferences folder. Helpers
 * hand out new char arrays through Duplicate; callers inside this file wrap them with Owned so
 * they are freed once copied. SetUp builds the data folder and the per-user folder first, then
 * fills the path strings of the base class from them.
 */
#include "Plugin/AudioPluginDataPath.h"

#include "Core/FilePath.h"
#include "Core/ModulePath.h"
#include "Desktop/Services/PreferencesFolder.h"

#include <initializer_list>
#include <memory>

namespace Zephal::Audio::Plugin {

namespace {

// Takes a new[] array so it is freed with delete[] when the holder goes; a null array gives an
// empty holder.
std::unique_ptr<char[]> Owned(char* text)
{
    return std::unique_ptr<char[]>(text);
}

// Appends each component in order, e.g. "/A/B/Name data" with {"Model", "model.model"} gives
// "/A/B/Name data/Model/model.model".
Core::CCharString Joined(const char* base, std::initializer_list<const char*> components)
{
    Core::CFilePath path(base);
    for (const char* component : components)
        path.Append(component);
    return Core::CCharString(path.GetString());
}

}  // namespace

Core::CCharString GetModuleName(const char* modulePath)
{
    const auto name = Owned(Core::CFilePath(modulePath).GetFileNameWithoutExtension());
    return Core::CCharString(name.get());
}

void GetPluginDataFolder(const char* modulePath, char*& folder)
{
    // An empty module path still yields a new "" array, never null, so callers may read its first
    // character.
    if (modulePath == nullptr || *modulePath == '\0') {
        folder = Core::CCharString("").Duplicate();
        return;
    }
    // For "/A/B/Name.vst" this takes "/A/B" and the name "Name", giving "/A/B/Name data".
    const auto parent = Owned(Core::CFilePath(modulePath).GetFolder());
    Core::CCharString component = GetModuleName(modulePath);
    component.Append(" data");
    Core::CFilePath path(parent.get());
    path.Append(component);
    folder = Core::CCharString(path.GetString()).Duplicate();
}

void GetPluginDataFolder(char*& folder)
{
    const Core::CModulePath module = Core::CModulePath::GetModuleOf(nullptr);
    GetPluginDataFolder(module.GetPath(), folder);
}

void MakeSettingsPath(const char* base, const char* makerFolder, const char* pluginFolder, char*& path)
{
    // Only the base is created with its parents; the two lower levels are made one at a time under
    // it.
    if (base == nullptr || *base == '\0') {
        path = nullptr;
        return;
    }
    Core::CFilePath settings(base);
    settings.CreateFolderAndParents();
    settings.Append(makerFolder);
    settings.CreateFolder();
    settings.Append(pluginFolder);
    settings.CreateFolder();
    path = Core::CCharString(settings.GetString()).Duplicate();
}

void GetUserSettingsFolder(const char* makerFolder, char*& folder)
{
    char* preferences = nullptr;
    Desktop::GetPreferencesFolder(preferences);
    const auto ownedPreferences = Owned(preferences);
    const Core::CModulePath module = Core::CModulePath::GetModuleOf(nullptr);
    // The preferences array is still held here, so it is valid while MakeSettingsPath reads it; a
    // null preferences folder yields a null result.
    MakeSettingsPath(preferences, makerFolder, GetModuleName(module.GetPath()), folder);
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths()
{
    char* preferences = nullptr;
    Desktop::GetPreferencesFolder(preferences);
    const auto ownedPreferences = Owned(preferences);
    const Core::CModulePath module = Core::CModulePath::GetModuleOf(nullptr);
    SetUp(module.GetPath(), preferences);
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const char* modulePath, const char* preferencesFolder)
{
    SetUp(modulePath, preferencesFolder);
}

void CAudioPluginDllFilePaths::SetUp(const char* modulePath, const char* preferencesFolder)
{
    char* dataFolder = nullptr;
    GetPluginDataFolder(modulePath, dataFolder);
    const auto ownedData = Owned(dataFolder);
    char* userFolder = nullptr;
    // The user folder may come back null; the data folder never does.
    MakeSettingsPath(preferencesFolder, kMakerFolderName, GetModuleName(modulePath), userFolder);
    const auto ownedUser = Owned(userFolder);

    m_DataFolder = dataFolder;
    // An empty data folder leaves every data path "" rather than building relative names that
    // would resolve against the working folder.
    if (*dataFolder != '\0') {
        m_ModelFile = Joined(dataFolder, {"Model", "model.model"});
        m_SharedModelFile = Joined(dataFolder, {"Model", "shared.model"});
        m_ManualFile = Joined(dataFolder, {"manual.pdf"});
        m_DefaultSkinFile = Joined(dataFolder, {"Skins", "default.xml"});
        m_FactoryPresetsFile = Joined(dataFolder, {"Presets", "factory.presets"});
        m_LegalFolder = Joined(dataFolder, {"Legal"});
    }
    // Without a user folder the settings path stays "".
    if (userFolder != nullptr)
        m_GlobalSettingsFile = Joined(userFolder, {"global.pref"});
}

Core::CCharString MakeSkinPathRelative(const char* path, const char* dataFolder)
{
    Core::CFilePath file(path);
    file.MakeRelative(dataFolder);  // leaves the normalised path when the folder is not a prefix
    return Core::CCharString(file.GetString());
}

// Reverses MakeSkinPathRelative: "Skins/x.xml" under "/A/B/Name data" becomes "/A/B/Name
// data/Skins/x.xml".
Core::CCharString MakeSkinPathAbsolute(const char* path, const char* dataFolder)
{
    Core::CFilePath file(path);
    file.MakeAbsolute(dataFolder);  // leaves a path beginning with '/' as it is
    return Core::CCharString(file.GetString());
}

}  // namespace Zephal::Audio::Plugin
