#pragma once

#include "Core/DynamicCollection.h"
#include "Core/Holder.h"
#include "DSP/DynamicAudioStream.h"
#include "DSP/Filter.h"

namespace Zephal::Audio::DSP {

using CAudioStreamCollection = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

// Runs a filter for one block and turns every bypass change into a linear crossfade between the
// filter's output and the input. While bypassed the filter still gets its silent-input processing
// into scratch buffers, so it takes parameter changes and lets its tail die out. Takes no lock.
class CFilterBypassManagerBase
{
public:
    virtual ~CFilterBypassManagerBase() = default;

    // Main thread, while the audio thread is stopped; no allocation.
    void SetSampleRate(double sampleRate);
    // Main thread, while the audio thread is stopped; no allocation.
    void SetRampDuration(float milliseconds);
    // Audio thread, before the block it applies to; no allocation.
    void SetBypass(bool bypass) noexcept;
    // As SetBypass, but with no crossfade: for the first block, which has no earlier output to fade
    // from. Audio thread; no allocation.
    void SetBypassAtOnce(bool bypass) noexcept;
    // Main thread, while the audio thread is stopped; allocates the scratch buffers for blocks of up to
    // maxSampleCount samples of this filter, so that no block within it allocates.
    void Reserve(const IFilter& filter, int maxSampleCount);

    // Audio thread; no lock; allocates only for a block longer than any reserved or run before.
    void Process(IFilter& filter, const CProcessData& data) noexcept;
    // Audio thread; no lock; allocates only for a block longer than any reserved or run before.
    bool ProcessSilentInput(IFilter& filter, const CProcessData& data) noexcept;

    bool IsActive() const { return m_Active; }
    bool IsRamping() const { return m_Ramping; }
    float GetGain() const { return m_Gain; }
    float GetIncrement() const { return m_Increment; }

protected:
    CAudioStreamCollection* m_Buffers = nullptr;

private:
    void PrepareBuffers(const IFilter& filter, int sampleCount);
    void ClearExtraOutputs(const CProcessData& data, int dryCount) const noexcept;
    CProcessData WithOutputs(const CProcessData& data, Containers::IVector<IAudioStream>* inputs) const noexcept;

    double m_SampleRate = 0;
    bool m_Ramping = false;
    float m_Gain = 0;
    float m_Increment = 0;
    bool m_Active = true;
};

class CFilterBypassManager : public Core::THolder<CAudioStreamCollection>, public CFilterBypassManagerBase
{
public:
    CFilterBypassManager() { m_Buffers = &GetHeld(); }
    CFilterBypassManager(const CFilterBypassManager&) = delete;
    CFilterBypassManager& operator=(const CFilterBypassManager&) = delete;
    ~CFilterBypassManager() override = default;
};

}  // namespace Zephal::Audio::DSP
