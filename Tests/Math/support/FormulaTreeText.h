#pragma once
// Writes a formula syntax tree as compact text, for tables of expected trees: operators and the
// parser's own nodes by their token name, calls as name(arguments), literals and names as written.
// "-x^2" gives POW(NEGATE(PARAM(x)),2); "f()" gives f().

#include "Math/FormulaParser.h"

#include <string>

namespace ZephalTest {

std::string TokenName(int type);
std::string TreeText(const Zephal::Math::CFormulaNode& node);
// The tree of a text, or "<error N>" with the parse result's number when it gives none.
std::string ParseToText(const char* text);

}  // namespace ZephalTest
