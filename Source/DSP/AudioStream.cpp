/*
 * Frees an owned buffer when the stream is destroyed, and when a different buffer replaces it.
 */
#include "DSP/AudioStream.h"

namespace Zephal::Audio::DSP {

CAudioStream::~CAudioStream()
{
    if (m_OwnsBuffer)
        delete[] m_Buffer;
}

void CAudioStream::SetBuffer(float* buffer, bool ownsBuffer)
{
    // Passing the same buffer again keeps it and changes only the ownership flag.
    if (m_OwnsBuffer && buffer != m_Buffer)
        delete[] m_Buffer;
    m_Buffer = buffer;
    m_OwnsBuffer = ownsBuffer;
}

}  // namespace Zephal::Audio::DSP
