#pragma once

#include "Math/FunctionModel.h"

namespace Zephal::Math {

// The leaves of formula trees: a held float, seen as a constant, as a function of x that ignores
// x, or as a binary function that ignores x and y. Each writes and reads its float as "value".

class CConstant : public virtual IConstant
{
public:
    static constexpr const char* ClassId = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";
    static const char* GetClassIdentifier() { return ClassId; }

    explicit CConstant(float value = 0.0f) : m_Value(value) {}
    void SetValue(float value) { m_Value = value; }
    // Where the value lives: compiled formulas read a placeholder's value there.
    const float* GetValueAddress() const { return &m_Value; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate() const override { return m_Value; }
    IConstant* Clone() const override { return new CConstant(m_Value); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float m_Value;
};

class CConstantFunction : public virtual IFunction
{
public:
    static constexpr const char* ClassId = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";
    static const char* GetClassIdentifier() { return ClassId; }

    explicit CConstantFunction(float value = 0.0f) : m_Value(value) {}
    void SetValue(float value) { m_Value = value; }
    // Where the value lives: compiled formulas read a placeholder's value there.
    const float* GetValueAddress() const { return &m_Value; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float) const override { return m_Value; }
    IFunction* Clone() const override { return new CConstantFunction(m_Value); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float m_Value;
};

class CConstantBinaryFunction : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassId = "{D21815E0-885C-4996-B493-90E08E953055}";
    static const char* GetClassIdentifier() { return ClassId; }

    explicit CConstantBinaryFunction(float value = 0.0f) : m_Value(value) {}
    void SetValue(float value) { m_Value = value; }
    // Where the value lives: compiled formulas read a placeholder's value there.
    const float* GetValueAddress() const { return &m_Value; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float, float) const override { return m_Value; }
    IBinaryFunction* Clone() const override { return new CConstantBinaryFunction(m_Value); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float m_Value;
};

}  // namespace Zephal::Math
