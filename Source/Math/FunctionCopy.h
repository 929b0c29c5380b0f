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

}  // namespace Zephal::Math
