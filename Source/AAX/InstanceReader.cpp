#include "AAX/InstanceReader.h"

#include "Math/FunctionsCombination.h"
#include "Math/LUTFunction.h"
#include "Plugin/AudioPluginPresets.h"
#include "Plugin/GUIConnections.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace ZephalExt::AAXPlugin {

using AAXHost::CHostCurveGrid;

namespace {

template <class TTable>
bool GridOfTable(const Zephal::Math::IFunction& function, CHostCurveGrid& grid)
{
    const auto* lookup = dynamic_cast<const Zephal::Math::TLUTFunction<TTable>*>(&function);
    if (!lookup)
        return false;
    grid = {lookup->GetTable().GetMin(), lookup->GetTable().GetMax(), lookup->GetTable().GetCount()};
    return true;
}

// A table's own points; for a combination, the finer of its parts' grids (the analyser combines
// curves of one sampling); none for any other function.
CHostCurveGrid GridOf(const Zephal::Math::IFunction* function, int depth = 0)
{
    CHostCurveGrid grid{0.0f, 0.0f, 0};
    if (!function || depth > 8)
        return grid;
    if (GridOfTable<Zephal::Math::SplineLookupTable>(*function, grid) ||
        GridOfTable<Zephal::Math::LinearLookupTable>(*function, grid) ||
        GridOfTable<Zephal::Math::NearestLookupTable>(*function, grid))
        return grid;
    if (const auto* combination = dynamic_cast<const Zephal::Math::CFunctionsCombination*>(function)) {
        const CHostCurveGrid first = GridOf(combination->GetFunc1(), depth + 1);
        const CHostCurveGrid second = GridOf(combination->GetFunc2(), depth + 1);
        return first.m_Count >= second.m_Count ? first : second;
    }
    return grid;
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
        for (int32_t i = 0; i < count; ++i)
            values[i] = copy->Evaluate(at[i]);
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
