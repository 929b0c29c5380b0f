/*
 * Checks the platform services: message boxes record each alert in a per-thread journal with the
 * style their function implies, and on a presenting desktop show as a key alert window that blocks
 * until answered; it also covers the pointer's screen position, UTF-8 string creation and the
 * registry of flipped runtime classes. Both message box suites run over the same kBoxes table. The
 * on-display test schedules its answering step on the run loop before showing the box, because the
 * show call returns only once the alert is answered.
 */
#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopPresenter.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Platform/NativeWindow.h"
#include "Platform/PlatformUtilities.h"
#include "Platform/RuntimeClassRegistry.h"
#include "StandIns/Desktop/support/BlindPresenter.h"
#include "Support/EventRecorders.h"
#include "support/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

using Desktop::CAlert;
using Desktop::CAlertJournal;
using Desktop::EAlertStyle;

// Each way of showing a box, and the style the user saw.
struct CBoxCase
{
    const char* name;
    void (*show)(const char* message, const char* title);
    EAlertStyle style;
};

class MessageBoxStyleTest : public ::testing::TestWithParam<CBoxCase>
{
protected:
    // The journal is per thread and lasts beyond a test, so it is cleared on both sides for each
    // case to see only its own alerts.
    MessageBoxStyleTest() { CAlertJournal::ForThisThread().Clear(); }
    ~MessageBoxStyleTest() override { CAlertJournal::ForThisThread().Clear(); }
};

TEST_P(MessageBoxStyleTest, ShowsTheTitleAsHeadlineAndTheMessageBelow)
{
    GetParam().show("Could not save preset file.", "Save Preset Error");
    // Null message and title are recorded as empty strings, not refused.
    GetParam().show(nullptr, nullptr);
    const std::vector<CAlert>& alerts = CAlertJournal::ForThisThread().GetAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].m_Style, GetParam().style);
    EXPECT_EQ(alerts[0].m_Title, "Save Preset Error");
    EXPECT_EQ(alerts[0].m_Message, "Could not save preset file.");
    EXPECT_EQ(alerts[1].m_Style, GetParam().style);
    EXPECT_EQ(alerts[1].m_Title, "");
    EXPECT_EQ(alerts[1].m_Message, "");
}

// The numeric style of ShowMessageBox maps 0 to Warning, 1 to Informational and 2 to Critical, and
// any other number such as 7 falls back to Warning.
const CBoxCase kBoxes[] = {
    {"Error", [](const char* m, const char* t) { ShowErrorMessageBox(nullptr, m, t); }, EAlertStyle::Critical},
    {"Warning", [](const char* m, const char* t) { ShowWarningMessageBox(nullptr, m, t); }, EAlertStyle::Warning},
    {"Information", [](const char* m, const char* t) { ShowInformationMessageBox(nullptr, m, t); },
     EAlertStyle::Informational},
    {"Style0", [](const char* m, const char* t) { ShowMessageBox(nullptr, m, t, 0); }, EAlertStyle::Warning},
    {"Style1", [](const char* m, const char* t) { ShowMessageBox(nullptr, m, t, 1); }, EAlertStyle::Informational},
    {"Style2", [](const char* m, const char* t) { ShowMessageBox(nullptr, m, t, 2); }, EAlertStyle::Critical},
    {"UnknownStyleWarns", [](const char* m, const char* t) { ShowMessageBox(nullptr, m, t, 7); }, EAlertStyle::Warning},
};

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxStyleTest, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

// Shares the parameter table and the journal clearing, running the boxes on a presenting desktop
// instead.
class MessageBoxOnDisplayTest : public MessageBoxStyleTest
{
};

// How far the dark pixels (text) inside a view of a drawn window stand from the view's edges: top,
// left, bottom, right (-1 each when the view shows no text).
std::array<int, 4> InkMargins(Desktop::CDesktopWindow& window, Desktop::CDesktopView& view)
{
    window.Display();
    cairo_surface_t* surface = window.GetSurface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const Core::C2DRectangle frame = view.ConvertRectToWindow(view.GetBounds());
    // Top and left start past the far edge and bottom and right at -1, so the first dark pixel
    // sets all four; bottom still below zero means no text was found.
    int top = frame.height, left = frame.width, bottom = -1, right = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // Four bytes a pixel, offset by where the view lies in the window.
            const unsigned char* pixel = data + (frame.y + y) * stride + (frame.x + x) * 4;
            // A pixel counts as ink when its first three bytes are all below 160.
            if (pixel[0] < 160 && pixel[1] < 160 && pixel[2] < 160) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        }
    }
    if (bottom < 0)
        return {-1, -1, -1, -1};
    // Each margin is the gap to that edge: in a view 100 pixels tall whose last ink row is 90, the
    // bottom margin is 9.
    return {top, left, frame.height - 1 - bottom, frame.width - 1 - right};
}

