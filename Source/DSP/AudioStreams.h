#pragma once

#include "Core/ContainerInterfaces.h"
#include "DSP/AudioStream.h"

namespace Zephal::Audio::DSP {

// A vector of CAudioStream views over an array allocated by someone else; with the ownership flag the
// array (and so every element) is destroyed with array delete when the vector dies. No bounds check.
class CAudioStreams : public Containers::IVector<IAudioStream>
{
public:
    // A null array, or a negative count, gives an empty vector.
    CAudioStreams(int count, CAudioStream* streams, bool ownsArray);
    CAudioStreams(const CAudioStreams&) = delete;
    CAudioStreams& operator=(const CAudioStreams&) = delete;
    ~CAudioStreams() override;

    int GetCount() const override { return m_Count; }
    const IAudioStream& GetAt(int index) const override { return m_Streams[index]; }
    IAudioStream& GetAt(int index) override { return m_Streams[index]; }

private:
    CAudioStream* m_Streams;
    bool m_OwnsArray;
    int m_Count;
};

}  // namespace Zephal::Audio::DSP
