#pragma once

#include "Core/CharString.h"
#include "Core/EventProvider.h"

namespace Zephal::DataModel {

// The description every model object carries: a name, a free text and an event announcing changes.
class IConstObjectInfo
{
public:
    virtual const char* GetName() const = 0;
    virtual const char* GetDescription() const = 0;
    virtual Core::IEventProvider& GetChangedEvent() const = 0;
    virtual ~IConstObjectInfo() = default;
};

class IObjectInfo : public virtual IConstObjectInfo
{
public:
    virtual void SetName(const char* name) = 0;
    virtual void SetDescription(const char* description) = 0;
};

// A name and a description that never read as null; every setter announces, changed or not.
class CObjectInfo : public virtual IObjectInfo
{
public:
    CObjectInfo(const char* name = nullptr, const char* description = nullptr);
    CObjectInfo(const CObjectInfo& other);
    CObjectInfo& operator=(const CObjectInfo& other);

    const char* GetName() const override { return m_Name.GetString(); }
    const char* GetDescription() const override { return m_Description.GetString(); }
    Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

    void SetName(const char* name) override;
    void SetDescription(const char* description) override;

    // Takes both texts, then announces once.
    virtual void CopyFrom(const IConstObjectInfo& other);
    // Takes both texts without announcing: for owners that announce the change themselves.
    void CopyStrings(const IConstObjectInfo& other);

protected:
    // For derived descriptions that announce changes of their own fields.
    void NotifyChanged() const { m_ChangedEvent.Notify(); }

private:
    mutable Core::CEventProvider m_ChangedEvent;
    Core::CCharString m_Name;
    Core::CCharString m_Description;
};

}  // namespace Zephal::DataModel
