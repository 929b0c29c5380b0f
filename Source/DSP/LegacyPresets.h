#pragma once

#include "Core/ContainerInterfaces.h"
#include "DSP/ParamsValues.h"

namespace Zephal::Audio::DSP {

class ILegacyPreset
{
public:
    virtual int GetPresetType() const = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetSecondText() const = 0;
    virtual const Containers::IConstValueVector<float>& GetValues() const = 0;
    virtual ~ILegacyPreset() = default;
};

// A built-in preset: 0 = a values preset, 1 = a random preset (non-zero values mark the
// parameters to randomise).
class CLegacyPreset : public ILegacyPreset
{
public:
    CLegacyPreset(int type, const char* name, const char* secondText, int count, const float* values);
    CLegacyPreset(const CLegacyPreset& other);
    CLegacyPreset& operator=(const CLegacyPreset&) = delete;
    ~CLegacyPreset() override;

    int GetPresetType() const override { return m_Type; }
    const char* GetName() const override { return m_Name; }
    const char* GetSecondText() const override { return m_SecondText; }
    const Containers::IConstValueVector<float>& GetValues() const override { return m_Values; }

private:
    int m_Type;
    char* m_Name;
    char* m_SecondText;
    CParamsValues m_Values;
};

class ILegacyPresets
{
public:
    virtual int GetCount() const = 0;
    // No bounds test: callers stay below GetCount.
    virtual ILegacyPreset* GetAt(int index) const = 0;
    virtual ~ILegacyPresets() = default;
};

class CLegacyPresets : public ILegacyPresets
{
public:
    // Copies of presets[0 ... count - 1]; a null array or a count of 0 or less gives an empty list.
    CLegacyPresets(int count, const CLegacyPreset* presets);
    CLegacyPresets(const CLegacyPresets&) = delete;
    CLegacyPresets& operator=(const CLegacyPresets&) = delete;
    ~CLegacyPresets() override;

    int GetCount() const override { return m_Count; }
    ILegacyPreset* GetAt(int index) const override { return m_Presets[index]; }

private:
    ILegacyPreset** m_Presets = nullptr;
    int m_Count = 0;
};

}  // namespace Zephal::Audio::DSP
