#include "DataModel/CaptureText.h"

namespace Zephal::DataModel {

void CCaptureText::SetText(const char* text)
{
    if (text != m_Value.GetString())  // assigning the held text to itself keeps it
        m_Value.SetString(text);
    m_ValueChangedEvent.Notify();
}

}  // namespace Zephal::DataModel
