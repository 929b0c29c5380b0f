#pragma once

#include "Core/CharString.h"
#include "DataModel/ObjectInfo.h"

namespace Zephal::DataModel::Objects {

// What a string is: its name, description and default text.
class IConstStringInfo : public virtual IConstObjectInfo
{
public:
    // Never null ("" when empty).
    virtual const char* GetDefault() const = 0;
};

class CStringInfo : public CObjectInfo, public virtual IConstStringInfo
{
public:
    CStringInfo() = default;
    CStringInfo(const CStringInfo& other) = default;
    CStringInfo& operator=(const CStringInfo& other);

    const char* GetDefault() const override { return m_Default.GetString(); }
    // Null empties the text; announces every time.
    void SetDefault(const char* text);

    // Takes name, description and default text, then announces once.
    void CopyFrom(const IConstStringInfo& source);
    void CopyFrom(const IConstObjectInfo& source) override;

private:
    Core::CCharString m_Default;
};

}  // namespace Zephal::DataModel::Objects
