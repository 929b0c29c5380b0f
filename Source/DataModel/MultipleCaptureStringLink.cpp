/*
 * Joins the source texts with a separator and writes the joined text to every destination. Setting
 * an equal separator does nothing, while a new one goes through TransferForSetter.
 */
#include "DataModel/MultipleCaptureStringLink.h"

#include <string>

namespace Zephal::DataModel::Objects {

void CMultipleCaptureStringLink::SetSeparator(const char* separator)
{
    if (m_Separator.Equals(separator))
        return;
    m_Separator.SetString(separator);
    TransferForSetter();
}

void CMultipleCaptureStringLink::Transfer(IConstCaptureString* /*changed*/)
{
    std::string joined;
    const int count = GetSourceCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            joined += m_Separator.GetString();
        const char* text = GetSource(i)->Get();
        // A null source text joins as empty: "a", null, "c" with ", " gives "a, , c".
        joined += text != nullptr ? text : "";
    }
    // By index: a destination's listeners may change the lists.
    for (int i = 0; i < GetDestinationCount(); ++i)
        GetDestination(i)->Set(joined.c_str());
}

}  // namespace Zephal::DataModel::Objects
