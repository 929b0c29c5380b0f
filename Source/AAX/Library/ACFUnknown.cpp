/*
 * Implements the reference-counted base. Each object adds itself to a module-wide live count while
 * it exists. The private inner unknown forwards the three interface calls to its owner. The
 * release that drops the count to zero calls PrepareDeletion, then DeleteSelf.
 */
#include "AAX/Library/ACFUnknown.h"

namespace ZephalExt::AAXPlugin {

namespace {

// Module-wide by nature: the host asks the module, not an instance, whether objects are alive.
std::atomic<int32_t> s_LiveObjects{0};

}  // namespace

int32_t GetLiveObjectCount()
{
    return s_LiveObjects.load(std::memory_order_relaxed);
}

// Without an outer object, the controlling unknown is the object's own inner one.
CACFUnknown::CACFUnknown() : m_Controlling(&m_Inner), m_Inner(this)
{
    s_LiveObjects.fetch_add(1);
}

CACFUnknown::~CACFUnknown()
{
    s_LiveObjects.fetch_sub(1);
}

void CACFUnknown::DeleteSelf()
{
    delete this;
}

int32_t CACFUnknown::InternalQueryInterface(const CACFUID& iid, void** out)
{
    if (!out)
        return AAXHost::Result::kNullObject;
    *out = nullptr;
    if (!(iid == AAXHost::Uid::kUnknown))
        return AAXHost::Result::kNoInterface;
    *out = static_cast<IACFUnknown*>(&m_Inner);
    m_Inner.AddRef();
    return AAXHost::Result::kSuccess;
}

uint32_t CACFUnknown::InternalAddRef()
{
    return static_cast<uint32_t>(m_RefCount.fetch_add(1) + 1);
}

uint32_t CACFUnknown::InternalRelease()
{
    // fetch_sub returns the previous value, so subtracting one gives the new count: a count of 1
    // becomes 0 and deletes the object.
    const int32_t count = m_RefCount.fetch_sub(1) - 1;
    if (count == 0) {
        PrepareDeletion();
        DeleteSelf();
    }
    return static_cast<uint32_t>(count);
}

int32_t CACFUnknown::PrivateUnknown::QueryInterface(const CACFUID& iid, void** out)
{
    return m_Owner->InternalQueryInterface(iid, out);
}

uint32_t CACFUnknown::PrivateUnknown::AddRef()
{
    return m_Owner->InternalAddRef();
}

uint32_t CACFUnknown::PrivateUnknown::Release()
{
    return m_Owner->InternalRelease();
}

}  // namespace ZephalExt::AAXPlugin
