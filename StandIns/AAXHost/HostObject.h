/*
 * Base for the host's reference-counted interface objects. The count starts at 1, so whoever
 * creates an object holds that first reference and drops it with Release, which deletes the object
 * at zero. Each call logs itself through Record into a shared CCallRecord, held by reference,
 * which must outlive the object.
 */
#pragma once

#include "AAXHost/CallRecord.h"
#include "AAXHost/HostInterfaces.h"

#include <atomic>
#include <string>

namespace ZephalExt::AAXHost {

// The reference-counted base of the host's objects: answers its own interface and IACFUnknown,
// records every call with its position, and deletes itself on the last release.
template <class I>
class THostObject : public I
{
public:
    THostObject(CCallRecord& record, const char* kind, const CACFUID& iid) : m_Record(record), m_Kind(kind), m_Iid(iid)
    {
    }
    THostObject(const THostObject&) = delete;
    THostObject& operator=(const THostObject&) = delete;
    virtual ~THostObject() = default;

    int32_t QueryInterface(const CACFUID& iid, void** out) override
    {
        // Position 0 is recorded before any check, so a call with a null out is logged as well.
        Record(0);
        if (!out)
            return Result::kNullObject;
        *out = nullptr;
        // Only the template's own id and kUnknown are answered here; other ids go to QueryOther,
        // whose answers must be AddRef'd the same way.
        if (iid == m_Iid || iid == Uid::kUnknown) {
            *out = static_cast<I*>(this);
            AddRef();
            return Result::kSuccess;
        }
        return QueryOther(iid, out);
    }
    uint32_t AddRef() override { return m_References.fetch_add(1) + 1; }
    uint32_t Release() override
    {
        const uint32_t left = m_References.fetch_sub(1) - 1;
        if (left == 0)
            delete this;
        return left;
    }

    void Record(int position, const std::string& arguments = {}) { m_Record.Add(m_Kind, position, arguments); }
    CCallRecord& GetRecord() const { return m_Record; }

protected:
    virtual int32_t QueryOther(const CACFUID&, void**) { return Result::kNoInterface; }

private:
    CCallRecord& m_Record;
    const char* m_Kind;
    CACFUID m_Iid;
    std::atomic<uint32_t> m_References{1};
};

}  // namespace ZephalExt::AAXHost
