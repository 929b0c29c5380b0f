#pragma once

#include "AAXHost/HostInterfaces.h"

namespace Zephal::Audio::Plugin {
class IPluginGUIConnections;
}

namespace ZephalExt::AAXPlugin {

// What a host reads of an instance beside its parameters and chunks: the published curves (custom
// data "crvs", their samples "crvk"), the presets (custom data "prst") and the parameters' units (custom data "unit").
// It reads the connections record that the internals fill at host initialisation, so it works whatever window
// controller the module installs. Curves: any thread, each read takes a copy of the curve under the instance's lock.
// Presets: main thread.
class CInstanceReader final : public AAXHost::IHostCurveReader,
                              public AAXHost::IHostCurveSamples,
                              public AAXHost::IHostPresetList,
                              public AAXHost::IHostParameterUnits
{
public:
    explicit CInstanceReader(const Zephal::Audio::Plugin::IPluginGUIConnections& connections)
        : m_Connections(connections)
    {
    }

    int32_t GetCurveCount() const override;
    int32_t GetCurveName(int32_t index, char* name, int32_t size) const override;
    bool GetCurveGrid(int32_t index, AAXHost::CHostCurveGrid* grid) const override;
    bool ReadCurve(int32_t index, const float* at, float* values, int32_t count) const override;
    bool ReadCurveSamples(int32_t index, const AAXHost::CHostCurveGrid& grid, int32_t first, float* samples,
                          int32_t count, const float* at, float* values, int32_t atCount) const override;

    int32_t GetPresetCount() const override;
    int32_t GetPresetName(int32_t index, char* name, int32_t size) const override;
    bool LoadPreset(int32_t index) override;

    // The host's parameters are the inputs (the bypass first), then the outputs.
    int32_t GetParameterUnit(int32_t index, char* unit, int32_t size) const override;

private:
    const Zephal::Audio::Plugin::IPluginGUIConnections& m_Connections;
};

}  // namespace ZephalExt::AAXPlugin
