// The window's part of the plug-in state comes back from hosts' sessions and preset files: read into
// an open window, any bytes may at most reload the skin once, never fault, block on a special file or
// leave the window without a skin (the fallbacks bring the global skin back).
#include "Core/XmlDataObject.h"
#include "Drawing/NativeFont.h"
#include "GUIHost/support/SkinGUIHarness.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <fontconfig/fontconfig.h>

using namespace Zephal;
using namespace Zephal::Audio::Plugin;

namespace {

// One open window for the whole run, as a host keeps it open while presets change.
struct CWindow
{
    CWindow() : counter(harness.gui->GetSkinWindow())
    {
        harness.Connect();
        if (!harness.gui->Open(harness.HostView()) || !harness.gui->GetSkinWindow().IsLoaded())
            std::abort();
        Testing::TakeAlerts();
    }
    Testing::CSkinGUIHarness harness;
    Testing::CLoadCounter counter;
};

CWindow* g_Window = nullptr;

// The window goes first, then the font caches its skin filled and Fontconfig's configuration, so
// that the leak checker sees nothing left at exit.
void CloseWindow()
{
    delete g_Window;
    g_Window = nullptr;
    Drawing::ReleaseFontCaches();
    FcFini();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX)
        return 0;
    if (g_Window == nullptr) {
        g_Window = new CWindow();  // kept for the run
        std::atexit(CloseWindow);
    }
    CWindow* window = g_Window;
    Serialization::CXmlDataObject state("GUI");
    if (!state.LoadFromMemory(reinterpret_cast<const char*>(data), static_cast<int>(size)))
        return 0;
    const int before = window->counter.loads;
    window->harness.gui->DeSerialize(state);
    if (window->counter.loads - before > 1)
        std::abort();
    Testing::TakeAlerts();
    return 0;
}
