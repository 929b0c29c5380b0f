#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/DynamicVector.h"

namespace Zephal::Audio::DSP {

// A growable vector of floats without bounds tests (callers keep 0 <= index < GetCount()): one entry
// of a block's parameter variations.
class CDynamicParamsValues final : public Containers::IValueVector<float>
{
public:
    // count values copied from values, or 0.0 each without an array.
    explicit CDynamicParamsValues(int count = 0, const float* values = nullptr);
    CDynamicParamsValues(const CDynamicParamsValues& other) { Assign(other); }
    CDynamicParamsValues& operator=(const CDynamicParamsValues& other)
    {
        Assign(other);
        return *this;
    }

    int GetCount() const override { return m_Values.GetSize(); }
    float GetAt(int index) const override { return m_Values[index]; }
    void SetAt(int index, float value) override { m_Values[index] = value; }

    // Takes the other's count and values; storage is replaced (without keeping its values) only when
    // the step growth rule asks for another capacity.
    void Assign(const CDynamicParamsValues& other);
    // Sets the number of values, keeping those that remain; new ones hold 0.0. May allocate.
    void SetCount(int count);
    int GetCapacity() const { return m_Values.GetCapacity(); }

private:
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier<float>> m_Values;
};

}  // namespace Zephal::Audio::DSP
