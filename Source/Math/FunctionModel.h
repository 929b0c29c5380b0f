#pragma once

#include "Core/Serializable.h"

namespace Zephal::Math {

// The three kinds of math object: functions of one float, functions of two floats and
// constants. Each is a typed serialisable object: it names its class (the identifier under
// which the object registry re-creates it), writes and reads its own state, and copies itself
// only through Clone, whose result the caller owns.

class IFunction : public virtual Serialization::ITypeSerializable
{
public:
    static constexpr const char* InterfaceId = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
    static const char* GetInterfaceIdentifier() { return InterfaceId; }

    virtual float Evaluate(float x) const = 0;
    virtual IFunction* Clone() const = 0;
};

class IBinaryFunction : public virtual Serialization::ITypeSerializable
{
public:
    static constexpr const char* InterfaceId = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
    static const char* GetInterfaceIdentifier() { return InterfaceId; }

    virtual float Evaluate(float x, float y) const = 0;
    virtual IBinaryFunction* Clone() const = 0;
};

class IConstant : public virtual Serialization::ITypeSerializable
{
public:
    static constexpr const char* InterfaceId = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";
    static const char* GetInterfaceIdentifier() { return InterfaceId; }

    virtual float Evaluate() const = 0;
    virtual IConstant* Clone() const = 0;
};

}  // namespace Zephal::Math
