/*
 * Keeps the entries in a dynamic vector of parameter vectors. Compact trims trailing all-zero
 * entries through SetCount, so readers see fewer entries.
 */
#include "DSP/ParamsVariations.h"

namespace Zephal::Audio::DSP {

CDynamicParamsVariations::CDynamicParamsVariations(int entryCount, int parameterCount)
{
    m_Entries.Resize(entryCount, true);
    for (int i = 0; i < m_Entries.GetSize(); ++i)
        m_Entries[i].SetCount(parameterCount);
}

bool CDynamicParamsVariations::IsZero(const CDynamicParamsValues& entry)
{
    for (int i = 0; i < entry.GetCount(); ++i) {
        const float v = entry.GetAt(i);
        if (v < 0.0f || v > 0.0f)
            return false;
    }
    return true;
}

void CDynamicParamsVariations::Compact()
{
    int n = GetCount();
    // n >= 2 keeps entry 0 whatever it holds, and an object with no entries stays at none; entries
    // {x, all zeros} compact to 1.
    while (n >= 2 && IsZero(m_Entries[n - 1]))
        --n;
    SetCount(n);
}

}  // namespace Zephal::Audio::DSP
