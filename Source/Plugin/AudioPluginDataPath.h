#pragma once

#include "Core/CharString.h"

namespace Zephal::Audio::Plugin {

// The plug-in's fixed file locations. Two folders hold them: the data folder installed beside the
// module file (for a module /A/B/Name, the folder /A/B/Name data), which the plug-in only reads,
// and the per-user folder "Vellmar Audio/<module name>" inside the user's preferences folder.
// Every getter answers text owned by the object, "" (never null) when the path is unknown; the
// texts never change after construction and are read from any thread without a lock.
class IAudioPluginDataPath
{
public:
    virtual const char* GetModelFilePath() const = 0;           // data folder/Model/model.model
    virtual const char* GetSharedModelFilePath() const = 0;     // data folder/Model/shared.model
    virtual const char* GetManualFilePath() const = 0;          // data folder/manual.pdf
    virtual const char* GetGlobalSettingsFilePath() const = 0;  // per-user folder/global.pref
    virtual const char* GetDefaultSkinFilePath() const = 0;     // data folder/Skins/default.xml
    virtual const char* GetFactoryPresetsFilePath() const = 0;  // data folder/Presets/factory.presets
    virtual const char* GetLegalFolderPath() const = 0;         // data folder/Legal
    // The data folder itself, the base of relative skin paths.
    virtual const char* GetDataFolderPath() const = 0;
    virtual ~IAudioPluginDataPath() = default;
};

// The paths as strings, empty until a derived class fills them.
class CAudioPluginFilePathsBase : public virtual IAudioPluginDataPath
{
public:
    const char* GetModelFilePath() const override { return m_ModelFile; }
    const char* GetSharedModelFilePath() const override { return m_SharedModelFile; }
    const char* GetManualFilePath() const override { return m_ManualFile; }
    const char* GetGlobalSettingsFilePath() const override { return m_GlobalSettingsFile; }
    const char* GetDefaultSkinFilePath() const override { return m_DefaultSkinFile; }
    const char* GetFactoryPresetsFilePath() const override { return m_FactoryPresetsFile; }
    const char* GetLegalFolderPath() const override { return m_LegalFolder; }
    const char* GetDataFolderPath() const override { return m_DataFolder; }

protected:
    Core::CCharString m_ModelFile;
    Core::CCharString m_SharedModelFile;
    Core::CCharString m_ManualFile;
    Core::CCharString m_GlobalSettingsFile;
    Core::CCharString m_DefaultSkinFile;
    Core::CCharString m_FactoryPresetsFile;
    Core::CCharString m_LegalFolder;
    Core::CCharString m_DataFolder;
};

// The paths of the module that holds this code (the plug-in's module file), computed once at
// construction. Building it creates the per-user folder's three levels when missing (mode 0700; an
// existing folder is left as it is). Without a preferences folder the settings file has no path,
// so the global settings are neither read nor written anywhere else (such as the working folder).
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase
{
public:
    CAudioPluginDllFilePaths();
    // The same computation for a given module file and preferences folder (null: none).
    CAudioPluginDllFilePaths(const char* modulePath, const char* preferencesFolder);

private:
    void SetUp(const char* modulePath, const char* preferencesFolder);
};

// The maker folder inside the preferences folder.
constexpr const char* kMakerFolderName = "Vellmar Audio";

// The module name: the module file's name without its last extension ("x.y.z" gives "x.y").
Core::CCharString GetModuleName(const char* modulePath);

// The data folder of the module file: its folder followed by the module name and " data"; "" for
// an empty module path. Neither tested nor created. A new array for the caller (delete[]); the
// first form takes the module that holds this code.
void GetPluginDataFolder(char*& folder);
void GetPluginDataFolder(const char* modulePath, char*& folder);

// A skin path as the plug-in state and the global settings store it: relative to the data folder
// when it lies inside it, else the normalised path. The folder is compared letter by letter, as
// this system's file names are: "/a/Data" is not "/a/data", and stripping it would make
// MakeSkinPathAbsolute give back another file. An empty data folder strips nothing.
Core::CCharString MakeSkinPathRelative(const char* path, const char* dataFolder);
// The stored form back: a path beginning with '/' stays, else it is put under the data folder
// (an empty data folder leaves it as it is).
Core::CCharString MakeSkinPathAbsolute(const char* path, const char* dataFolder);

// base/makerFolder/pluginFolder, creating each level when missing (results ignored). Without a base
// (null or "") nothing is created and the result is null. A new array for the caller.
void MakeSettingsPath(const char* base, const char* makerFolder, const char* pluginFolder, char*& path);

// The per-user folder for the maker folder: the preferences folder, the maker folder and the name
// of the module that holds this code, each created when missing; null without a preferences
// folder. A new array for the caller.
void GetUserSettingsFolder(const char* makerFolder, char*& folder);

}  // namespace Zephal::Audio::Plugin
