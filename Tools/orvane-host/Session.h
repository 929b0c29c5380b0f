#pragma once

#include "AAXHost/Host.h"

#include <memory>
#include <string>
#include <vector>

namespace Zephal::Audio::Plugin {
class IPluginGUIConnections;
}

namespace OrvaneHost {

// A failure the tool reports as one line and a non-zero exit.
struct CToolError
{
    std::string m_Message;
};

// One loaded and registered module.
class CModule
{
public:
    // Loads, starts and registers the module; throws CToolError.
    explicit CModule(const std::string& path);
    ~CModule();

    ZephalExt::AAXHost::CHost& GetHost() { return *m_Host; }
    const ZephalExt::AAXHost::CHostEffectInfo& GetEffect() const;
    // The component for the channel count (1: the mono component when there is one).
    int FindComponent(int channels) const;

private:
    std::unique_ptr<ZephalExt::AAXHost::CHost> m_Host;
};

// An instance of the module with the host's view of its parameters and the published outputs.
class CInstance
{
public:
    CInstance(CModule& module, int channels, float sampleRate);

    ZephalExt::AAXHost::CHostInstance& Get() { return *m_Instance; }
    // The identifier of the parameter with that name or identifier; throws CToolError.
    std::string FindParameter(const std::string& nameOrId) const;
    // Sets a parameter to a value in its own unit; throws CToolError for values it refuses.
    void SetParameter(const std::string& nameOrId, const std::string& valueText);
    // The published curves: names and, for each, its value at each frequency.
    std::vector<std::string> GetCurveNames() const;
    std::vector<std::vector<float>> ReadCurves(const std::vector<float>& frequencies) const;

    void SaveState(const std::string& path);
    void LoadState(const std::string& path);

private:
    Zephal::Audio::Plugin::IPluginGUIConnections* Connections() const;

    std::unique_ptr<ZephalExt::AAXHost::CHostInstance> m_Instance;
};

// Writes a file through a temporary one in the same folder, renamed over the target at the end;
// throws CToolError.
void WriteFileAtomically(const std::string& path, const std::string& contents);

// A number in the C locale, the whole text; throws CToolError naming what.
double ParseNumber(const std::string& text, const std::string& what);

}  // namespace OrvaneHost
