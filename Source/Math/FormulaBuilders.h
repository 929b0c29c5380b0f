#pragma once
// Compiles formula texts into math objects: a constant, a function of one variable or a
// function of two variables, plain or with named parameters. Every entry returns a new object
// that the caller owns, or null for a null text, a syntax error or anything that cannot be built;
// nothing is thrown.

#include "Core/CharString.h"
#include "Math/FunctionModel.h"
#include "Math/ParametrizedFunction.h"

// A formula without free names other than "pi".
Zephal::Math::IConstant* CreateConstantFromFormula(const char* formula);

// A function of the named variable; "pi" is the only other free name allowed. When the text gives
// no function and failure is given, it receives why, as for the parametrized forms below.
Zephal::Math::IFunction* CreateFunctionFromFormula(const char* formula, const char* variable,
                                                   Zephal::Core::CCharString* failure = nullptr);

// Formulas whose free names (other than "pi" and the variables) become parameters: a bare name a
// constant parameter, a call with one argument a function parameter, a call with two arguments
// (other than min and max) a binary-function parameter. When the text gives no formula and
// failure is given, it receives why, in words for the formula's author ("syntax error at
// character 4", "nested too deep (...)", "unknown function 'f' of two arguments"...).
Zephal::Math::TIParametrizedFunction<Zephal::Math::IConstant>*
CreateParametrizedConstantFromFormula(const char* formula, Zephal::Core::CCharString* failure = nullptr);
Zephal::Math::TIParametrizedFunction<Zephal::Math::IFunction>*
CreateParametrizedFunctionFromFormula(const char* formula, const char* variable,
                                      Zephal::Core::CCharString* failure = nullptr);
// When both variable names are equal, that name is x.
Zephal::Math::TIParametrizedFunction<Zephal::Math::IBinaryFunction>*
CreateParametrizedBinaryFunctionFromFormula(const char* formula, const char* xVariable, const char* yVariable,
                                            Zephal::Core::CCharString* failure = nullptr);
