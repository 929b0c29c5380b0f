#pragma once

#include "Math/FunctionModel.h"

// Copies into functions that already exist, for holders that keep their own copy of a function
// that changes often (published curves) and would otherwise clone it and delete the old copy each
// time.
namespace Zephal::Math {

// Makes target compute what source computes by rewriting target's own values, without creating or
// deleting any object. It works when target has the shape of source: the same lookup-table class
// with the same sample count, the same stateless library function, or a function combination that
// owns its parts and whose parts have the shapes of source's (neither combination evaluating
// through a compiled program). True when target now equals source; false otherwise, and then
// target is unchanged (clone source instead). Never allocates, never throws; any thread, one at a
// time per target.
bool CopyFunctionInPlace(IFunction& target, const IFunction& source) noexcept;
bool CopyFunctionInPlace(IBinaryFunction& target, const IBinaryFunction& source) noexcept;

// The copy of one lookup-table function into another of the same class, prepared once and then
// made again at every Apply without looking at either class: for a holder that copies the same
// changing curve into its own copy many times a second. Both functions must stay alive while the
// copy is prepared for them (a lookup-table function keeps the same table object for life).
class CPreparedTableCopy
{
public:
    // Prepares copying source's table into target's; false, and nothing prepared, unless both are
    // lookup-table functions of the same class.
    bool Prepare(IFunction& target, const IFunction& source) noexcept;
    bool IsPreparedFor(const IFunction& target, const IFunction& source) const noexcept
    {
        return m_Assign != nullptr && m_Target == &target && m_Source == &source;
    }
    // Copies source's samples, sample count and range into target, within the room target's table
    // has. False, and nothing copied, when the source has grown beyond that room: then prepare
    // again after a copy that may allocate. Never allocates; call only while prepared.
    bool Apply() const noexcept { return m_Assign(m_TargetTable, m_SourceTable); }
    // Gives target's table room for as many samples as source's table has room for, so that Apply
    // follows every size source takes within its own room. May allocate; call only while prepared.
    void ReserveTarget() const { m_Reserve(m_TargetTable, m_SourceTable); }

private:
    bool (*m_Assign)(void* to, const void* from) noexcept = nullptr;
    void (*m_Reserve)(void* to, const void* from) = nullptr;
    const IFunction* m_Target = nullptr;
    const IFunction* m_Source = nullptr;
    void* m_TargetTable = nullptr;
    const void* m_SourceTable = nullptr;
};

}  // namespace Zephal::Math
