#pragma once

#include "Plugin/AudioPluginDataPath.h"
#include "Plugin/AudioPluginDefaultSettings.h"
#include "Plugin/StaticSettings.h"

#include <memory>
#include <mutex>
#include <utility>

namespace Zephal::Audio::Plugin {

// The file paths (Paths, an IAudioPluginDataPath) and the global settings built over them, loaded at
// most once. The paths are complete before the settings are built.
template <class Paths>
class TAudioPluginConfig : public virtual IStaticSettings
{
public:
    template <class... Arguments>
    explicit TAudioPluginConfig(Arguments&&... arguments)
        : m_Paths(std::forward<Arguments>(arguments)...), m_DefaultSettings(&m_Paths)
    {
    }
    TAudioPluginConfig(const TAudioPluginConfig&) = delete;
    TAudioPluginConfig& operator=(const TAudioPluginConfig&) = delete;
    ~TAudioPluginConfig() override = default;

    void LoadGlobalSettings(const ParamInfos& inputs, const ParamInfos& outputs) override
    {
        std::lock_guard<std::mutex> guard(m_LoadLock);
        if (m_Loaded)
            return;
        m_DefaultSettings.SetParameters(inputs, outputs);
        m_DefaultSettings.Load();
        m_Loaded = true;
    }
    CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_DefaultSettings; }
    const IAudioPluginDataPath& GetFilePaths() override { return m_Paths; }

    bool IsLoaded()
    {
        std::lock_guard<std::mutex> guard(m_LoadLock);
        return m_Loaded;
    }

private:
    std::mutex m_LoadLock;
    bool m_Loaded = false;
    Paths m_Paths;
    CAudioPluginDefaultSettings m_DefaultSettings;
};

using CAudioPluginConfig = TAudioPluginConfig<CAudioPluginDllFilePaths>;

// The configuration of the plug-in module that holds this code, shared by every instance of the
// process: the first call builds it (its paths create the per-user folder), later calls hand out the
// same object for as long as any holder keeps it; after the last holder let it go, the next call
// builds and loads it afresh. Any thread; two first calls at once still build one object.
std::shared_ptr<IStaticSettings> GetStaticSettings();

}  // namespace Zephal::Audio::Plugin
