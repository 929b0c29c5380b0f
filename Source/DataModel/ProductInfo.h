#pragma once

#include "DataModel/ObjectInfo.h"

#include <memory>

namespace Zephal::DataModel::Objects {

class IConstProductInfo : public virtual IConstObjectInfo
{
public:
    virtual const char* GetVersion() const = 0;
    virtual const char* GetLegalNotice() const = 0;
};

// How a product (the plug-in, a filter) identifies itself. Each text may be null; the description
// has no setters, so its change event never fires.
class CProductInfo : public virtual IConstProductInfo
{
public:
    CProductInfo(const char* name, const char* version, const char* legalNotice, const char* description);
    CProductInfo(const CProductInfo& other);
    CProductInfo& operator=(const CProductInfo&) = delete;

    const char* GetName() const override { return m_Name.get(); }
    const char* GetVersion() const override { return m_Version.get(); }
    const char* GetLegalNotice() const override { return m_LegalNotice.get(); }
    const char* GetDescription() const override { return m_Description.get(); }
    Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

private:
    std::unique_ptr<char[]> m_Name;
    std::unique_ptr<char[]> m_Version;
    std::unique_ptr<char[]> m_LegalNotice;
    std::unique_ptr<char[]> m_Description;
    mutable Core::CEventProvider m_ChangedEvent;
};

}  // namespace Zephal::DataModel::Objects
