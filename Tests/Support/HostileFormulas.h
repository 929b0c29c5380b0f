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

// A name and a number: "c" and 3 make "c3" (appended: GCC 12 warns falsely on a literal plus a
// temporary in a Release build).
inline std::string Numbered(const char* name, int number)
{
    std::string text = name;
    text += std::to_string(number);
    return text;
}

// FORMULA_CURVE elements c0 (with the formula first) to c<last>, each calling the one before twice,
// so that each weighs twice the one before: "c1(x)" is "c0(c0(x))". Each element ends with
// separator.
inline std::string DoublingFormulaCurves(int last, const std::string& first, const std::string& separator)
{
    std::string elements = "<FORMULA_CURVE id='c0' formula='" + first + "'/>" + separator;
    for (int k = 1; k <= last; ++k) {
        const std::string before = Numbered("c", k - 1);
        elements +=
            "<FORMULA_CURVE id='" + Numbered("c", k) + "' formula='" + before + "(" + before + "(x))'/>" + separator;
    }
    return elements;
}

// A FORMULA_CURVE "large" with the formula, then count FORMULA_CURVEs copy0, copy1 ... that each
// call it (and so each hold a copy of it), persistent so that they are built; each element ends
// with separator.
inline std::string CopiesOfOneFormulaCurve(const std::string& formula, int count, const std::string& separator)
{
    std::string elements = "<FORMULA_CURVE id='large' formula='" + formula + "'/>" + separator;
    for (int k = 0; k < count; ++k)
        elements +=
            "<FORMULA_CURVE id='" + Numbered("copy", k) + "' formula='large(x)' persistent='true'/>" + separator;
    return elements;
}

// FORMULA_PARAM layers declared from the top: a<k> = a<k-1> + b<k-1> and b<k> = a<k-1> - b<k-1> for k
// from layers down to 1, so that a change of a0 reaches a<k> through 2^(k-1) paths.
inline std::string FormulaLayersFromTheTop(int layers)
{
    std::string elements;
    for (int k = layers; k >= 1; --k) {
        const std::string a = Numbered("a", k - 1);
        const std::string b = Numbered("b", k - 1);
        elements += "<FORMULA_PARAM id='" + Numbered("a", k) + "' formula='" + a + " + " + b + "'/>";
        elements += "<FORMULA_PARAM id='" + Numbered("b", k) + "' formula='" + a + " - " + b + "'/>";
    }
    return elements;
}

}  // namespace Zephal::TestSupport
