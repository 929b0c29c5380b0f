#pragma once

#include "Drawing/GLFunctions.h"

#include <GL/osmesa.h>

// The off-screen GL library, opened on first use (see GLFunctions.h).
namespace Zephal::Drawing {

struct COSMesaFunctions
{
    decltype(&::OSMesaCreateContextAttribs) CreateContextAttribs = nullptr;
    decltype(&::OSMesaDestroyContext) DestroyContext = nullptr;
    decltype(&::OSMesaMakeCurrent) MakeCurrent = nullptr;
    decltype(&::OSMesaGetCurrentContext) GetCurrentContext = nullptr;
};

struct CGLLibrary
{
    COSMesaFunctions m_OSMesa;
    CGLFunctions m_GL;
};

// Opens the library and reads its calls, the first time only (the library stays open for the
// process's life); null when it cannot be opened or lacks a call. Any thread.
const CGLLibrary* OpenGLLibrary();
// The library when it is already open, else null; never opens it.
const CGLLibrary* OpenedGLLibrary();

}  // namespace Zephal::Drawing
