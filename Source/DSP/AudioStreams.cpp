#include "DSP/AudioStreams.h"

namespace Zephal::Audio::DSP {

CAudioStreams::CAudioStreams(int count, CAudioStream* streams, bool ownsArray)
    : m_Streams(streams), m_OwnsArray(ownsArray), m_Count(streams != nullptr && count > 0 ? count : 0)
{
}

CAudioStreams::~CAudioStreams()
{
    if (m_Streams != nullptr && m_OwnsArray)
        delete[] m_Streams;  // destroys the elements last to first
}

}  // namespace Zephal::Audio::DSP
