#pragma once

#include "Core/ContainerInterfaces.h"
#include "Math/LUTFunction.h"

// A spline lookup-table curve read with an offset in samples that wraps around the end of the
// table, optionally limited to the valid region of a ring.
namespace Zephal::Math {

template <class TTable>
class TCircularLUTFunction : public virtual IFunction, public virtual Containers::ICount
{
public:
    using Table = TTable;
    static constexpr const char* ClassId = TLUTFunctionClassIds<TTable>::CircularLUTFunction;
    static const char* GetClassIdentifier() { return ClassId; }

    explicit TCircularLUTFunction(int count = 0, typename TTable::SampledFunction function = nullptr, float min = 0,
                                  float max = 0)
        : m_Function(count, function, min, max)
    {
    }
    TCircularLUTFunction(const TCircularLUTFunction& other) = default;

    // "table" (written by the inner function), then "offset".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // An offset outside 0 .. count would read past the table after its single wrap: it is reduced
    // modulo the count and the read reports false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x) const override;
    IFunction* Clone() const override { return new TCircularLUTFunction(*this); }

    // The table's count: the inner table is the only record of it.
    int GetCount() const override { return GetTable().GetCount(); }
    void SetCount(int count) override { GetTable().SetCount(count); }

    int GetOffset() const { return m_Offset; }
    // Positions outside [start, end) of the ring (or, with end < start, outside its wrapped form)
    // read sample start; start = end (the default) means the whole table is valid. A region that
    // does not fit the table is ignored.
    void SetValidRegion(int start, int end);

    TTable& GetTable() { return m_Function.GetTable(); }
    const TTable& GetTable() const { return m_Function.GetTable(); }

private:
    int Wrap(int offset) const;
    bool IsValid(float position) const;

    TLUTFunction<TTable> m_Function;
    int m_Offset = 0;
    int m_Start = 0;
    int m_End = 0;
};

template <class TTable>
bool TCircularLUTFunction<TTable>::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = m_Function.Serialize(stream);
    result = stream.WriteInt("offset", m_Offset) && result;
    return result;
}

template <class TTable>
bool TCircularLUTFunction<TTable>::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool result = m_Function.DeSerialize(stream);
    int offset = m_Offset;
    if (stream.ReadInt("offset", offset)) {
        m_Offset = Wrap(offset);
        result = result && m_Offset == offset;
    } else {
        m_Offset = Wrap(m_Offset);
        result = false;
    }
    return result;
}

template <class TTable>
float TCircularLUTFunction<TTable>::Evaluate(float x) const
{
    const TTable& table = GetTable();
    const float c = table.Clamp(x);
    float p = (c - table.GetMin()) * table.GetScale() + static_cast<float>(m_Offset);
    const int n = table.GetCount();
    const float count = static_cast<float>(n);
    if (p >= count)
        p = p - count;
    if (m_Start != m_End && m_Start < n && m_End < n && !IsValid(p))
        return table.GetSamples()[m_Start];
    // Between the last sample and the wrap point the spline reads the guards: the curve is flat
    // there rather than joining sample 0.
    return table.InterpolateAt(p);
}

template <class TTable>
void TCircularLUTFunction<TTable>::SetValidRegion(int start, int end)
{
    const int count = GetCount();
    const bool inside = start >= 0 && end >= 0 && start < count && end < count;
    m_Start = inside ? start : 0;
    m_End = inside ? end : 0;
}

template <class TTable>
int TCircularLUTFunction<TTable>::Wrap(int offset) const
{
    const int count = GetCount();
    if (offset >= 0 && offset <= count)
        return offset;
    if (count <= 0)
        return 0;
    const int reduced = offset % count;
    return reduced < 0 ? reduced + count : reduced;
}

template <class TTable>
bool TCircularLUTFunction<TTable>::IsValid(float position) const
{
    const float start = static_cast<float>(m_Start);
    const float end = static_cast<float>(m_End);
    if (m_Start < m_End)
        return start <= position && position < end;
    return position >= start || position < end;
}

using CircularLUTFunction = TCircularLUTFunction<SplineLookupTable>;

}  // namespace Zephal::Math
