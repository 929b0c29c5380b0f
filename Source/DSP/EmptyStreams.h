#pragma once

#include "Core/ContainerInterfaces.h"
#include "DSP/AudioStream.h"

namespace Zephal::Audio::DSP {

// A silent stream of any length without a buffer: every sample reads the one 0.0 (stride 0), and it
// cannot be written.
class CEmptyStream : public IAudioStream
{
public:
    explicit CEmptyStream(int sampleCount = 0) : m_SampleCount(sampleCount) {}

    const float* GetData() const override { return &m_Zero; }
    float* GetData() override { return nullptr; }
    int GetSize() const override { return m_SampleCount; }
    int GetStride() const override { return 0; }

private:
    float m_Zero = 0.0f;
    int m_SampleCount;
};

// count silent streams, all the same embedded stream. Allocates nothing.
class CEmptyStreams : public Containers::IVector<IAudioStream>
{
public:
    // A negative count gives an empty vector.
    CEmptyStreams(int count, int sampleCount) : m_Count(count > 0 ? count : 0), m_Stream(sampleCount) {}

    int GetCount() const override { return m_Count; }
    const IAudioStream& GetAt(int) const override { return m_Stream; }
    IAudioStream& GetAt(int) override { return m_Stream; }

private:
    int m_Count;
    CEmptyStream m_Stream;
};

}  // namespace Zephal::Audio::DSP
