// Hostile skins: each fails (or loads) with a clear report in bounded time and memory, leaves the
// handler at its root state and lets the next skin load.
#include "Core/MessageLog.h"
#include "SkinUI/SkinElementsTesting.h"
#include "SkinUI/support/SkinHost.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

namespace Zephal::SkinEngine::Testing {
namespace {

using Attributes = Containers::IConstNamedAttributes;

constexpr double kMaxSeconds = 60.0;
constexpr int64_t kMaxBytes = 512LL * 1024 * 1024;

std::string Repeat(const std::string& text, int count)
{
    std::string result;
    result.reserve(text.size() * size_t(count));
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Elements that push on every stack: a 3-D view (3-D container, widget, style) and a row (cell, style).
void AddStackingElements(CSkinUIElementsHandler& handler)
{
    static int scene = 0;
    handler.AddElement(
        "VIEW_3D",
        [](CSkinUIElementsHandler& h, const Attributes& attributes) {
            h.PushTextStyle(attributes);
            h.Push3DContainer(reinterpret_cast<GUI::OpenGL::I3DObject*>(&scene));
            h.PushWidget(nullptr, nullptr);
            return true;
        },
        [](CSkinUIElementsHandler& h) {
            h.Pop3DContainer();
            return h.OnWidgetElementEnd();
        });
    handler.AddElement(
        "ROW",
        [](CSkinUIElementsHandler& h, const Attributes& attributes) {
            h.PushTextStyle(attributes);
            h.PushCell(h.GetCurrentGroup());
            return true;
        },
        [](CSkinUIElementsHandler& h) {
            h.PopTextStyle();
            return true;
        });
}

struct CHostileCase
{
    const char* name;
    std::string skin;
    bool loads;
    const char* reported;  // a part of what the report shows
};

TEST(HostileSkins, FailClearlyInBoundedTimeAndMemoryAndTheNextSkinLoads)
{
    const CHostileCase cases[] = {
        {"broken mid-document", "<SKIN><VIEW_3D><ROW><VIEW_3D><ROW>", false, "Fatal error: skin parsing failed"},
        {"nesting past 512", "<SKIN>" + Repeat("<ROW>", 600) + Repeat("</ROW>", 600) + "</SKIN>", false,
         "Fatal error: skin parsing failed"},
        {"250,001 elements", "<SKIN>" + Repeat("<TEXT/>", 250001) + "</SKIN>", false,
         "Fatal error: skin parsing failed"},
        {"duplicate id", "<SKIN><MODEL><PARAM id='p' persistent='true'/><PARAM id='p'/></MODEL></SKIN>", false,
         "'p' : this object identifier already exists"},
        {"refresh 0", "<SKIN><MODEL model_thread_refresh_time='0'/></SKIN>", true, nullptr},
        {"refresh -1", "<SKIN><MODEL model_thread_refresh_time='-1'/></SKIN>", true, nullptr},
        {"refresh int max", "<SKIN><MODEL model_thread_refresh_time='2147483647'/></SKIN>", true, nullptr},
    };
    CSkinHost host;
    const std::string good = host.Write("good.xml", "<SKIN><VIEW_3D><ROW/></VIEW_3D></SKIN>");
    for (const CHostileCase& c : cases) {
        CGUISkinWindow window;
        CSkinHost::InstallTestRoot(window);
        CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
        AddStackingElements(handler);
        const std::string path = host.Write("hostile.xml", c.skin);

        const int64_t before = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        const double start = ProcessCpuSeconds();
        EXPECT_EQ(host.Open(window, path), c.loads) << c.name;
        EXPECT_LT(ProcessCpuSeconds() - start, kMaxSeconds) << c.name;
        EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, kMaxBytes) << c.name;
        const std::vector<std::string> alerts = host.TakeAlerts();
        if (c.reported != nullptr) {
            ASSERT_EQ(alerts.size(), 1u) << c.name;
            EXPECT_NE(alerts[0].find(c.reported), std::string::npos) << c.name << ": " << alerts[0];
        }
        // Whatever the document did, the handler is back at its root state.
        EXPECT_EQ(handler.GetWidgetDepth(), 0) << c.name;
        EXPECT_EQ(handler.Get3DDepth(), 0) << c.name;
        EXPECT_EQ(handler.GetCellDepth(), 0) << c.name;
        EXPECT_EQ(handler.GetTextStyleDepth(), 0) << c.name;
        EXPECT_EQ(handler.GetOpenCommandCount(), 0) << c.name;
        EXPECT_EQ(handler.GetCurrent3DContainer(), nullptr) << c.name;

        window.DestroyNativeView();
        EXPECT_TRUE(host.Open(window, good)) << c.name;
        EXPECT_TRUE(window.IsLoaded()) << c.name;
    }
}

TEST(HostileSkins, ModelThreadPeriodsAreRoundedWithoutOverflow)
{
    const std::pair<const char*, int> cases[] = {
        {"0", 10}, {"-1", 50}, {"-5", 10}, {"2147483647", 2147483640}, {"65", 70}};
    CSkinHost host;
    for (auto [period, common] : cases) {
        CGUISkinWindow window;
        CSkinHost::InstallTestRoot(window);
        const std::string path =
            host.Write("period.xml", std::string("<SKIN><MODEL model_thread_refresh_time='") + period + "'/></SKIN>");
        ASSERT_TRUE(host.Open(window, path)) << period;
        EXPECT_EQ(window.GetTimerSerializer().GetCommonPeriod(), common) << period;
    }
}

// Hostile numbers and pictures in layout, image and root elements: each is reported with the file,
// the element and the attribute, the skin still loads in bounded time and memory, and the layout's
// sizes stay within the limits.
TEST(HostileSkins, ElementNumbersArePinnedAndReported)
{
    struct CElementCase
    {
        const char* name;
        std::string body;
        const char* reported;  // a part of the report, or null for none
        bool namesFile = true;
    };
    const CElementCase cases[] = {
        {"huge sizes", "<ROW width='2147483647' height='-2147483647'/>", "ROW: attribute \"width\" = \"2147483647\""},
        {"huge image size", "<IMAGE width='-2147483647' height='2147483647'/>", "IMAGE: attribute \"width\""},
        {"huge margin", "<COLUMN margin='-1000000000' spacing='2147483647'/>", "COLUMN: attribute \"margin\""},
        {"huge position", "<COLUMN><CELL h_position='2147483647' v_position='-2147483648'/></COLUMN>",
         "CELL: attribute \"h_position\""},
        {"nan opacity", "<IMAGE opacity='nan'/>", "IMAGE: attribute \"opacity\" = \"nan\""},
        {"infinite percentage", "<COLUMN><ROW width='1e999%'/></COLUMN>", "ROW: attribute \"width\" = \"1e999%\""},
        {"nan window opacity", "<TABLE><TABLE_ROW height='nan%'/></TABLE>", "TABLE_ROW: attribute \"height\""},
        {"10,000 images", Repeat("<IMAGE image='plain.png'/>", 10000), nullptr},
        {"16,385 pixels wide", "<IMAGE image='wide.png'/>", nullptr},
        {"cursor folder", "<IMAGE cursor='.'/>", "could not load cursor. Using default cursor instead.", false},
    };
    CSkinHost host;
    CopyFixtures(host);
    for (const CElementCase& c : cases) {
        CGUISkinWindow window;
        const std::string path = host.Write("hostile.xml", "<SKIN>" + c.body + "</SKIN>");
        const int64_t before = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        const double start = ProcessCpuSeconds();
        EXPECT_TRUE(host.Open(window, path)) << c.name;
        EXPECT_LT(ProcessCpuSeconds() - start, kMaxSeconds) << c.name;
        EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, kMaxBytes) << c.name;
        const std::string report = Report(host);
        if (c.reported != nullptr) {
            EXPECT_NE(report.find(c.reported), std::string::npos) << c.name << ": " << report;
            if (c.namesFile) {
                EXPECT_NE(report.find("hostile.xml"), std::string::npos) << c.name << ": " << report;
            }
        }
        // Pinned numbers add up without overflow (10,000 pictures of 10 pixels make 100,000).
        const Core::C2DSize size = window.GetSize();
        EXPECT_GE(size.width, 0) << c.name;
        EXPECT_GE(size.height, 0) << c.name;
        EXPECT_LE(size.height, 100000) << c.name;
        CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
        EXPECT_EQ(handler.GetWidgetDepth(), 0) << c.name;
        EXPECT_EQ(handler.GetCellDepth(), 0) << c.name;
        EXPECT_EQ(handler.GetTextStyleDepth(), 0) << c.name;
        window.Unload();
    }
}

}  // namespace
}  // namespace Zephal::SkinEngine::Testing
