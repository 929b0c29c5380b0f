#pragma once
// Formula texts of hostile sizes, for tests that bound what compiling or evaluating them costs.

#include <string>

namespace Zephal::TestSupport {

// A balanced sum of 2^levels copies of a product, nested levels parentheses deep: 13 levels of
// "x*y" make a formula of 49 kB with 8,192 products, 10 levels one of 6 kB.
inline std::string BalancedFormula(int levels, const std::string& product)
{
    if (levels == 0)
        return product;
    const std::string half = BalancedFormula(levels - 1, product);
    return "(" + half + "+" + half + ")";
}

}  // namespace Zephal::TestSupport
