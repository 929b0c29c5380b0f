// Loads arbitrary bytes as a skin into a headless skin window, then unloads it: nothing may crash,
// hang or grow without bound, and the window must load a good skin afterwards.
#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Drawing/NativeFont.h"
#include "GUI/CustomWidget.h"
#include "SkinUI/SkinWindow.h"
#include "Support/TestFiles.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace Zephal;

// One desktop window with a parent view for the skin windows, made once for the process.
class CFuzzHost
{
public:
    CFuzzHost() : m_Loop(std::make_shared<Desktop::CRunLoop>())
    {
        m_Loop->SetClock(&m_Clock);
        m_Desktop = std::make_unique<Desktop::CDesktop>(m_Loop);
        m_Window = Desktop::CDesktopWindow::Create({0, 0, 300, 200}, m_Desktop.get());
        m_Window->Show(true);
        m_Parent.SetSize({300, 200});
        m_Parent.CreateInNativeView(m_Window->GetContentView()->GetHandle());
        m_Path = m_Folder.Write("Skins/skin.xml", "");
        m_Folder.Write("Skins/part.xml", "<SKIN><MODEL><PARAM id='included'/></MODEL></SKIN>");
        m_Good = m_Folder.Write("Skins/good.xml", "<SKIN><MODEL><PARAM id='p' persistent='true'/></MODEL></SKIN>");
        // Files hostile skins name: one outside the skin's folder, a FIFO, a folder, a picture
        // whose header promises far more than its data, a text that is no font.
        m_Folder.Write("outside.png", "\x89PNG\r\n\x1A\n");
        mkfifo((m_Folder.GetPath() + "/Skins/fifo.png").c_str(), 0600);
        mkdir((m_Folder.GetPath() + "/Skins/folder.png").c_str(), 0700);
        m_Folder.Write("Skins/screen.gif", std::string("GIF89a\x40\x1F\x40\x1F\x80\0\0\0\0\0\xFF\xFF\xFF"
                                                       "\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0\x3B",
                                                       35));
        m_Folder.Write("Skins/text.ttf", "not a font");
    }

    void Load(const uint8_t* data, size_t size)
    {
        std::ofstream(m_Path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        SkinEngine::CGUISkinWindow window;
        window.Create(&m_Parent, m_Path.c_str(), true);
        m_Loop->RunForMs(100);
        window.DestroyNativeView();
        if (!window.Create(&m_Parent, m_Good.c_str(), true) || !window.IsLoaded())
            std::abort();
        window.DestroyNativeView();
        Desktop::CAlertJournal::ForThisThread().Clear();
    }

private:
    Desktop::CManualClock m_Clock;
    std::shared_ptr<Desktop::CRunLoop> m_Loop;
    std::unique_ptr<Desktop::CDesktop> m_Desktop;
    Desktop::CDesktopWindow* m_Window = nullptr;
    GUI::CIsolationWidget m_Parent;
    TestSupport::CScratchFolder m_Folder;
    std::string m_Path;
    std::string m_Good;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzHost host;
    host.Load(data, size);
    // Fontconfig and Cairo keep process-wide caches (Fontconfig's partly where the leak checker
    // cannot follow its pointers) until told to let go: they go after every input, with the font
    // files the drawing stand-in keeps, so that an input leaves nothing behind for the leak check
    // libFuzzer makes after it.
    Drawing::ReleaseFontCaches();
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
