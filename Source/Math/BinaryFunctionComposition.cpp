/*
 * Cloning copies the composition, then matches the copy's compilation to its source's.
 */
#include "Math/BinaryFunctionComposition.h"

namespace Zephal::Math {

IBinaryFunction* CBinaryFunctionComposition::Clone() const
{
    auto* clone = new CBinaryFunctionComposition(*this);
    clone->CompileLike(*this);
    return clone;
}

}  // namespace Zephal::Math
