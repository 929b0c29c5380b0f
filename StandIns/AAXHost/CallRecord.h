#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace ZephalExt::AAXHost {

// One call the host received: the object kind, the position of the operation in its table, and
// its arguments as text.
struct CHostCall
{
    std::string m_Object;
    int m_Position;
    std::string m_Arguments;
};

// Every call the host's objects receive, in order, for tests to read back. Any thread; locks and
// allocates (the host's side, never the plug-in's real-time code).
class CCallRecord
{
public:
    void Add(const std::string& object, int position, const std::string& arguments = {});
    std::vector<CHostCall> GetCalls() const;
    // The calls to one object kind, optionally only at one position (-1: all).
    std::vector<CHostCall> GetCalls(const std::string& object, int position = -1) const;
    int Count(const std::string& object, int position) const;
    void Clear();

private:
    mutable std::mutex m_Mutex;
    std::vector<CHostCall> m_Calls;
};

}  // namespace ZephalExt::AAXHost
