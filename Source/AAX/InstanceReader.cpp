#include "AAX/InstanceReader.h"

#include "Math/BinaryFunction.h"
#include "Math/FunctionsCombination.h"
#include "Math/LUTFunction.h"
#include "Plugin/AudioPluginPresets.h"
#include "Plugin/GUIConnections.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <typeinfo>
#include <vector>

namespace ZephalExt::AAXPlugin {

using AAXHost::CHostCurveGrid;

namespace {

using Zephal::Math::CFunctionsCombination;
using Zephal::Math::IFunction;
using Zephal::Math::SplineLookupTable;
using Zephal::Math::TLUTFunction;

// Points handled at once where a reading needs room for a second row of values.
constexpr int32_t kChunkPoints = 256;

// The function when its own class is T (not one derived from it), else null. The analyser's curves
// are of two classes, spline tables and their combinations: a comparison of the object's type and
// a step to the whole object find them, where a dynamic_cast walks the class hierarchy, comparing
// type names, a good part of a read's time.
template <class T>
const T* OfClass(const IFunction& function)
{
    return typeid(function) == typeid(T) ? static_cast<const T*>(dynamic_cast<const void*>(&function)) : nullptr;
}

// The function as a T, of that class or one derived from it; the analyser's own class first.
template <class T>
const T* As(const IFunction& function)
{
    if (const T* exact = OfClass<T>(function))
        return exact;
    return dynamic_cast<const T*>(&function);
}

// A combination whose evaluation joins its parts' values (none whose evaluation is compiled).
const CFunctionsCombination* PlainCombination(const IFunction& function)
{
    const auto* combination = As<CFunctionsCombination>(function);
    return combination && combination->GetCompiledEvaluation() == nullptr ? combination : nullptr;
}

template <class TTable>
bool GridOfTable(const IFunction& function, CHostCurveGrid& grid)
{
    const auto* lookup = As<TLUTFunction<TTable>>(function);
    if (!lookup)
        return false;
    grid = {lookup->GetTable().GetMin(), lookup->GetTable().GetMax(), lookup->GetTable().GetCount()};
    return true;
}

// A table's own points; for a combination, the finer of its parts' grids (the analyser combines
// curves of one sampling); none for any other function.
CHostCurveGrid GridOf(const IFunction* function, int depth = 0)
{
    CHostCurveGrid grid{0.0f, 0.0f, 0};
    if (!function || depth > 8)
        return grid;
    if (GridOfTable<SplineLookupTable>(*function, grid))
        return grid;
    if (const auto* combination = As<CFunctionsCombination>(*function)) {
        const CHostCurveGrid first = GridOf(combination->GetFunc1(), depth + 1);
        const CHostCurveGrid second = GridOf(combination->GetFunc2(), depth + 1);
        return first.m_Count >= second.m_Count ? first : second;
    }
    if (!GridOfTable<Zephal::Math::LinearLookupTable>(*function, grid))
        GridOfTable<Zephal::Math::NearestLookupTable>(*function, grid);
    return grid;
}

bool SameGrid(const CHostCurveGrid& a, const CHostCurveGrid& b)
{
    return a.m_First == b.m_First && a.m_Last == b.m_Last && a.m_Count == b.m_Count;
}

template <class TTable>
bool CopyTableSamples(const IFunction& function, const CHostCurveGrid& grid, int32_t first, float* values,
                      int32_t count)
{
    const auto* lookup = As<TLUTFunction<TTable>>(function);
    if (!lookup)
        return false;
    const TTable& table = lookup->GetTable();
    if (!SameGrid({table.GetMin(), table.GetMax(), table.GetCount()}, grid))
        return false;
    std::copy_n(table.GetSamples() + first, count, values);
    return true;
}

// values[i] = combine(values[i], second[i]). A run of many points has a library function object
// apply its function to the whole run (finding it costs a cast, worth it only then).
void Combine(const Zephal::Math::IBinaryFunction& combine, float* values, const float* second, int32_t count)
{
    constexpr int32_t kManyPoints = 64;
    const auto* library =
        count >= kManyPoints ? dynamic_cast<const Zephal::Math::IBinaryLibraryFunctionObject*>(&combine) : nullptr;
    if (library != nullptr) {
        library->EvaluateEach(values, second, count);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        values[i] = combine.Evaluate(values[i], second[i]);
}

// The function's values at points first to first + count - 1 of grid, which lie within it: a table of
// that grid gives its samples, a combination joins its parts' values point by point, as its
// evaluation does; any other function (and a combination whose evaluation is compiled) is
// evaluated at the points.
void SamplesOf(const IFunction& function, const CHostCurveGrid& grid, int32_t first, float* values, int32_t count,
               int depth = 0)
{
    if (CopyTableSamples<SplineLookupTable>(function, grid, first, values, count))
        return;
    const auto* combination = As<CFunctionsCombination>(function);
    if (!combination && (CopyTableSamples<Zephal::Math::LinearLookupTable>(function, grid, first, values, count) ||
                         CopyTableSamples<Zephal::Math::NearestLookupTable>(function, grid, first, values, count)))
        return;
    if (combination && depth < 8 && combination->GetCompiledEvaluation() == nullptr) {
        for (int32_t done = 0; done < count; done += kChunkPoints) {
            const int32_t run = std::min(kChunkPoints, count - done);
            float second[kChunkPoints];
            SamplesOf(*combination->GetFunc1(), grid, first + done, values + done, run, depth + 1);
            SamplesOf(*combination->GetFunc2(), grid, first + done, second, run, depth + 1);
            Combine(*combination->GetCombineFunction(), values + done, second, run);
        }
        return;
    }
    const double step = grid.m_Count > 1 ? (double(grid.m_Last) - grid.m_First) / double(grid.m_Count - 1) : 0.0;
    for (int32_t i = 0; i < count; ++i)
        values[i] = function.Evaluate(float(grid.m_First + step * double(first + i)));
}

// The function's values at the abscissas, as its Evaluate gives them: a spline table is read
// directly, a combination part by part and joined, without a call through the interface per point
// and part.
void ValuesAt(const IFunction& function, const float* at, float* values, int32_t count, int depth = 0)
{
    if (const auto* lookup = OfClass<TLUTFunction<SplineLookupTable>>(function)) {
        lookup->GetTable().LookupEach(at, values, count);
        return;
    }
    const CFunctionsCombination* combination = depth < 8 ? PlainCombination(function) : nullptr;
    if (!combination) {
        for (int32_t i = 0; i < count; ++i)
            values[i] = function.Evaluate(at[i]);
        return;
    }
    for (int32_t done = 0; done < count; done += kChunkPoints) {
        const int32_t run = std::min(kChunkPoints, count - done);
        float second[kChunkPoints];
        ValuesAt(*combination->GetFunc1(), at + done, values + done, run, depth + 1);
        ValuesAt(*combination->GetFunc2(), at + done, second, run, depth + 1);
        Combine(*combination->GetCombineFunction(), values + done, second, run);
    }
}

// Copies text into name as the reader's name operations promise; answers its whole length.
int32_t CopyName(const char* text, char* name, int32_t size)
{
    const size_t length = text ? std::strlen(text) : 0;
    if (name && size > 0) {
        const size_t copied = std::min(length, size_t(size) - 1);
        std::memcpy(name, text ? text : "", copied);
        name[copied] = '\0';
    }
    return int32_t(length);
}

}  // namespace

int32_t CInstanceReader::GetCurveCount() const
{
    const auto* curves = m_Connections.GetOutputCurves();
    return curves ? curves->GetCount() : 0;
}

int32_t CInstanceReader::GetCurveName(int32_t index, char* name, int32_t size) const
{
    if (index < 0 || index >= GetCurveCount())
        return -1;
    return CopyName(m_Connections.GetOutputCurves()->GetAt(index).GetInfo().GetName(), name, size);
}

bool CInstanceReader::GetCurveGrid(int32_t index, CHostCurveGrid* grid) const
{
    if (index < 0 || index >= GetCurveCount() || !grid)
        return false;
    try {
        const auto copy = m_Connections.GetOutputCurves()->GetAt(index).CreateValue();
        *grid = GridOf(copy.get());
        return true;
    } catch (const std::exception&) {  // a failed copy is no answer, never an exception in the host
        return false;
    }
}

bool CInstanceReader::ReadCurve(int32_t index, const float* at, float* values, int32_t count) const
{
    if (index < 0 || index >= GetCurveCount() || count < 0 || (count > 0 && (!at || !values)))
        return false;
    try {
        const auto copy = m_Connections.GetOutputCurves()->GetAt(index).CreateValue();
        if (!copy)
            return false;
        ValuesAt(*copy, at, values, count);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CInstanceReader::ReadCurveSamples(int32_t index, const CHostCurveGrid& grid, int32_t first, float* samples,
                                       int32_t count, const float* at, float* values, int32_t atCount) const
{
    if (index < 0 || index >= GetCurveCount() || first < 0 || count < 0 || (count > 0 && !samples) ||
        int64_t(first) + count > grid.m_Count || atCount < 0 || (atCount > 0 && (!at || !values)))
        return false;
    try {
        const auto copy = m_Connections.GetOutputCurves()->GetAt(index).CreateValue();
        if (!copy || grid.m_Count < 1 || !SameGrid(GridOf(copy.get()), grid))
            return false;
        SamplesOf(*copy, grid, first, samples, count);
        ValuesAt(*copy, at, values, atCount);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int32_t CInstanceReader::GetPresetCount() const
{
    const auto* presets = m_Connections.GetPresets();
    return presets ? presets->GetCount() : 0;
}

int32_t CInstanceReader::GetPresetName(int32_t index, char* name, int32_t size) const
{
    if (index < 0 || index >= GetPresetCount())
        return -1;
    return CopyName(m_Connections.GetPresets()->GetAt(index).GetName(), name, size);
}

bool CInstanceReader::LoadPreset(int32_t index)
{
    if (index < 0 || index >= GetPresetCount())
        return false;
    try {
        m_Connections.GetPresets()->GetAt(index).Load();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int32_t CInstanceReader::GetParameterUnit(int32_t index, char* unit, int32_t size) const
{
    const auto* inputs = m_Connections.GetInputParams();
    const auto* outputs = m_Connections.GetOutputParams();
    const int32_t inputCount = inputs ? inputs->GetCount() : 0;
    const int32_t outputCount = outputs ? outputs->GetCount() : 0;
    if (index < 0 || index >= inputCount + outputCount)
        return -1;
    const auto& info =
        index < inputCount ? inputs->GetAt(index).GetInfo() : outputs->GetAt(index - inputCount).GetInfo();
    return CopyName(info.GetUnit(), unit, size);
}

}  // namespace ZephalExt::AAXPlugin
