#pragma once

#include "Math/FunctionModel.h"
#include "Math/Interpolators.h"
#include "Math/LookupTable.h"

namespace PluginsFilters {

using CSpectrumTable = Zephal::Core::TLookupTable<float, Zephal::Core::TConstrainedSplineInterpolator<float, float>>;

// A spectrum curve, level in dB against frequency in Hz, read from a table of bin levels through the
// constrained spline. A curve without samples reads 0 without touching its table. Curves are not
// written to stored files: they are recomputed from the audio.
class CSpectrumCurve : public Zephal::Math::IFunction
{
public:
    CSpectrumTable& GetTable() { return m_Table; }
    const CSpectrumTable& GetTable() const { return m_Table; }

    float Evaluate(float x) const override { return m_Table.Lookup(x); }
    IFunction* Clone() const override { return new CSpectrumCurve(*this); }
    const char* GetTypeName() const override { return nullptr; }
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return false; }

private:
    CSpectrumTable m_Table;
};

}  // namespace PluginsFilters
