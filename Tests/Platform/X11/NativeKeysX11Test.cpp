// Real keys on a display, typed through XTest, as the platform reads them: a composed input of two
// characters (m and a combining grave accent) reads as no key (15) with no single character, and
// goes whole into the native text edit box; single characters read as before.
#include "DeadKey.h"
#include "Desktop/Display/X11Presenter.h"
#include "Platform/TextEditBoxBase.h"
#include "Platform/WidgetAdapter.h"
#include "XServer.h"
#include "support/PlatformDesktop.h"
#include "support/TextValueProbe.h"

#include <cairo.h>
#include <sys/stat.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Desktop::Testing::CDeadKey;
using Desktop::Testing::CXClient;

constexpr int kWaitMs = 10000;

void WritePixels(std::vector<std::uint32_t> pixels, int width, int height, const char* name)
{
    mkdir(ZEPHAL_PNG_DIR, 0777);
    const std::string path = std::string(ZEPHAL_PNG_DIR) + "/" + name;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_RGB24, width, height, width * 4);
    EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

class CTestEditBox : public GUI::Widgets::CTextEditBoxBase
{
public:
    using CTextEditBoxBase::CTextEditBoxBase;
    Desktop::CDesktopTextField* Field() const { return GetControlAs<Desktop::CDesktopTextField>(); }
};

// The platform desktop's window (300 x 200 at the screen's origin) on the shared display, holding a
// widget that logs its key events ("W keydown 15 -1") at (10, 10, 100, 50) and a text edit box bound
// to "abc" at (10, 100).
class NativeKeysX11 : public ::testing::Test
{
protected:
    NativeKeysX11() : keys(log), text(log), box(text) {}

    void SetUp() override
    {
        std::string error;
        const std::string display = Desktop::Testing::SharedDisplay(error);
        ASSERT_FALSE(display.empty()) << error;
        presenter = Desktop::CX11Presenter::Open(*desk.desktop, display, error);
        ASSERT_NE(presenter, nullptr) << error;
        client = std::make_unique<CXClient>(display);
        ASSERT_TRUE(client->IsConnected());
        keys.SetPosition({10, 10});
        keys.SetSize({100, 50});
        keys.targets.logPositions = false;
        ASSERT_TRUE(keys.CreateNativeViewIn(desk.ContentView()));
        text.SetText("abc");
        box.SetPosition({10, 100});
        box.SetSize({150, 24});
        ASSERT_TRUE(box.CreateInParent(GUI::GetWidgetForNativeView(desk.ContentView())));
        // The window shown and holding the display's keyboard.
        desk.window->MakeKey();
        ASSERT_TRUE(PumpUntil([&] {
            id = presenter->GetXWindow(*desk.window);
            if (id == 0 || !client->IsViewable(id))
                return false;
            std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
                xcb_get_input_focus_reply(client->Get(), xcb_get_input_focus(client->Get()), nullptr), &std::free);
            return focus != nullptr && focus->focus == id;
        }));
    }

    void TearDown() override
    {
        presenter.reset();
        desk.loop->RunUntil([&] { return desk.loop->GetPendingCallCount() == 0; }, Desktop::ERunLoopMode::Default,
                            1000);
    }

    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs)
    {
        return desk.loop->RunUntil(done, Desktop::ERunLoopMode::Default, timeoutMs);
    }

    // A real click at a point of the window: the view there takes the keyboard.
    void ClickAt(int x, int y)
    {
        client->MovePointer(x, y);
        client->Button(1, true);
        client->Button(1, false);
        client->Sync();
    }

    void Type(std::uint32_t keysym)
    {
        EXPECT_TRUE(client->Key(keysym, true));
        EXPECT_TRUE(client->Key(keysym, false));
    }

    // The key events the logging widget heard.
    std::vector<std::string> HeardKeys() const
    {
        std::vector<std::string> heard;
        std::copy_if(log.begin(), log.end(), std::back_inserter(heard),
                     [](const std::string& line) { return line.rfind("W key", 0) == 0; });
        return heard;
    }

    CPlatformDesktop desk;
    CCallLog log;
    CLoggingNativeWidget keys;
    CTextValueProbe text;
    CTestEditBox box;
    std::unique_ptr<Desktop::CX11Presenter> presenter;
    std::unique_ptr<CXClient> client;
    xcb_window_t id = 0;
};

TEST_F(NativeKeysX11, AComposedInputReadsAsKey15WithNoCharacterAndSingleCharactersAsBefore)
{
    CDeadKey dead(*client, XKB_KEY_dead_grave);
    ASSERT_TRUE(dead.IsMapped());
    ClickAt(30, 30);
    ASSERT_TRUE(PumpUntil([&] { return std::count(log.begin(), log.end(), "W setfocus") == 1; }));
    log.clear();
    Type(XKB_KEY_dead_grave);
    Type(XKB_KEY_m);  // "m" and a combining grave: no single character
    Type(XKB_KEY_dead_grave);
    Type(XKB_KEY_e);  // one character: e with grave
    Type(XKB_KEY_e);
    client->Sync();
    const std::vector<std::string> expected{"W keydown 15 -1", "W keyup 15 -1",   "W keydown 0 -24",
                                            "W keyup 0 -24",   "W keydown 0 101", "W keyup 0 101"};
    PumpUntil([&] { return HeardKeys().size() >= expected.size(); });
    desk.loop->RunForMs(0);
    EXPECT_EQ(HeardKeys(), expected);
}

TEST_F(NativeKeysX11, AComposedInputOfTwoCharactersGoesWholeIntoTheTextEditBox)
{
    CDeadKey dead(*client, XKB_KEY_dead_grave);
    ASSERT_TRUE(dead.IsMapped());
    ClickAt(150, 112);
    ASSERT_TRUE(PumpUntil([&] { return box.Field() != nullptr && box.Field()->GetView().IsFocused(); }));
    log.clear();
    Type(XKB_KEY_dead_grave);
    Type(XKB_KEY_m);
    client->Sync();
    const std::string typed = "abcm\xCC\x80";
    EXPECT_TRUE(PumpUntil([&] { return box.Field()->GetText() == typed; }));
    EXPECT_EQ(box.Field()->GetText(), typed);
    // Both characters come in one change of the bound text.
    EXPECT_EQ(log, (CCallLog{"begin", "set " + typed}));

    desk.desktop->Display();
    const auto shown = [&] {
        std::vector<std::uint32_t> pixels;
        cairo_surface_t* surface = desk.window->GetSurface();
        cairo_surface_flush(surface);
        for (int y = 0; y < 200; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                                     y * cairo_image_surface_get_stride(surface));
            for (int x = 0; x < 300; ++x)
                pixels.push_back(row[x] & 0xFFFFFFu);
        }
        return client->GetImage(id, 300, 200) == pixels;
    };
    EXPECT_TRUE(PumpUntil(shown));
    WritePixels(client->GetImage(id, 300, 200), 300, 200, "x11-platform-composed-text-edit-box.png");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
