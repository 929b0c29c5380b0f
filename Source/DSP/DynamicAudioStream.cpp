#include "DSP/DynamicAudioStream.h"

#include <cstring>

namespace Zephal::Audio::DSP {

void CDynamicAudioStream::Assign(const CDynamicAudioStream& other)
{
    if (this == &other)
        return;
    // The plain vector's resize drops the contents when the capacity changes: they are replaced below.
    m_Samples.Core::TNCDynamicVector<float, Core::CStepGrowthStrategy>::Resize(other.GetSize(), true);
    if (m_Samples.GetData() != nullptr && other.m_Samples.GetData() != nullptr && other.GetSize() > 0)
        std::memcpy(m_Samples.GetData(), other.m_Samples.GetData(), sizeof(float) * size_t(other.GetSize()));
}

}  // namespace Zephal::Audio::DSP
