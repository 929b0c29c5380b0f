/*
 * Cloning a proxy runs its copy constructor on a new object.
 */
#include "Math/BinaryFunctionProxy.h"

namespace Zephal::Math {

IBinaryFunction* CBinaryFunctionProxy::Clone() const
{
    return new CBinaryFunctionProxy(*this);
}

}  // namespace Zephal::Math
