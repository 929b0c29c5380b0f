#pragma once

#include "Core/ContainerInterfaces.h"
#include "DataModel/ParamInfo.h"

namespace Zephal::Audio::Plugin {

class CAudioPluginDefaultSettings;
class IAudioPluginDataPath;

// What every plug-in instance of the process shares: the file paths and the global settings, loaded
// once per process. Any thread.
class IStaticSettings
{
public:
    using ParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;

    // The first call sizes the global settings to the given parameter descriptions and loads them
    // from "global.pref"; later calls do nothing, whatever lists they are given.
    virtual void LoadGlobalSettings(const ParamInfos& inputs, const ParamInfos& outputs) = 0;
    virtual CAudioPluginDefaultSettings& GetDefaultSettings() = 0;
    virtual const IAudioPluginDataPath& GetFilePaths() = 0;
    virtual ~IStaticSettings() = default;
};

}  // namespace Zephal::Audio::Plugin
