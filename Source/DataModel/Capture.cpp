/*
 * Opens and closes a paired capture, setting the flag before notifying; a repeated open or close
 * returns false and notifies nothing.
 */
#include "DataModel/Capture.h"

namespace Zephal::Core {

void CCapture::BeginCapture()
{
    OpenCapture();
}

void CCapture::EndCapture()
{
    CloseCapture();
}

bool CCapture::OpenCapture()
{
    if (m_Captured)
        return false;
    m_Captured = true;
    m_BeginCaptureEvent.Notify();
    return true;
}

bool CCapture::CloseCapture()
{
    if (!m_Captured)
        return false;
    m_Captured = false;
    m_EndCaptureEvent.Notify();
    return true;
}

}  // namespace Zephal::Core
