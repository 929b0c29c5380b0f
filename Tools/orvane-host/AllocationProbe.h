#pragma once

#include <cstdint>

namespace OrvaneHost {

// Counts the calls to the global operator new made on the calling thread while counting is on, in
// this program and in the modules it loads (the program's operator new serves them). Any thread.
class CAllocationProbe
{
public:
    CAllocationProbe();
    ~CAllocationProbe();
    CAllocationProbe(const CAllocationProbe&) = delete;
    CAllocationProbe& operator=(const CAllocationProbe&) = delete;

    int64_t GetCount() const;

private:
    int64_t m_Start;
};

}  // namespace OrvaneHost
