#pragma once

#include "AAXHost/HostInterfaces.h"

#include <atomic>
#include <cstdint>

namespace ZephalExt::AAXPlugin {

using AAXHost::CACFUID;
using AAXHost::IACFUnknown;

// The reference-counted base of every object the plug-in hands to the host. Construction and
// destruction keep the module's count of live objects, which tells the host whether the module may
// be unloaded.
class CACFUnknown
{
public:
    CACFUnknown();
    CACFUnknown(const CACFUnknown&) = delete;
    CACFUnknown& operator=(const CACFUnknown&) = delete;
    virtual ~CACFUnknown();

    virtual int32_t FinishConstruction() { return 0; }
    virtual void PrepareDeletion() {}
    virtual void DeleteSelf();
    // Any thread; no allocation, no lock.
    virtual int32_t InternalQueryInterface(const CACFUID& iid, void** out);
    // Any thread; atomic, no lock.
    virtual uint32_t InternalAddRef();
    // Any thread; the release that reaches zero deletes the object.
    virtual uint32_t InternalRelease();

    IACFUnknown* GetControllingUnknown() const { return m_Controlling; }
    int32_t GetReferenceCount() const { return m_RefCount.load(); }

private:
    class PrivateUnknown : public IACFUnknown
    {
    public:
        explicit PrivateUnknown(CACFUnknown* owner) : m_Owner(owner) {}
        int32_t QueryInterface(const CACFUID& iid, void** out) override;
        uint32_t AddRef() override;
        uint32_t Release() override;

    private:
        CACFUnknown* m_Owner;
    };

    std::atomic<int32_t> m_RefCount{0};
    IACFUnknown* m_Controlling;
    PrivateUnknown m_Inner;
};

// The number of plug-in objects alive in this module (effect parameters and effect GUIs).
int32_t GetLiveObjectCount();

}  // namespace ZephalExt::AAXPlugin
