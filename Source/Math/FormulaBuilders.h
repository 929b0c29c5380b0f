#pragma once
// Compiles formula texts into math objects: a constant, a function of one variable or a
// function of two variables, plain or with named parameters. Every entry returns a new object
// that the caller owns, or null for a null text, a syntax error or anything that cannot be built;
// nothing is thrown.

#include "Math/FunctionModel.h"
#include "Math/ParametrizedFunction.h"

// A formula without free names other than "pi".
Zephal::Math::IConstant* CreateConstantFromFormula(const char* formula);

// A function of the named variable; "pi" is the only other free name allowed.
Zephal::Math::IFunction* CreateFunctionFromFormula(const char* formula, const char* variable);

// Formulas whose free names (other than "pi" and the variables) become parameters: a bare name a
// constant parameter, a call with one argument a function parameter, a call with two arguments
// (other than min and max) a binary-function parameter.
Zephal::Math::TIParametrizedFunction<Zephal::Math::IConstant>*
CreateParametrizedConstantFromFormula(const char* formula);
Zephal::Math::TIParametrizedFunction<Zephal::Math::IFunction>*
CreateParametrizedFunctionFromFormula(const char* formula, const char* variable);
// When both variable names are equal, that name is x.
Zephal::Math::TIParametrizedFunction<Zephal::Math::IBinaryFunction>*
CreateParametrizedBinaryFunctionFromFormula(const char* formula, const char* xVariable, const char* yVariable);
