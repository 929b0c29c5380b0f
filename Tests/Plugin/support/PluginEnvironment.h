#pragma once

#include "Plugin/AudioPluginConfig.h"

#include "support/TextFiles.h"

#include <memory>
#include <string>

namespace Zephal::Testing {

using CTestConfig = Audio::Plugin::TAudioPluginConfig<Audio::Plugin::CAudioPluginDllFilePaths>;

// A plug-in module at <scratch>/Plugins/Orvane with its data folder <scratch>/Plugins/Orvane data and
// the user's preferences in <scratch>/Preferences: the configuration every instance of one simulated
// process shares.
class CPluginEnvironment
{
public:
    CPluginEnvironment() = default;
    CPluginEnvironment(const CPluginEnvironment&) = delete;
    CPluginEnvironment& operator=(const CPluginEnvironment&) = delete;

    std::string ModulePath() const { return PathIn(m_Scratch, "Plugins/Orvane"); }
    std::string DataFolder() const { return PathIn(m_Scratch, "Plugins/Orvane data"); }
    std::string PreferencesFolder() const { return PathIn(m_Scratch, "Preferences"); }
    std::string DataFile(const std::string& relative) const { return DataFolder() + "/" + relative; }
    std::string SettingsFile() const { return PreferencesFolder() + "/Vellmar Audio/Orvane/global.pref"; }

    // The configuration, built on first use (after the test has laid out its files).
    CTestConfig& Config()
    {
        if (!m_Config)
            m_Config = std::make_unique<CTestConfig>(ModulePath().c_str(), PreferencesFolder().c_str());
        return *m_Config;
    }
    // A fresh process: the next Config() builds and loads everything anew.
    void Restart() { m_Config.reset(); }

private:
    TestSupport::CScratchFolder m_Scratch;
    std::unique_ptr<CTestConfig> m_Config;
};

}  // namespace Zephal::Testing
