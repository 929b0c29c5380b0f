#pragma once

#include "Math/LUTFunction.h"

// The earlier wrap-around curve: x is shifted by a float offset and wrapped once by the width of
// the range. Kept so that stored data naming its class still reads.
namespace Zephal::Math {

template <class TTable>
class TDeprecatedCircularLUTFunction : public TLUTFunction<TTable>
{
public:
    static constexpr const char* ClassId = TLUTFunctionClassIds<TTable>::DeprecatedCircularLUTFunction;
    static const char* GetClassIdentifier() { return ClassId; }

    explicit TDeprecatedCircularLUTFunction(int count = 0, typename TTable::SampledFunction function = nullptr,
                                            float min = 0, float max = 0)
        : TLUTFunction<TTable>(count, function, min, max)
    {
    }
    TDeprecatedCircularLUTFunction(const TDeprecatedCircularLUTFunction& other) = default;

    // "table", then "offsetValue".
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        bool result = TLUTFunction<TTable>::Serialize(stream);
        result = stream.WriteFloat("offsetValue", m_OffsetValue) && result;
        return result;
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        bool result = TLUTFunction<TTable>::DeSerialize(stream);
        result = stream.ReadFloat("offsetValue", m_OffsetValue) && result;
        return result;
    }
    const char* GetTypeName() const override { return ClassId; }
    // A y below min is not wrapped: it reads sample 0.
    float Evaluate(float x) const override
    {
        const TTable& table = this->GetTable();
        float y = x + m_OffsetValue;
        if (y > table.GetMax()) {
            y = y + (table.GetMin() - table.GetMax());
            if (y > table.GetMax())
                y = table.GetMax();
        }
        y = y > table.GetMin() ? y : table.GetMin();
        return table.InterpolateAt((y - table.GetMin()) * table.GetScale());
    }
    IFunction* Clone() const override { return new TDeprecatedCircularLUTFunction(*this); }

    float GetOffsetValue() const { return m_OffsetValue; }

private:
    float m_OffsetValue = 0;
};

using DeprecatedCircularLUTFunction = TDeprecatedCircularLUTFunction<SplineLookupTable>;

}  // namespace Zephal::Math
