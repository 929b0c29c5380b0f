#include "DataModel/Capture.h"

namespace Zephal::Core {

void CCapture::BeginCapture()
{
    if (m_Captured)
        return;
    m_Captured = true;
    m_BeginCaptureEvent.Notify();
}

void CCapture::EndCapture()
{
    if (!m_Captured)
        return;
    m_Captured = false;
    m_EndCaptureEvent.Notify();
}

}  // namespace Zephal::Core
