#pragma once

namespace Zephal::Runtime {

// Run-time description of a type: its name and its class identifier.
class IRTTypeInfo
{
public:
    virtual const char* GetName() const = 0;
    virtual const char* GetClassId() const = 0;
    virtual ~IRTTypeInfo() = default;
};

// The one shared description of T, built from T::GetTypeInfoName () and T::GetClassIdentifier ().
template <class T>
class TTypeInfo : public IRTTypeInfo
{
public:
    static const TTypeInfo& Instance()
    {
        static const TTypeInfo instance;
        return instance;
    }

    const char* GetName() const override { return T::GetTypeInfoName(); }
    const char* GetClassId() const override { return T::GetClassIdentifier(); }

private:
    TTypeInfo() = default;
};

}  // namespace Zephal::Runtime
