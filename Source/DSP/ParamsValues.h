#pragma once

#include "Core/ContainerInterfaces.h"

namespace Zephal::Audio::DSP {

// A fixed-size vector of floats with bounds-tested access: an index outside the vector reads 0 and
// writes nothing.
class CParamsValues final : public Containers::IValueVector<float>
{
public:
    // count values copied from values, or 0.0 each without an array; a negative count gives none.
    CParamsValues(int count, const float* values);
    explicit CParamsValues(const Containers::IConstValueVector<float>& source);
    CParamsValues(const CParamsValues&) = delete;
    CParamsValues& operator=(const CParamsValues&) = delete;
    ~CParamsValues() override;

    int GetCount() const override { return m_Count; }
    float GetAt(int index) const override { return Contains(index) ? m_Values[index] : 0.0f; }
    void SetAt(int index, float value) override
    {
        if (Contains(index))
            m_Values[index] = value;
    }

private:
    bool Contains(int index) const { return m_Values != nullptr && index >= 0 && index < m_Count; }

    float* m_Values = nullptr;
    int m_Count = 0;
};

}  // namespace Zephal::Audio::DSP