// On a desktop that presents, every box shows as the desktop's alert window, titled with the box's
// title and holding the keyboard, and returns once the user answered it (Return here).
TEST_P(MessageBoxOnDisplayTest, ShowsAnAlertWindowUntilTheUserAnswers)
{
    PlatformTest::CPlatformDesktop desk;
    Desktop::Testing::CBlindPresenter presenter;
    desk.desktop->SetPresenter(&presenter);
    std::string shownTitle;
    std::array<int, 4> messageMargins{};
    bool answered = false;
    int passes = 0;
    std::function<void()> step;
    // Runs inside the loop the alert runs while it waits, finds the key window other than the main
    // one, records it, answers with Return, and otherwise schedules itself again, at most 100
    // times.
    step = [&] {
        for (Desktop::CDesktopWindow* window : desk.desktop->GetWindows()) {
            if (window != desk.window && !window->IsClosed() && window->IsKey()) {
                shownTitle = window->GetTitle();
                // The alert's first responder is its message field, which holds the keys.
                messageMargins = InkMargins(*window, *window->GetFirstResponder());
                desk.desktop->PostKeyDown(Desktop::EKey::Return, U'\r');
                answered = true;
                return;
            }
        }
        // Not shown (yet): a box that never shows leaves the run to end by itself.
        if (++passes < 100)
            desk.loop->PerformCall(new TestSupport::CChangeCounter(step));
    };
    desk.loop->PerformCall(new TestSupport::CChangeCounter(step));
    GetParam().show("Could not load preset file. Invalid preset file.", "Load Preset Error");
    EXPECT_TRUE(answered);
    EXPECT_EQ(shownTitle, "Load Preset Error");
    // The message has the keys: its focus ring (the field's two outer pixels) stays clear of the
    // text by a pixel at least.
    for (const int margin : messageMargins)
        EXPECT_GE(margin, 3) << messageMargins[0] << " " << messageMargins[1] << " " << messageMargins[2] << " "
                             << messageMargins[3];
    ASSERT_EQ(CAlertJournal::ForThisThread().GetAlerts().size(), 1u);
    EXPECT_EQ(CAlertJournal::ForThisThread().GetAlerts()[0].m_Style, GetParam().style);
    // Pumping lets the answered alert window go, leaving only the main window.
    desk.Pump();
    EXPECT_EQ(desk.desktop->GetWindows().size(), 1u);
    // Detached before the presenter, declared after the desktop, is destroyed.
    desk.desktop->SetPresenter(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxOnDisplayTest, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

// The pointer's position is the last injected one, counted on the screen from its top-left
// corner like every framework screen point.
TEST(MousePosition, FollowsTheLastInjectedPointInScreenCoordinates)
{
    PlatformTest::CPlatformDesktop desktop;
    Desktop::CDesktopWindow* moved = Desktop::CDesktopWindow::Create({100, 50, 200, 100}, desktop.desktop.get());
    moved->Show(true);
    desktop.desktop->PostMouseMove(*moved, {10, 20});
    desktop.Pump();
    // The window lies at 100, 50, so the window point 10, 20 is at 110, 70 on the screen.
    EXPECT_EQ(GetMouseScreenPosition(), Core::C2DPoint(110, 70));
    Core::C2DPoint converted(10, 20);
    ConvertWindowPointToScreen(moved->GetHandle(), converted);
    EXPECT_EQ(GetMouseScreenPosition(), converted);

    desktop.desktop->PostMouseMove(*desktop.window, {0, 199});
    desktop.Pump();
    // The main window's point 0, 199 gives the same screen point, so that window lies at the
    // screen's origin.
    EXPECT_EQ(GetMouseScreenPosition(), Core::C2DPoint(0, 199));
    moved->Release();
}

TEST(PlatformStrings, NullTextIsEmpty)
{
    // Null gives an empty string; UTF-8 text comes back byte for byte.
    EXPECT_EQ(CreateNSStringFromUTF8(nullptr), "");
    EXPECT_EQ(CreateNSStringFromUTF8("Skin: \xC3\xA9t\xC3\xA9"), "Skin: \xC3\xA9t\xC3\xA9");
}

TEST(FlippedClass, TheSameClassOnEveryCallPerBaseClass)
{
    void (*anchor)() = [] {};
    // The address of a function in this test gives the registry its anchor.
    CRuntimeClassRegistry registry(reinterpret_cast<const void*>(anchor));
    CRuntimeClass* first = GetFlippedClass(registry, "NSClipView");
    ASSERT_NE(first, nullptr);
    // A second request for the same base class returns the first class and registers nothing more.
    EXPECT_EQ(GetFlippedClass(registry, "NSClipView"), first);
    EXPECT_EQ(registry.GetCount(), 1u);
    EXPECT_EQ(first->GetName(),
              std::string(registry.GetRuntimeClassPrefix().GetString()) + "OSXGUIUtils_Flipped_NSClipView");
    EXPECT_EQ(first->GetSuperclassName(), "NSClipView");
    EXPECT_TRUE(first->RespondsTo("isFlipped"));
    CRuntimeClass* other = GetFlippedClass(registry, "NSView");
    EXPECT_NE(other, first);
    // A null base class name gives no class and registers nothing, so only the two real requests
    // are counted.
    EXPECT_EQ(GetFlippedClass(registry, nullptr), nullptr);
    EXPECT_EQ(registry.GetCount(), 2u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
