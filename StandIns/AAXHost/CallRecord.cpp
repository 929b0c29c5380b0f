/*
 * Records each host call as object kind, operation position and argument text, under one mutex.
 * Reads return copies, so tests can inspect them while other threads keep adding.
 */
#include "AAXHost/CallRecord.h"

namespace ZephalExt::AAXHost {

void CCallRecord::Add(const std::string& object, int position, const std::string& arguments)
{
    std::lock_guard lock(m_Mutex);
    m_Calls.push_back({object, position, arguments});
}

std::vector<CHostCall> CCallRecord::GetCalls() const
{
    std::lock_guard lock(m_Mutex);
    return m_Calls;
}

std::vector<CHostCall> CCallRecord::GetCalls(const std::string& object, int position) const
{
    std::lock_guard lock(m_Mutex);
    std::vector<CHostCall> calls;
    for (const CHostCall& call : m_Calls) {
        // A negative position matches every position of the object kind.
        if (call.m_Object == object && (position < 0 || call.m_Position == position))
            calls.push_back(call);
    }
    return calls;
}

int CCallRecord::Count(const std::string& object, int position) const
{
    // Goes through GetCalls, so the lock is taken once and the count is the size of that filtered
    // copy.
    return static_cast<int>(GetCalls(object, position).size());
}

void CCallRecord::Clear()
{
    std::lock_guard lock(m_Mutex);
    m_Calls.clear();
}

}  // namespace ZephalExt::AAXHost
