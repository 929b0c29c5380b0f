#pragma once

#include "Core/CharString.h"
#include "Core/DynamicCollection.h"
#include "Core/Serializable.h"

namespace Zephal::Audio::Plugin {

class CAudioPluginInternalsBase;

// A named plug-in state shipped with the plug-in. Main thread.
class IPreset
{
public:
    // Valid while the preset lives.
    virtual const char* GetName() = 0;
    // Applies the preset to the instance.
    virtual void Load() = 0;
    virtual ~IPreset() = default;
};

// Reads only the program name of a stored plug-in state.
class CProgramNameDeSerializer : public virtual Serialization::IDeSerialize
{
public:
    // True when "progName" was present.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetName() const { return m_Name; }

private:
    Core::CCharString m_Name;
};

// Preset i of a list over an instance (not owned); without an instance it has no name and loads
// nothing.
class CAudioPluginPresetBase : public virtual IPreset
{
public:
    void SetUp(CAudioPluginInternalsBase* internals, int index)
    {
        m_Internals = internals;
        m_Index = index;
    }

protected:
    CAudioPluginInternalsBase* m_Internals = nullptr;
    int m_Index = 0;
};

// Preset i of the factory preset file: the entry "Preset<i>", a complete plug-in state. Its name is
// re-read from the file on every request (an entry without a name reads as "", or as the name read
// last); loading a missing entry changes nothing.
class CAudioPluginXMLPreset : public CAudioPluginPresetBase
{
public:
    const char* GetName() override;
    void Load() override;

private:
    Core::CCharString m_Name;
};

// The presets of the factory preset file: as many as "PresetCount" says (none when it is absent,
// negative or beyond what stored data may hold).
class CAudioPluginXMLPresets : public CoreUtilities::TDynamicCollection<CAudioPluginXMLPreset, IPreset>
{
public:
    explicit CAudioPluginXMLPresets(CAudioPluginInternalsBase* internals);
};

// Preset i of the filter's built-in presets: fixed values (kind 0) or random values for the
// parameters whose stored value is not 0 (kind 1). Loading switches the bypass off, sets the
// parameters (once the host parameters are known) and takes the preset's name as program name.
class CAudioPluginLegacyPreset : public CAudioPluginPresetBase
{
public:
    const char* GetName() override;
    void Load() override;
};

class CAudioPluginLegacyPresets : public CoreUtilities::TDynamicCollection<CAudioPluginLegacyPreset, IPreset>
{
public:
    explicit CAudioPluginLegacyPresets(CAudioPluginInternalsBase* internals);
};

}  // namespace Zephal::Audio::Plugin
