#pragma once

#include "Core/DynamicCollection.h"
#include "Core/DynamicVector.h"
#include "DSP/AudioStream.h"

namespace Zephal::Audio::DSP {

// A stream over a growable buffer of its own, stride 1. Its capacity only grows from block to block.
class CDynamicAudioStream : public IAudioStream
{
public:
    CDynamicAudioStream() = default;
    CDynamicAudioStream(const CDynamicAudioStream& other) { Assign(other); }
    CDynamicAudioStream& operator=(const CDynamicAudioStream& other)
    {
        Assign(other);
        return *this;
    }
    ~CDynamicAudioStream() = default;

    const float* GetData() const override { return m_Samples.GetData(); }
    float* GetData() override { return m_Samples.GetData(); }
    int GetSize() const override { return m_Samples.GetSize(); }
    int GetStride() const override { return 1; }
    int GetCapacity() const { return m_Samples.GetCapacity(); }

    // Takes the other stream's size and samples; storage is replaced (without keeping its samples)
    // only when the step growth rule asks for another capacity.
    void Assign(const CDynamicAudioStream& other);
    // Sets the number of samples for a block; grows keeping the samples held, never shrinks.
    // May allocate; a negative count is refused.
    void SetSize(int samples) { m_Samples.Resize(samples, false); }

private:
    using Samples = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier<float>>;
    Samples m_Samples;
};

// Owned streams seen as a vector of IAudioStream; the owner resizes the vector (GetVector).
using CDynamicAudioStreams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

}  // namespace Zephal::Audio::DSP
