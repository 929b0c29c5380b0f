#pragma once

// Start-up registration of the classes that are created from a class identifier: the core
// runtime's serialization classes, the function, binary-function and constant classes, and the
// lookup-table and swept functions. Every entry point of the system calls RegisterStaticClasses
// before it reads stored objects; later subsystems register their own classes the same way.
namespace Zephal::Math {

// Registers every class of the core runtime and of the math layer; safe to call more than once
// and from several threads (the first call does the work, the others wait for it).
void RegisterStaticClasses();

// The lookup-table and swept function classes alone, each as itself and as its interface.
void RegisterSampledFunctionClasses();

}  // namespace Zephal::Math
