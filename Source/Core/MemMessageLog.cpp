/*
 * Records logged messages as entries appended to a dynamic vector; Log filters them by the
 * threshold, RemoveMessages compacts the vector in place, and the counts read it back.
 */
#include "Core/MemMessageLog.h"

namespace Zephal::CoreUtilities {

void CMemMessageLog::Log(int type, const char* text, unsigned level)
{
    if (level > m_Threshold)
        return;
    const int index = m_Entries.GetSize();
    // When the vector cannot grow, the message is dropped without notice.
    if (!m_Entries.Resize(index + 1, false))
        return;
    CEntry& entry = m_Entries[index];
    entry.type = type;
    entry.text.SetString(text != nullptr ? text : "");
    entry.level = level;
}

void CMemMessageLog::Clear()
{
    m_Entries.Resize(0, true);
}

// kept trails i and each entry that stays is copied down; types [0,1,0,2] with type 0 removed
// become [1,2] with kept = 2, and the vector is then cut to that size.
void CMemMessageLog::RemoveMessages(int type)
{
    int kept = 0;
    for (int i = 0; i < m_Entries.GetSize(); ++i) {
        if (m_Entries[i].type == type)
            continue;
        if (kept != i)
            m_Entries[kept] = m_Entries[i];
        ++kept;
    }
    m_Entries.Resize(kept, true);
}

int CMemMessageLog::GetAllMessagesCount() const
{
    // Log keeps only messages within the threshold: every entry counts, without a walk.
    return m_Entries.GetSize();
}

int CMemMessageLog::GetMessagesCount(int type) const
{
    int count = 0;
    for (int i = 0; i < m_Entries.GetSize(); ++i) {
        // The level test repeats Log's filter; since the threshold never changes, it excludes
        // nothing.
        if (m_Entries[i].type == type && m_Entries[i].level <= m_Threshold)
            ++count;
    }
    return count;
}

}  // namespace Zephal::CoreUtilities
