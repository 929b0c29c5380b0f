/*
 * Provides one process-wide, stateless TBinaryFunction object for each two-argument library
 * function. Each getter holds its object as a function-local static, which is built on the first
 * call and returned by address on every later call. Every holder that keeps the pointer unowned
 * therefore shares that one object for the life of the process.
 */
#include "Math/BinaryFunction.h"

namespace Zephal::Math {

IBinaryFunction* GetAverageFunction()
{
    // A function-local static is initialised once, on first call, even when threads race to call
    // first. It is destroyed at program exit and was not made with new, so deleting the returned
    // pointer is undefined.
    static TBinaryFunction<&FunctionsLibrary::Average> instance;
    return &instance;
}

IBinaryFunction* GetMaxFunction()
{
    static TBinaryFunction<&FunctionsLibrary::Max> instance;
    return &instance;
}

IBinaryFunction* GetMinFunction()
{
    static TBinaryFunction<&FunctionsLibrary::Min> instance;
    return &instance;
}

IBinaryFunction* GetSumFunction()
{
    static TBinaryFunction<&FunctionsLibrary::Sum> instance;
    return &instance;
}

IBinaryFunction* GetDifferenceFunction()
{
    static TBinaryFunction<&FunctionsLibrary::Difference> instance;
    return &instance;
}

IBinaryFunction* GetProductFunction()
{
    static TBinaryFunction<&FunctionsLibrary::Product> instance;
    return &instance;
}

IBinaryFunction* GetPowerFunction()
{
    static TBinaryFunction<&FunctionsLibrary::Power> instance;
    return &instance;
}

IBinaryFunction* GetDivisionFunction()
{
    static TBinaryFunction<&FunctionsLibrary::Division> instance;
    return &instance;
}

IBinaryFunction* GetEqualityFunction()
{
    static TBinaryFunction<&FunctionsLibrary::Equality> instance;
    return &instance;
}

IBinaryFunction* GetNotEqualFunction()
{
    static TBinaryFunction<&FunctionsLibrary::NotEqual> instance;
    return &instance;
}

IBinaryFunction* GetLowerThanFunction()
{
    static TBinaryFunction<&FunctionsLibrary::LowerThan> instance;
    return &instance;
}

IBinaryFunction* GetLowerThanEqualFunction()
{
    static TBinaryFunction<&FunctionsLibrary::LowerThanEqual> instance;
    return &instance;
}

IBinaryFunction* GetGreaterThanFunction()
{
    static TBinaryFunction<&FunctionsLibrary::GreaterThan> instance;
    return &instance;
}

IBinaryFunction* GetGreaterThanEqualFunction()
{
    static TBinaryFunction<&FunctionsLibrary::GreaterThanEqual> instance;
    return &instance;
}

IBinaryFunction* GetAndFunction()
{
    static TBinaryFunction<&FunctionsLibrary::And> instance;
    return &instance;
}

IBinaryFunction* GetOrFunction()
{
    static TBinaryFunction<&FunctionsLibrary::Or> instance;
    return &instance;
}

// The formula compiler recognises X and Y and emits a push of its x or y argument register instead
// of a call, so these two cost nothing in a compiled program.
IBinaryFunction* GetXFunction()
{
    static TBinaryFunction<&FunctionsLibrary::X> instance;
    return &instance;
}

IBinaryFunction* GetYFunction()
{
    static TBinaryFunction<&FunctionsLibrary::Y> instance;
    return &instance;
}
}  // namespace Zephal::Math
