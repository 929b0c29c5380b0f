#pragma once

#include "Math/FunctionModel.h"
#include "Math/SweptRing.h"

#include <vector>

namespace Zephal::Math {

// The recent history of one float, read as a function of time: f(x) for x >= 0 is the newest
// value; for x < 0 it is the value x time units before the newest sample, interpolated linearly
// between the samples around that time. No history, a single sample, or a time at or before the
// oldest sample give the default value.
class CSweptValues : public virtual IFunction
{
public:
    static constexpr const char* ClassId = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";
    static const char* GetClassIdentifier() { return ClassId; }

    // An empty history without slots; SetCapacity gives it its ring.
    CSweptValues() = default;
    CSweptValues(const CSweptValues& other) = default;

    // Empties the history and sizes the ring (1 slot for 0, else the smallest power of two that is
    // at least the capacity and at least 2).
    void SetCapacity(int capacity);
    // Appends a sample; false, with nothing changed, when the ring has no slots or the time does
    // not exceed the newest time.
    bool AddSample(float time, float value);
    void SetDuration(float duration) { m_Ring.SetDuration(duration); }
    void SetDefaultValue(float value) { m_Default = value; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A stored history whose columns disagree with each other or with its mask, or whose count
    // or newest slot lies outside its ring, is discarded: the history is left without slots and
    // the default is 0.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x) const override;
    IFunction* Clone() const override { return new CSweptValues(*this); }

    const CSweptRing& GetRing() const { return m_Ring; }

private:
    float m_Default = 0;
    std::vector<float> m_Values;
    CSweptRing m_Ring;
};

}  // namespace Zephal::Math
