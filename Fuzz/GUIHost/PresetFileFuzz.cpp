// Preset files come from anywhere: loaded from the window into an instance whose window is open, any
// bytes give either a state read or the error box, never a fault, a block on a special file the
// preset's skin names, or a window left without a skin (the fallbacks bring the global skin back).
#include "Drawing/NativeFont.h"
#include "GUIHost/support/PluginInstance.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <fontconfig/fontconfig.h>

using namespace Zephal;
using namespace Zephal::Audio::Plugin;

namespace {

// One instance with its window open for the whole run, as a host keeps it while presets change.
struct CInstance
{
    CInstance()
    {
        if (!plugin.Open() || !plugin.gui->GetSkinWindow().IsLoaded())
            std::abort();
        Audio::Plugin::Testing::TakeAlerts();
        file = plugin.Path("input.preset");
    }
    Audio::Plugin::Testing::CPluginInstance plugin;
    std::string file;
};

// Holds the instance for the run. Made after the thread's file-panel script and alert journal, it
// goes before them at exit (objects of the thread go in the reverse order of their making); the font
// caches its skins filled and Fontconfig's configuration go after it, so that the leak checker sees
// nothing left.
struct CRun
{
    ~CRun()
    {
        instance.reset();
        Drawing::ReleaseFontCaches();
        FcFini();
    }
    std::unique_ptr<CInstance> instance = std::make_unique<CInstance>();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX)
        return 0;
    Desktop::CFilePanelScript::ForThisThread();
    Desktop::CAlertJournal::ForThisThread();
    thread_local CRun run;
    CInstance& instance = *run.instance;
    {
        std::ofstream out(instance.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Desktop::CFilePanelScript::ForThisThread().Clear();
    Desktop::CFilePanelScript::ForThisThread().QueueChoice(instance.file);
    instance.plugin.gui->LoadPreset();
    instance.plugin.host.Pump();
    Audio::Plugin::Testing::TakeAlerts();
    // The skin chooser of the fallbacks is cancelled: the global skin must show again.
    if (!instance.plugin.gui->GetSkinWindow().IsLoaded())
        std::abort();
    return 0;
}
