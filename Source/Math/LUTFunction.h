#pragma once

#include "Math/FunctionModel.h"
#include "Math/Interpolators.h"
#include "Math/LookupTable.h"
#include "Math/LookupTableSerializer.h"

// Curves known only by their samples: functions whose values are read from a lookup table.
namespace Zephal::Math {

using NearestLookupTable = Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>;
using LinearLookupTable = Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>;
using SplineLookupTable = Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>;

// The class identifiers of the lookup-table functions over each table; they are stored as the
// "type" of every held object of these classes.
template <class TTable>
struct TLUTFunctionClassIds;

template <>
struct TLUTFunctionClassIds<NearestLookupTable>
{
    static constexpr const char* LUTFunction = "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}";
};

template <>
struct TLUTFunctionClassIds<LinearLookupTable>
{
    static constexpr const char* LUTFunction = "{1AB22102-22F5-45b9-BDAF-54B85C61968F}";
};

template <>
struct TLUTFunctionClassIds<SplineLookupTable>
{
    static constexpr const char* LUTFunction = "{CBE364D9-829B-4dd4-91B0-69DE39D28923}";
    static constexpr const char* CircularLUTFunction = "{AAC13163-0B6E-4a60-A1BE-257878A0B336}";
    static constexpr const char* DeprecatedCircularLUTFunction = "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}";
};

// f(x) = the table's Lookup(x). Stored as one nested object, "table". The owner reaches the
// table to size it and to write its samples in place (keeping its guards with UpdateGuards).
template <class TTable>
class TLUTFunction : public virtual IFunction
{
public:
    using Table = TTable;
    static constexpr const char* ClassId = TLUTFunctionClassIds<TTable>::LUTFunction;
    static const char* GetClassIdentifier() { return ClassId; }

    // Builds the table as TLookupTable does: sampled from the function, or zeroed without one.
    explicit TLUTFunction(int count = 0, typename TTable::SampledFunction function = nullptr, float min = 0,
                          float max = 0)
        : m_Table(count, function, min, max)
    {
    }
    TLUTFunction(const TLUTFunction& other) = default;
    TLUTFunction& operator=(const TLUTFunction& other) = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteObject("table", Serialization::TLookupTableSerializer<TTable>(&m_Table));
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        Serialization::TLookupTableDeSerializer<TTable> reader(&m_Table);
        return stream.ReadObject("table", reader);
    }
    const char* GetTypeName() const override { return ClassId; }
    float Evaluate(float x) const override { return m_Table.Lookup(x); }
    IFunction* Clone() const override { return new TLUTFunction(*this); }

    TTable& GetTable() { return m_Table; }
    const TTable& GetTable() const { return m_Table; }

private:
    TTable m_Table;
};

using NearestLUTFunction = TLUTFunction<NearestLookupTable>;
using LinearLUTFunction = TLUTFunction<LinearLookupTable>;
using SplineLUTFunction = TLUTFunction<SplineLookupTable>;

}  // namespace Zephal::Math
