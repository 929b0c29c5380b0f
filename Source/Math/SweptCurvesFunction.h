#pragma once

#include "Math/FunctionModel.h"
#include "Math/SweptRing.h"

#include <memory>
#include <vector>

namespace Zephal::Math {

// The recent history of a curve, read as a surface: f(t, x) for t >= 0 is the newest curve at x;
// for t < 0 it is the curve t time units before the newest one, interpolated linearly in time
// between the two stored curves around that time, each evaluated at x. No history, a single
// curve, or a time at or before the oldest curve give the default function at x; so does a slot
// that holds no curve.
class CSweptCurvesFunction : public virtual IBinaryFunction
{
public:
    static constexpr const char* ClassId = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";
    static const char* GetClassIdentifier() { return ClassId; }

    // An empty history without slots, whose default is the constant 0.
    CSweptCurvesFunction();
    // Clones the default and every held curve; empty slots stay empty.
    CSweptCurvesFunction(const CSweptCurvesFunction& other);
    CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;
    ~CSweptCurvesFunction() override;

    // Deletes the held curves, empties the history and sizes the ring as CSweptValues does.
    void SetCapacity(int capacity);
    // Appends a clone of the curve; false, with nothing changed, when the ring has no slots or the
    // time does not exceed the newest time.
    bool AddSample(float time, const IFunction& curve);
    void SetDuration(float duration) { m_Ring.SetDuration(duration); }
    // Holds a clone of the function as the default.
    void SetDefaultFunction(const IFunction& function);

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Inconsistent stored histories are discarded as by CSweptValues (the default becomes the
    // constant 0); a "defaultValue" that yields no object leaves the constant 0 as the default.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float t, float x) const override;
    IBinaryFunction* Clone() const override { return new CSweptCurvesFunction(*this); }

    const CSweptRing& GetRing() const { return m_Ring; }

private:
    float EvaluateSlot(int slot, float x) const;

    std::unique_ptr<IFunction> m_Default;
    std::vector<std::unique_ptr<IFunction>> m_Curves;
    CSweptRing m_Ring;
};

}  // namespace Zephal::Math
