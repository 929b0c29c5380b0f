#pragma once

#include "AAXHost/Host.h"

#include <memory>
#include <string>
#include <vector>

namespace OrvaneHost {

// A failure the tool reports as one line; m_Status is the exit status (2: a usage error).
struct CToolError
{
    std::string m_Message;
    int m_Status = 1;
};

inline CToolError UsageError(std::string message)
{
    return CToolError{std::move(message), 2};
}

// One loaded and registered module.
class CModule
{
public:
    // Loads, starts and registers the module; throws CToolError. Any path names a file (no search).
    explicit CModule(const std::string& path);
    ~CModule();

    ZephalExt::AAXHost::CHost& GetHost() { return *m_Host; }
    const ZephalExt::AAXHost::CHostEffectInfo& GetEffect() const;
    // The component for the channel count (1: the mono component when there is one).
    int FindComponent(int channels) const;

private:
    std::unique_ptr<ZephalExt::AAXHost::CHost> m_Host;
};

// What the host knows of one parameter.
struct CParameterInfo
{
    std::string m_Id;
    std::string m_Name;
    std::string m_Unit;                     // empty when the module tells none
    std::string m_Low;                      // the text at normalized 0
    std::string m_High;                     // the text at normalized 1
    std::string m_Default;                  // the text at the default
    int m_Steps = -1;                       // -1: continuous
    std::vector<std::string> m_ValueTexts;  // every step's text, for parameters of few steps
};

// A published curve as the tool reads it.
struct CCurveInfo
{
    std::string m_Name;
    ZephalExt::AAXHost::CHostCurveGrid m_Grid{0.0f, 0.0f, 0};
};

// An instance of the module with the host's view of its parameters, presets and published curves.
class CInstance
{
public:
    CInstance(CModule& module, int channels, float sampleRate);

    ZephalExt::AAXHost::CHostInstance& Get() { return *m_Instance; }
    float GetSampleRate() const { return m_SampleRate; }
    // The identifier of the parameter with that identifier or name, in any case; throws CToolError.
    std::string FindParameter(const std::string& nameOrId) const;
    CParameterInfo DescribeParameter(const std::string& id) const;
    // Sets a parameter from a number in its own unit (decimal or 0x hexadecimal) or from one of the
    // texts its formatter writes (any case); throws CToolError naming the range or the texts.
    void SetParameter(const std::string& nameOrId, const std::string& valueText);

    std::vector<std::string> GetPresetNames() const;
    // Loads the preset of that name (any case); throws CToolError listing the names.
    void LoadPreset(const std::string& name);

    // The published curves; empty when the module offers no curve reader.
    std::vector<CCurveInfo> GetCurves() const;
    // Curve index's own sampling (count 0 when it has none or cannot be read).
    ZephalExt::AAXHost::CHostCurveGrid GetCurveGrid(int index) const;
    // Curve index's values at count frequencies; NaN when it cannot be read.
    void ReadCurve(int index, const float* frequencies, float* values, int count) const;
    // Curve index's samples at points first to first + count - 1 of grid, as the module holds them,
    // and its values at atCount frequencies, from one reading; false, nothing written, when the
    // module offers no samples or the curve's grid is another.
    bool ReadCurveSamples(int index, const ZephalExt::AAXHost::CHostCurveGrid& grid, int first, float* samples,
                          int count, const float* at = nullptr, float* values = nullptr, int atCount = 0) const;
    // Every curve's values at the frequencies.
    std::vector<std::vector<float>> ReadCurves(const std::vector<float>& frequencies) const;

    void SaveState(std::vector<unsigned char>& contents);
    // Restores the chunks of a state file written by SaveState; answers how many (0 for a file of no
    // chunk, which changes nothing). Throws CToolError.
    size_t LoadState(const std::string& path);

private:
    const ZephalExt::AAXHost::IHostCurveReader* m_Curves = nullptr;
    const ZephalExt::AAXHost::IHostCurveSamples* m_CurveSamples = nullptr;  // null: the module offers none
    ZephalExt::AAXHost::IHostPresetList* m_Presets = nullptr;
    const ZephalExt::AAXHost::IHostParameterUnits* m_Units = nullptr;
    std::unique_ptr<ZephalExt::AAXHost::CHostInstance> m_Instance;
    float m_SampleRate;
};

// The chunks of a state file written by --state-out: "ORVSTATE", then each chunk as its 32-bit size
// and its whole record, whose header's size must match; throws CToolError naming the file.
std::vector<std::vector<unsigned char>> ParseStateFile(const std::string& contents, const std::string& path);

// The text without blanks (spaces, tabs) at either end.
std::string Trim(const std::string& text);
// Case-insensitive comparison of ASCII texts, ignoring spaces at either end.
bool SameText(const std::string& a, const std::string& b);

}  // namespace OrvaneHost
