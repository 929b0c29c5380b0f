/*
 * Loads the off-screen GL library once with dlopen and looks up its four OSMesa calls and each
 * call ZEPHAL_GL_FUNCTIONS lists, all into one static CGLLibrary. The table is published through
 * an atomic pointer only after every lookup has succeeded. OpenGLLibrary runs the load once;
 * OpenedGLLibrary and GL only read the published pointer, so they never open the library. Until
 * the library is published, GL hands out a table whose entries each return a value-initialised
 * result.
 */
#include "Drawing/GLLibrary.h"

#include <atomic>

#include <dlfcn.h>

namespace Zephal::Drawing {
namespace {

std::atomic<const CGLLibrary*> g_Opened{nullptr};

template <class TFunction>
bool Bind(void* handle, TFunction& function, const char* name)
{
    function = reinterpret_cast<TFunction>(dlsym(handle, name));
    return function != nullptr;
}

bool BindAll(void* handle, CGLLibrary& library)
{
    // The && chain stops at the first name the library lacks and leaves the rest unbound.
    bool complete = Bind(handle, library.m_OSMesa.CreateContextAttribs, "OSMesaCreateContextAttribs") &&
                    Bind(handle, library.m_OSMesa.DestroyContext, "OSMesaDestroyContext") &&
                    Bind(handle, library.m_OSMesa.MakeCurrent, "OSMesaMakeCurrent") &&
                    Bind(handle, library.m_OSMesa.GetCurrentContext, "OSMesaGetCurrentContext");
#define ZEPHAL_GL_BIND(name) complete = complete && Bind(handle, library.m_GL.name, "gl" #name);
    ZEPHAL_GL_FUNCTIONS(ZEPHAL_GL_BIND)
#undef ZEPHAL_GL_BIND
    return complete;
}

const CGLLibrary* Open()
{
    // Local: the library's names stay out of the process's scope, where they could stand in for
    // another GL library's.
    void* handle = dlopen(ZEPHAL_OSMESA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    // Static, so the returned pointer stays valid for the process's life; a failed bind leaves it
    // filled in part but never published.
    static CGLLibrary library;
    if (!BindAll(handle, library)) {
        dlclose(handle);
        return nullptr;
    }
    // The release store pairs with the acquire load in OpenedGLLibrary, so a reader that sees the
    // pointer also sees the whole table.
    g_Opened.store(&library, std::memory_order_release);
    return &library;
}

template <class TResult, class... TArguments>
TResult DoNothing(TArguments...)
{
    return TResult();
}

template <class TResult, class... TArguments>
void SetDoNothing(TResult (*&function)(TArguments...))
{
    function = &DoNothing<TResult, TArguments...>;
}

CGLFunctions DoNothingFunctions()
{
    CGLFunctions functions;
#define ZEPHAL_GL_DO_NOTHING(name) SetDoNothing(functions.name);
    ZEPHAL_GL_FUNCTIONS(ZEPHAL_GL_DO_NOTHING)
#undef ZEPHAL_GL_DO_NOTHING
    return functions;
}

}  // namespace

const CGLLibrary* OpenGLLibrary()
{
    // The static is initialised once even under concurrent calls, and a failed open stays null and
    // is never retried.
    static const CGLLibrary* const library = Open();
    return library;
}

const CGLLibrary* OpenedGLLibrary()
{
    return g_Opened.load(std::memory_order_acquire);
}

const CGLFunctions& GL()
{
    if (const CGLLibrary* library = OpenedGLLibrary())
        return library->m_GL;
    static const CGLFunctions nothing = DoNothingFunctions();
    return nothing;
}

}  // namespace Zephal::Drawing
