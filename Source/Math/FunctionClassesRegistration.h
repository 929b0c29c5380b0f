#pragma once

namespace Zephal::Math {

// Registers in the object registry the factories of every function, binary-function and
// constant class of the function library and its combinators (each class under its own
// identifier and under its interface's), so that stored objects of these classes can be
// re-created from their class identifiers. Call once at start-up, before anything is read;
// further calls do nothing.
void RegisterFunctionClasses();

}  // namespace Zephal::Math
