#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/DynamicVector.h"
#include "DSP/DynamicParamsValues.h"

namespace Zephal::Audio::DSP {

// One block's parameter values: entry 0 the value of every input parameter at the block start and,
// when present, entry 1 its change per sample over the block. GetCount is the number of entries.
class IParamsVariations
{
public:
    virtual int GetCount() const = 0;
    // Entry index, without a bounds test.
    virtual const Containers::IConstValueVector<float>& GetAt(int index) const = 0;
    virtual ~IParamsVariations() = default;
};

class CDynamicParamsVariations : public IParamsVariations
{
public:
    // entryCount entries of parameterCount values each.
    CDynamicParamsVariations(int entryCount, int parameterCount);
    CDynamicParamsVariations(const CDynamicParamsVariations&) = delete;
    CDynamicParamsVariations& operator=(const CDynamicParamsVariations&) = delete;
    ~CDynamicParamsVariations() override = default;

    int GetCount() const override { return m_Entries.GetSize(); }
    const Containers::IConstValueVector<float>& GetAt(int index) const override { return m_Entries[index]; }
    // Entry index for writing, without a bounds test.
    CDynamicParamsValues& GetAt(int index) { return m_Entries[index]; }

    // Lowers or raises the entry count without giving storage back: entries raised again up to the
    // constructed count still hold the values they last had.
    void SetCount(int entryCount) { m_Entries.Resize(entryCount, false); }

    // Drops the trailing entries (never entry 0) whose every value is zero (NaN counts as zero).
    void Compact();

private:
    static bool IsZero(const CDynamicParamsValues& entry);

    Core::TDynamicVector<CDynamicParamsValues, Core::CStepGrowthStrategy,
                         Core::TEqualOperatorCopier<CDynamicParamsValues>>
        m_Entries;
};

}  // namespace Zephal::Audio::DSP
