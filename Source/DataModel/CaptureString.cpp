/*
 * Stores a string and announces it only when the text really differs; StoreValue is the storing
 * hook.
 */
#include "DataModel/CaptureString.h"

namespace Zephal::DataModel::Objects {

void CCaptureString::Set(const char* text)
{
    if (m_Value.Equals(text))
        return;
    StoreValue(text);
    m_ValueChangedEvent.Notify();
}

void CCaptureString::StoreValue(const char* text)
{
    m_Value.SetString(text);
}

}  // namespace Zephal::DataModel::Objects
