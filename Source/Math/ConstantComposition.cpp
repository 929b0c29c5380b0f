/*
 * Default construction and cloning of f(c): the default applies a clone of the identity to a new
 * constant, and a clone is compiled like its source.
 */
#include "Math/ConstantComposition.h"

#include "Math/Function.h"

namespace Zephal::Math {

CConstantComposition::CConstantComposition() : CConstantComposition(GetIdentityFunction()->Clone(), nullptr, true)
{
}

IConstant* CConstantComposition::Clone() const
{
    auto* clone = new CConstantComposition(*this);
    clone->CompileLike(*this);
    return clone;
}

}  // namespace Zephal::Math
