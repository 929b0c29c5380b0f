#pragma once

#include "Math/FunctionModel.h"

namespace MathTests {

// A function that counts its live objects, to see who deletes what. It has no class identifier,
// so it is never written with its type.
class CTrackedFunction : public virtual Zephal::Math::IFunction
{
public:
    explicit CTrackedFunction(float offset = 0.0f) : m_Offset(offset) { ++s_Alive; }
    CTrackedFunction(const CTrackedFunction& other) : IFunction(other), m_Offset(other.m_Offset) { ++s_Alive; }
    ~CTrackedFunction() override { --s_Alive; }

    static int Alive() { return s_Alive; }

    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeName() const override { return nullptr; }
    float Evaluate(float x) const override { return x + m_Offset; }
    IFunction* Clone() const override { return new CTrackedFunction(*this); }

private:
    float m_Offset;
    static inline int s_Alive = 0;
};

}  // namespace MathTests
