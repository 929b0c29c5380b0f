// Hostile skins: each fails (or loads) with a clear report in bounded time and memory, leaves the
// handler at its root state and lets the next skin load.
#include "Core/MessageLog.h"
#include "Platform/OpenGLWidgetBase.h"
#include "Platform/TooltipBase.h"
#include "SkinParser/ObjectLookup.h"
#include "SkinUI/SkinElementsTesting.h"
#include "SkinUI/SkinLoadBudget.h"
#include "SkinUI/support/SkinHost.h"
#include "Support/AllocationCounter.h"
#include "Support/ImageFixtures.h"
#include "Support/PngOutput.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Attributes = Containers::IConstNamedAttributes;

constexpr double kMaxSeconds = 60.0;
constexpr int64_t kMaxBytes = 512LL * 1024 * 1024;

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

// A formula object whose formula does not compile refuses the skin with a report naming the file,
// the line, the element, its id and the cause, before anything is built.
TEST(HostileSkins, AnInvalidFormulaObjectIsReportedWithItsLineAndCause)
{
    const std::string tooLong = "x" + Repeat("+x", 33000);
    const struct
    {
        const char* name;
        std::string element;
        std::string message;  // "@" stands for the skin's path
    } cases[] = {
        {"surface", "<FORMULA_SURFACE id='s' formula='x*('/>",
         "@:3: FORMULA_SURFACE 's': Cannot create surface, invalid formula: syntax error (the formula ends too "
         "early) in 'x*('"},
        {"curve", "<FORMULA_CURVE id='c' formula='sin(x)) + 1'/>",
         "@:3: FORMULA_CURVE 'c': Cannot create curve, invalid formula: syntax error at character 7 in 'sin(x)) + 1'"},
        {"param", "<FORMULA_PARAM id='p' formula='gain # 2'/>",
         "@:3: FORMULA_PARAM 'p': Cannot create param, invalid formula: a character the formula language does not "
         "have at character 6 in 'gain # 2'"},
        {"past the length limit", "<FORMULA_CURVE id='c' formula='" + tooLong + "'/>",
         "@:3: FORMULA_CURVE 'c': Cannot create curve, invalid formula: longer than 65536 bytes in '" +
             tooLong.substr(0, 80) + "...'"},
    };
    CSkinHost host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGUISkinWindow window;
        const std::string path =
            host.Write("formula.xml", "<SKIN>\n<MODEL>\n" + c.element + "\n</MODEL>\n<TEXT value='x'/></SKIN>");
        EXPECT_FALSE(host.Open(window, path));
        std::string message = c.message;
        message.replace(message.find('@'), 1, path);
        EXPECT_EQ(host.TakeAlerts(), std::vector<std::string>{"Skin Parsing Error|There were errors while parsing "
                                                              "the skin:\n- error: " +
                                                              message + "\n- error: Fatal error: skin parsing failed"});
        window.Unload();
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
        {"no frames", "<IMAGE_PARAM_BUTTON image='bg.png' images_count='0'/>",
         "IMAGE_PARAM_BUTTON: attribute \"images_count\" = \"0\""},
        {"negative frames", "<IMAGE_PARAM_BUTTON image='bg.png' images_count='-1'/>",
         "IMAGE_PARAM_BUTTON: attribute \"images_count\" = \"-1\""},
        {"a billion frames", "<IMAGE_PARAM_BUTTON image='bg.png' images_count='1000000000'/>", nullptr},
        {"backwards drag distance", "<XYZ_PARAM_SCRATCH_PAD x_pixel_range='0' z_pixel_range='-2147483648'/>",
         "XYZ_PARAM_SCRATCH_PAD: attribute \"z_pixel_range\" = \"-2147483648\""},
        {"no text drag distance", "<PARAM_TEXT_CONTROL pixel_range='0'/>",
         "PARAM_TEXT_CONTROL: attribute \"pixel_range\" = \"0\""},
        {"format conversion", "<PARAM_TEXT_CONTROL value_format='%n'/>", "'%n' : Invalid value format. Using default."},
        {"format tail", "<INVISIBLE_PARAM_MENU_BUTTON value_format='.1f%s'/>",
         "'.1f%s' : Invalid value format. Using default."},
        {"format width", "<IMAGE_PARAM_MENU_BUTTON value_format='9999999999'/>",
         "'9999999999' : Invalid value format. Using default."},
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

// --- Files a skin names, and the numbers and counts it declares -----------------------------------

// Little-endian bytes of a 16- or 32-bit number.
std::string LittleEndian(uint32_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += char((value >> (8 * i)) & 0xFF);
    return text;
}

std::string BigEndian(uint32_t value)
{
    return {char(value >> 24), char(value >> 16 & 0xFF), char(value >> 8 & 0xFF), char(value & 0xFF)};
}

uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A GIF of one 1 x 1 picture on a logical screen of 8000 x 8000: 35 bytes.
std::string GifOfHugeScreen()
{
    return std::string("GIF89a") + LittleEndian(8000, 2) + LittleEndian(8000, 2) + std::string("\x80\0\0", 3) +
           std::string("\0\0\0\xFF\xFF\xFF", 6) + std::string("\x2C\0\0\0\0", 5) + LittleEndian(1, 2) +
           LittleEndian(1, 2) + std::string("\0\x02\x02\x44\x01\0\x3B", 7);
}

// A 24-bit BMP whose header promises 8000 x 8000 pixels, with 64 bytes of data.
std::string BmpPromisingTooMuch()
{
    std::string header = "BM" + LittleEndian(54 + 64, 4) + LittleEndian(0, 4) + LittleEndian(54, 4);
    header += LittleEndian(40, 4) + LittleEndian(8000, 4) + LittleEndian(8000, 4) + LittleEndian(1, 2) +
              LittleEndian(24, 2) + std::string(24, '\0');
    return header + std::string(64, '\x7F');
}

// An uncompressed grey TIFF whose header promises 8000 x 8000 pixels, with 64 bytes of data.
std::string TiffPromisingTooMuch()
{
    const std::pair<uint16_t, uint32_t> entries[] = {{256, 8000}, {257, 8000}, {258, 8},    {259, 1}, {262, 1},
                                                     {273, 8},    {277, 1},    {278, 8000}, {279, 64}};
    const uint32_t ifd = 8 + 64;
    std::string file = "II*" + std::string(1, '\0') + LittleEndian(ifd, 4) + std::string(64, '\x40');
    file += LittleEndian(uint32_t(std::size(entries)), 2);
    for (const auto& [tag, value] : entries) {
        const bool isShort = tag == 258 || tag == 259 || tag == 262 || tag == 277;
        file += LittleEndian(tag, 2) + LittleEndian(isShort ? 3 : 4, 2) + LittleEndian(1, 4) + LittleEndian(value, 4);
    }
    return file + LittleEndian(0, 4);
}

// A PNG whose header promises 16,000 x 16,000 pixels, with a few bytes of data.
std::string PngPromisingTooMuch()
{
    const auto chunk = [](const std::string& type, const std::string& data) {
        return BigEndian(uint32_t(data.size())) + type + data + BigEndian(Crc32(type + data));
    };
    const std::string header = BigEndian(16000) + BigEndian(16000) + std::string("\x08\x06\0\0\0", 5);
    return "\x89PNG\r\n\x1A\n" + chunk("IHDR", header) + chunk("IDAT", std::string("\x78\x9C\x03\0\0\0\0\x01", 8)) +
           chunk("IEND", "");
}

// The skin's folder ("skin/") beside a folder outside it holding a good picture, a font and a text.
class CSkinFolders
{
public:
    explicit CSkinFolders(CSkinHost& host)
    {
        skin = std::filesystem::path(CopyFixtures(host)) / "skin";
        outside = skin.parent_path();
        std::filesystem::create_directories(skin);
        for (const char* name : {"plain.png", "bg.png"})
            std::filesystem::copy_file(outside / name, skin / name);
        std::filesystem::create_symlink(outside / "plain.png", skin / "link.png");
        std::filesystem::create_directories(skin / "folder.png");
        for (const char* name : {"fifo.png", "fifo.gif", "fifo.ttf"})
            mkfifo((skin / name).c_str(), 0600);
        Write("truncated.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0", 18));
        Write("truncated.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11));
        Write("truncated.gif", GifOfHugeScreen().substr(0, 20));
        Write("truncated.tif", TiffPromisingTooMuch().substr(0, 30));
        Write("truncated.bmp", BmpPromisingTooMuch().substr(0, 30));
        Write("screen.gif", GifOfHugeScreen());
        Write("lying.bmp", BmpPromisingTooMuch());
        Write("lying.tif", TiffPromisingTooMuch());
        Write("lying.png", PngPromisingTooMuch());
        Write("text.ttf", "not a font");
        // A sparse file of 1.5 GB: nothing may read it whole.
        std::ofstream(skin / "sparse.ttf").close();
        std::filesystem::resize_file(skin / "sparse.ttf", 1536ull << 20);
    }

    void Write(const char* name, const std::string& bytes) const
    {
        std::ofstream(skin / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

    std::filesystem::path skin;
    std::filesystem::path outside;
};

struct CFileCase
{
    const char* name;
    std::string body;
    const char* reported;  // a part of the report, or null for none
    bool loads = true;
};

// Each skin loads, or is refused, with the report naming what it refused, within seconds and
// 256 MB, draws once and unloads; no file outside the skin's folder is read.
TEST(HostileSkins, FilesAndCountsAreConfinedAndBounded)
{
    const CFileCase cases[] = {
        {"picture outside", "<IMAGE image='../plain.png'/>", "../plain.png: file lies outside the skin's folder",
         false},
        {"device", "<IMAGE image='../../../../../../../../dev/zero'/>", "/dev/zero: file lies outside", false},
        {"link out of the folder", "<IMAGE image='link.png'/>", "link.png: file lies outside the skin's folder", false},
        {"state picture outside", "<IMAGE_PARAM_BUTTON image='bg.png' image_hover='../bg.png'/>",
         "IMAGE_PARAM_BUTTON: ", false},
        {"cursor outside", "<IMAGE image='plain.png' cursor='../plain.png'/>", "file lies outside the skin's folder",
         false},
        {"font outside", "<LOAD_FONT file='../plain.png'/>", "file lies outside the skin's folder", false},
        {"FIFO picture", "<IMAGE image='fifo.png'/><IMAGE image='fifo.gif'/>", nullptr},
        {"folder picture", "<IMAGE image='folder.png'/>", nullptr},
        {"truncated pictures",
         "<IMAGE image='truncated.png'/><IMAGE image='truncated.jpg'/><IMAGE image='truncated.gif'/>"
         "<IMAGE image='truncated.tif'/><IMAGE image='truncated.bmp'/>",
         nullptr},
        {"lying pictures",
         "<IMAGE image='screen.gif'/><IMAGE image='lying.bmp'/><IMAGE image='lying.tif'/><IMAGE image='lying.png'/>",
         nullptr},
        {"font not a font", "<LOAD_FONT file='text.ttf'/>", "Could not load font", false},
        {"font FIFO", "<LOAD_FONT file='fifo.ttf'/>", "Could not load font", false},
        {"font sparse 1.5 GB", "<LOAD_FONT file='sparse.ttf'/>", "Could not load font", false},
        {"width 1e9", "<ROW width='1e9' height='5'/>", "ROW: attribute \"width\" = \"1e9\" has text after its number"},
        {"negative width", "<IMAGE width='-5'/>", "IMAGE: attribute \"width\" = \"-5\" is out of range"},
        {"width NaN and inf", "<ROW width='nan' height='inf'/>", nullptr},
        {"frames 1e9", "<IMAGE_PARAM_BUTTON image='bg.png' images_count='1e9'/>",
         "attribute \"images_count\" = \"1e9\" has text after its number"},
        {"positions 1e9", "<COLOR_SCALE width='50' height='10' positions_count='1e9'/>",
         "attribute \"positions_count\" = \"1e9\" has text after its number"},
        {"positions a billion", "<COLOR_SCALE width='50' height='10' positions_count='1000000000'/>", nullptr},
        {"positions 0 and -1",
         "<COLOR_SCALE width='50' height='10' positions_count='0'/>"
         "<COLOR_SCALE width='50' height='10' positions_count='-1'/>",
         nullptr},
        {"opacity with a tail", "<IMAGE image='plain.png' opacity='0.5x'/>", nullptr},
        {"ten megabytes of text", "<TEXT value='" + std::string(10 << 20, 'w') + "'/>",
         "attribute \"value\" is longer than 4096 bytes: the rest is cut"},
        {"wrapped ten megabytes", "<TEXT width='200' value='" + Repeat("word ", 2 << 20) + "'/>",
         "is longer than 4096 bytes"},
        // A model string is cut where it is shown, without a warning: it may change at any time.
        {"ten megabytes in a model string",
         "<MODEL><STRING id='s' default='" + std::string(10 << 20, 'w') + "'/></MODEL><TEXT string_id='s'/>", nullptr},
        {"ten megabytes wrapped in a model string",
         "<MODEL><STRING id='s' default='" + Repeat("word ", 2 << 20) +
             "'/></MODEL><TEXT width='200' word_break='true' string_id='s'/><TEXT_FIELD width='200' string_id='s'/>",
         nullptr},
        {"2,000 3D views", "<REPEAT count='2000'><VIEW_3D width='4' height='4'/></REPEAT>",
         "more than 16 3D viewers in one window", false},
        {"2,000 edit boxes",
         "<MODEL><STRING id='s'/></MODEL><REPEAT count='2000'><TEXT_EDIT_BOX string_id='s'/></REPEAT>",
         "more than 1024 native views", false},
        {"1,100 tooltips", "<IMAGE image='plain.png'><REPEAT count='1100'><TOOLTIP text='t'/></REPEAT></IMAGE>",
         "more than 1024 native views", false},
        {"100,000 tooltips", "<IMAGE image='plain.png'><REPEAT count='100000'><TOOLTIP text='t'/></REPEAT></IMAGE>",
         "more than 1024 native views", false},
        {"1,100 value tooltips",
         "<MODEL><PARAM id='p' min='0' max='1' default='0'/></MODEL>"
         "<IMAGE image='plain.png'><REPEAT count='1100'><PARAM_TOOLTIP param_id='p'/></REPEAT></IMAGE>",
         "more than 1024 native views", false},
        // 1,024 tooltips are the most native views a window may have.
        {"1,024 tooltips", "<IMAGE image='plain.png'><REPEAT count='1024'><TOOLTIP text='t'/></REPEAT></IMAGE>",
         nullptr},
        {"1,025 tooltips", "<IMAGE image='plain.png'><REPEAT count='1025'><TOOLTIP text='t'/></REPEAT></IMAGE>",
         "more than 1024 native views", false},
        // A light widget in a plain view of its own is no native control: thousands of them load (as the
        // items of a large collection do).
        {"2,000 pictures in views of their own",
         "<REPEAT count='2000'><IMAGE image='plain.png' system_widget='true'/></REPEAT>", nullptr},
    };
    CSkinHost host;
    const CSkinFolders folders(host);
    for (const CFileCase& c : cases) {
        CGUISkinWindow window;
        const std::string path = (folders.skin / "hostile.xml").string();
        folders.Write("hostile.xml", "<SKIN>" + c.body + "</SKIN>");
        const int64_t before = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        const double start = ProcessCpuSeconds();
        EXPECT_EQ(host.Open(window, path), c.loads) << c.name;
        host.desktop->Display();
        EXPECT_LT(ProcessCpuSeconds() - start, 20.0) << c.name;
        EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, 256LL << 20) << c.name;
        const std::string report = Report(host);
        if (c.reported != nullptr) {
            const size_t found = report.find(c.reported);
            EXPECT_NE(found, std::string::npos) << c.name << ": " << report;
            // A refused kind is reported once, however many elements the skin repeats.
            if (std::strncmp(c.reported, "more than", 9) == 0 && found != std::string::npos) {
                EXPECT_EQ(report.find(c.reported, found + 1), std::string::npos) << c.name << ": " << report;
            }
        }
        // A refusal names the file and the line of the element.
        if (std::string(c.name).find("outside") != std::string::npos ||
            std::string(c.name).find("link") != std::string::npos) {
            EXPECT_NE(report.find("hostile.xml:1:"), std::string::npos) << c.name << ": " << report;
        }
        window.Unload();
        EXPECT_FALSE(window.IsLoaded()) << c.name;
    }
}

// A refused load keeps its widgets until Unload, readable, but lets go at once of what works or
// holds native resources: its native views (tooltip windows, 3-D views) are closed, a closed 3-D
// view frees its OpenGL context, and the window's counts of native and OpenGL views come back to 0.
TEST(HostileSkins, ARefusedLoadReleasesItsNativeViewsAndKeepsItsWidgets)
{
    const struct
    {
        const char* name;
        const char* body;
        int built;  // native widgets kept
    } cases[] = {
        {"2,000 3D views", "<REPEAT count='2000'><VIEW_3D width='64' height='64'/></REPEAT>", 16},
        {"1,025 tooltips", "<IMAGE image='plain.png'><REPEAT count='1025'><TOOLTIP text='t'/></REPEAT></IMAGE>", 1024},
    };
    CSkinHost host;
    const CSkinFolders folders(host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folders.Write("refused.xml", std::string("<SKIN>") + c.body + "</SKIN>");
        CGUISkinWindow window;
        EXPECT_FALSE(host.Open(window, (folders.skin / "refused.xml").string()));
        CGUISkinData& data = window.GetSkinData();
        EXPECT_GE(data.GetNativeWidgetCount(), c.built);
        int contexts = 0;
        for (int i = 0; i < data.GetNativeWidgetCount(); ++i) {
            GUI::IChildCreate* widget = data.GetNativeWidget(i);
            // A view is closed, a tooltip registered nowhere; both stay readable.
            if (auto* tooltip = dynamic_cast<GUI::Widgets::CTooltipBase*>(widget)) {
                EXPECT_EQ(tooltip->GetTag(), -1) << i;
                EXPECT_NE(tooltip->GetFont(), nullptr);
            } else {
                auto* view = dynamic_cast<GUI::ISystemObject*>(widget);
                ASSERT_NE(view, nullptr);
                EXPECT_FALSE(view->IsCreated()) << i;
                EXPECT_GE(dynamic_cast<GUI::IObject&>(*widget).GetSize().width, 0);
            }
            if (auto* gl = dynamic_cast<GUI::OpenGL::COpenGLWidgetBase*>(widget); gl != nullptr && gl->HasContext())
                ++contexts;
        }
        const CSkinLoadBudget& budget = data.GetLoadBudget();
        EXPECT_EQ(budget.GetNativeViewCount(), 0);
        EXPECT_EQ(contexts, 0);
        EXPECT_EQ(budget.GetGLViewCount(), 0);
        host.desktop->Display();
        host.Pump();
        window.Unload();
        EXPECT_EQ(data.GetNativeWidgetCount(), 0);
        EXPECT_EQ(budget.GetGLViewCount(), 0);
        EXPECT_FALSE(window.IsLoaded());
    }
}

// A refused load lets go of its decoded pictures at once, whatever drawer holds them: the memory
// and the window's picture count come back down right after the refusal, the kept widgets keep their
// sizes and draw nothing (no fault), and Unload is clean. The same skin without the refused element
// loads and draws its pictures, which shows what is measured.
TEST(HostileSkins, ARefusedLoadReleasesItsDecodedPictures)
{
    constexpr int kSide = 2000;
    constexpr std::int64_t kPictureBytes = std::int64_t(kSide) * kSide * 4;
    constexpr int kPictures = 5;
    const struct
    {
        const char* name;
        const char* refused;  // the element that refuses the load, or ""
    } cases[] = {
        {"loads", ""},
        {"a picture outside the folder", "<IMAGE image='../plain.png'/>"},
        {"a 17th 3-D view", "<REPEAT count='17'><VIEW_3D width='8' height='8'/></REPEAT>"},
    };
    CSkinHost host;
    const CSkinFolders folders(host);
    Graphics::CDIBBitmap picture(Core::C2DSize(kSide, kSide), 32);
    // Opaque blue, so that what is drawn shows in the PNGs.
    std::fill_n(reinterpret_cast<std::uint32_t*>(picture.GetBits()), size_t(kSide) * kSide, 0xFF2050A0u);
    const std::string written = TestSupport::WritePng(picture, "hostile-released-picture.png");
    ASSERT_FALSE(written.empty());
    for (int i = 0; i < kPictures; ++i)
        std::filesystem::copy_file(written, folders.skin / ("large" + std::to_string(i) + ".png"));
    // Each picture in a different kind of drawer: plain, stretched, tiled, a knob's strip, a button's states.
    const std::string pictures = "<MODEL><PARAM id='p' min='0' max='1' default='0'/></MODEL><ROW>"
                                 "<IMAGE width='40' height='40' image='large0.png'/>"
                                 "<IMAGE width='40' height='40' stretch='true' image='large1.png'/>"
                                 "<IMAGE width='40' height='40' repeat='true' image='large2.png'/>"
                                 "<IMAGE_PARAM_KNOB param_id='p' image='large3.png' images_count='50'/>"
                                 "<IMAGE_PARAM_BUTTON param_id='p' image='large4.png' images_count='50'/>";
    std::vector<Core::C2DSize> loadedSizes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool loads = c.refused[0] == '\0';
        folders.Write("pictures.xml", "<SKIN>" + pictures + c.refused + "</ROW></SKIN>");
        CGUISkinWindow window;
        const int64_t before = TestSupport::GetAllocatedBytes();
        EXPECT_EQ(host.Open(window, (folders.skin / "pictures.xml").string()), loads);
        const int64_t held = TestSupport::GetAllocatedBytes() - before;
        const CSkinLoadBudget& budget = window.GetSkinData().GetLoadBudget();
        if (loads) {
            EXPECT_GE(held, kPictures * kPictureBytes);
            // With the stretched drawer's copy.
            EXPECT_EQ(std::int64_t(budget.GetPictureBytes()), kPictures * kPictureBytes + 40 * 40 * 4);
        } else {
            EXPECT_LT(held, kPictureBytes / 2) << "the pictures are freed at the refusal";
            EXPECT_EQ(budget.GetPictureBytes(), 0u);
        }
        // Every picture widget is kept, at its size, and draws: the pictures when loaded, else nothing.
        const CGUISkinData& data = window.GetSkinData();
        ASSERT_GE(data.GetLightWidgetCount(), kPictures);
        Graphics::CDIBBitmap strip(Core::C2DSize(40 * kPictures, 40), 32);
        for (int i = 0; i < kPictures; ++i) {
            GUI::ILightWidget* widget = data.GetLightWidget(i);
            ASSERT_NE(widget, nullptr);
            const Core::C2DSize size = widget->GetSize();
            if (loads)
                loadedSizes.push_back(size);
            else
                EXPECT_EQ(size, loadedSizes[size_t(i)]) << i;
            Graphics::CDIBBitmap cell(Core::C2DSize(40, 40), 32);
            {
                std::unique_ptr<Graphics::IDrawSurface> surface(cell.CreateDrawSurface());
                ASSERT_NE(surface, nullptr);
                widget->GetGraphics()->Draw(*surface, nullptr);
            }
            int coloured = 0;
            for (int y = 0; y < 40; ++y) {
                const unsigned char* row = cell.GetBits() + size_t(y) * 40 * 4;
                std::memcpy(strip.GetBits() + (size_t(y) * 40 * kPictures + size_t(i) * 40) * 4, row, 40 * 4);
                for (int x = 0; x < 40 * 4; ++x)
                    coloured += row[x] != 0 ? 1 : 0;
            }
            if (loads) {
                EXPECT_GT(coloured, 0) << i;
            } else {
                EXPECT_EQ(coloured, 0) << i;
            }
        }
        const std::string png = "hostile-released-pictures-" + std::to_string(&c - cases) + ".png";
        EXPECT_FALSE(TestSupport::WritePng(strip, png.c_str()).empty());
        window.Unload();
        EXPECT_EQ(data.GetLightWidgetCount(), 0);
        EXPECT_EQ(budget.GetPictureBytes(), 0u);
        // (A loaded skin's pictures may stay in the process's cache after Unload, for the next window.)
        if (!loads) {
            EXPECT_LT(TestSupport::GetAllocatedBytes() - before, kPictureBytes / 2);
        }
    }
}

// A refused load lets go of the pictures of the light widgets that views host as well: the window's
// background with its stretched copy (drawn by the root light widget or by the window itself) and a
// system widget's picture.
TEST(HostileSkins, ARefusedLoadReleasesThePicturesViewsHost)
{
    constexpr std::int64_t kPictureBytes = 2000LL * 2000 * 4;
    const struct
    {
        const char* name;
        const char* skin;
    } cases[] = {
        {"root light widget", "<SKIN background_image='back.png' stretch='true' width='400' height='300'>"},
        {"window", "<SKIN light_mode='false' background_image='back.png' stretch='true' width='400' height='300'>"},
        {"system widget", "<SKIN><IMAGE system_widget='true' image='back.png' width='40' height='30'/>"},
    };
    CSkinHost host;
    const CSkinFolders folders(host);
    ASSERT_TRUE(TestSupport::WriteUniformPngFile((folders.skin / "back.png").string(), 2000, 2000, false, 90));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folders.Write("back.xml", std::string(c.skin) + "<IMAGE image='../plain.png'/></SKIN>");
        CGUISkinWindow window;
        const int64_t before = TestSupport::GetAllocatedBytes();
        EXPECT_FALSE(host.Open(window, (folders.skin / "back.xml").string()));
        EXPECT_EQ(window.GetSkinData().GetLoadBudget().GetPictureBytes(), 0u);
        EXPECT_LT(TestSupport::GetAllocatedBytes() - before, kPictureBytes / 2);
        host.desktop->Display();
        window.Unload();
    }
}

// A skin naming a picture outside its folder is refused, with the file and line in its report;
// the same picture inside the folder loads.
TEST(HostileSkins, ASkinNamingAPictureOutsideItsFolderIsRefused)
{
    CSkinHost host;
    const CSkinFolders folders(host);
    CGUISkinWindow window;
    folders.Write("inside.xml", "<SKIN><IMAGE image='plain.png'/></SKIN>");
    ASSERT_TRUE(host.Open(window, (folders.skin / "inside.xml").string()));
    EXPECT_GT(window.GetSize().width, 0);
    EXPECT_EQ(Report(host), "");
    window.Unload();
    folders.Write("outside.xml", "<SKIN>\n<IMAGE image='../plain.png'/></SKIN>");
    EXPECT_FALSE(host.Open(window, (folders.skin / "outside.xml").string()));
    EXPECT_NE(Report(host).find("outside.xml:2: IMAGE: "), std::string::npos);
    window.Unload();
}

// Pictures past the window's budget are left out with one report; those within it are shown.
TEST(HostileSkins, DecodedPicturesStayWithinTheWindowsBudget)
{
    CSkinHost host;
    const CSkinFolders folders(host);
    Graphics::CDIBBitmap picture(Core::C2DSize(2000, 2000), 32);
    std::memset(picture.GetBits(), 0x80, size_t(2000) * 2000 * 4);
    const std::string written = TestSupport::WritePng(picture, "hostile-budget-picture.png");
    ASSERT_FALSE(written.empty());
    std::string body;
    for (int i = 0; i < 20; ++i) {
        const std::string name = "big" + std::to_string(i) + ".png";
        std::filesystem::copy_file(written, folders.skin / name);
        body += "<IMAGE width='10' height='10' image='" + name + "'/>";
    }
    folders.Write("budget.xml", "<SKIN><COLUMN>" + body + "</COLUMN></SKIN>");
    CGUISkinWindow window;
    const int64_t before = TestSupport::GetAllocatedBytes();
    TestSupport::ResetPeakAllocatedBytes();
    ASSERT_TRUE(host.Open(window, (folders.skin / "budget.xml").string()));
    EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, 256LL << 20);
    const std::string report = Report(host);
    EXPECT_NE(report.find("refused: the window's pictures would pass 128 MB"), std::string::npos) << report;
    EXPECT_EQ(report.find("would pass", report.find("would pass") + 1), std::string::npos) << report;
    // Eight pictures of 16 MB fit; the ninth is the first refused.
    EXPECT_NE(report.find("big8.png\" refused"), std::string::npos) << report;
    const uint64_t eight = 8ull * 2000 * 2000 * 4;
    EXPECT_EQ(window.GetSkinUI()->GetLoadBudget().GetPictureBytes(), eight);
    window.Unload();
    // The budget is the window's, for each load: the same skin loads again alike.
    ASSERT_TRUE(host.Open(window, (folders.skin / "budget.xml").string()));
    EXPECT_EQ(window.GetSkinUI()->GetLoadBudget().GetPictureBytes(), eight);
    window.Unload();
}

// An opaque 24-bit BMP file of one grey, bottom-up rows padded to four bytes.
std::string GreyBmp(int side)
{
    const size_t rowBytes = (size_t(side) * 3 + 3) / 4 * 4;
    const uint32_t dataBytes = uint32_t(rowBytes * size_t(side));
    std::string bytes(54, '\0');
    const auto put = [&bytes](size_t at, uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes[at + size_t(i)] = char(value >> (8 * i) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54 + dataBytes, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(side), 4);
    put(22, uint32_t(side), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, dataBytes, 4);
    bytes.append(dataBytes, char(0x80));
    return bytes;
}

// A large picture, and many pictures, shown in a window are each held once: the load and a
// display pass peak near one copy of the decoded pixels, whatever the file's format.
TEST(HostileSkins, PicturesInAWindowAreHeldOnce)
{
    struct CCase
    {
        const char* name;
        const char* extension;
        int side;
        int count;
        std::int64_t pixelBytes;  // what the window keeps
    };
    // Forty of 4 MB: the first 33 fit the window's budget of 128 MB (134,217,728 bytes), each with
    // the 20 x 20 stretched copy its drawer keeps.
    constexpr std::int64_t kCopy = 20 * 20 * 4;
    const CCase cases[] = {
        {"one 4000 x 4000 PNG", ".png", 4000, 1, 4000LL * 4000 * 4 + kCopy},
        {"one 4000 x 4000 BMP", ".bmp", 4000, 1, 4000LL * 4000 * 4 + kCopy},
        {"forty 1000 x 1000 PNG", ".png", 1000, 40, 33 * (1000LL * 1000 * 4 + kCopy)},
        {"forty 1000 x 1000 BMP", ".bmp", 1000, 40, 33 * (1000LL * 1000 * 4 + kCopy)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSkinHost host;
        const CSkinFolders folders(host);
        const std::string first = std::string("held0") + c.extension;
        if (std::strcmp(c.extension, ".png") == 0) {
            Graphics::CDIBBitmap picture(Core::C2DSize(c.side, c.side), 32);
            std::memset(picture.GetBits(), 0xFF, size_t(c.side) * size_t(c.side) * 4);
            const std::string written = TestSupport::WritePng(picture, "hostile-held-once.png");
            ASSERT_FALSE(written.empty());
            std::filesystem::copy_file(written, folders.skin / first);
        } else {
            folders.Write(first.c_str(), GreyBmp(c.side));
        }
        std::string body;
        for (int i = 0; i < c.count; ++i) {
            const std::string name = "held" + std::to_string(i) + c.extension;
            if (i > 0)
                std::filesystem::copy_file(folders.skin / first, folders.skin / name);
            body += "<IMAGE width='20' height='20' stretch='true' image='" + name + "'/>";
        }
        folders.Write("held.xml", "<SKIN><ROW>" + body + "</ROW></SKIN>");
        CGUISkinWindow window;
        const int64_t before = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        ASSERT_TRUE(host.Open(window, (folders.skin / "held.xml").string()));
        host.desktop->Display();
        const int64_t peak = TestSupport::GetPeakAllocatedBytes() - before;
        EXPECT_LT(peak, c.pixelBytes + c.pixelBytes / 8) << peak;
        EXPECT_EQ(std::int64_t(window.GetSkinUI()->GetLoadBudget().GetPictureBytes()), c.pixelBytes);
        window.Unload();
    }
}

// The window's picture budget counts what the window keeps of its pictures: each picture once,
// the picture a hit mask is read from (the mouse mask's own, or the picture's alpha, which costs
// nothing more), a mask's picture that stays as mouse mask, and each stretched copy a drawer keeps;
// a copy the budget cannot hold is not kept, and the picture is stretched at each draw instead.
TEST(HostileSkins, ThePictureBudgetCountsWhatTheWindowKeeps)
{
    constexpr std::int64_t kPicture = 100 * 100 * 4;
    const struct
    {
        const char* name;
        std::string skin;  // inside SKIN, or a whole SKIN element
        std::int64_t bytes;
    } cases[] = {
        {"transparent", "<IMAGE image='clear.png'/>", kPicture},
        {"opaque", "<IMAGE image='opaque.png'/>", kPicture},
        {"with a mouse mask", "<IMAGE image='opaque.png' image_mouse_mask='pointer.png'/>", kPicture + 50 * 50 * 4},
        {"transparent with a mouse mask", "<IMAGE image='clear.png' image_mouse_mask='pointer.png'/>",
         kPicture + 50 * 50 * 4},
        {"its own mouse mask", "<IMAGE image='opaque.png' image_mouse_mask='opaque.png'/>", kPicture},
        {"with a mask, which is its mouse mask too", "<IMAGE image='masked.png'/>", 2 * kPicture},
        {"a picture and its mouse mask shown twice",
         "<ROW><IMAGE image='opaque.png' image_mouse_mask='pointer.png'/><IMAGE image='pointer.png'/>"
         "<IMAGE image='opaque.png' image_mouse_mask='pointer.png'/></ROW>",
         kPicture + 50 * 50 * 4},
        {"stretched", "<IMAGE image='clear.png' stretch='true' width='300' height='200'/>", kPicture + 300 * 200 * 4},
        {"tiled", "<IMAGE image='clear.png' repeat='true' width='300' height='200'/>", kPicture},
        // In a window of its own size (a window as large would pass the budget itself).
        {"stretched past the budget",
         "<SKIN width='400' height='300'><IMAGE image='clear.png' stretch='true' width='16384' height='4000'/></SKIN>",
         kPicture},
        {"a stretched background", "<SKIN background_image='opaque.png' stretch='true' width='300' height='200'/>",
         kPicture + 300 * 200 * 4},
    };
    CSkinHost host;
    const CSkinFolders folders(host);
    const auto at = [&folders](const char* name) { return (folders.skin / name).string(); };
    ASSERT_TRUE(TestSupport::WriteUniformAlphaPngFile(at("clear.png"), 100, 100, 200, 100));
    ASSERT_TRUE(TestSupport::WriteUniformPngFile(at("opaque.png"), 100, 100, false, 200));
    ASSERT_TRUE(TestSupport::WriteUniformPngFile(at("pointer.png"), 50, 50, true, 120));
    ASSERT_TRUE(TestSupport::WriteUniformPngFile(at("masked.png"), 100, 100, false, 200));
    ASSERT_TRUE(TestSupport::WriteUniformPngFile(at("masked_mask.png"), 100, 100, true, 150));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folders.Write("budget.xml", c.skin.rfind("<SKIN", 0) == 0 ? c.skin : "<SKIN>" + c.skin + "</SKIN>");
        CGUISkinWindow window;
        ASSERT_TRUE(host.Open(window, (folders.skin / "budget.xml").string()));
        host.window->SetSize(Core::C2DSize(400, 300));
        host.desktop->Display();
        EXPECT_EQ(std::int64_t(window.GetSkinData().GetLoadBudget().GetPictureBytes()), c.bytes);
        EXPECT_EQ(Report(host), "");
        window.Unload();
    }
}

// A picture and its mask, decoded only to be combined, go as soon as the combination is made: the
// load peaks near what the window keeps (the combined pictures, and the masks read as hit masks),
// not at every picture decoded for it.
TEST(HostileSkins, PicturesDecodedOnlyToBeCombinedGoAtOnce)
{
    constexpr int kCount = 10;
    constexpr std::int64_t kPicture = 1000LL * 1000 * 4;
    CSkinHost host;
    const CSkinFolders folders(host);
    std::string body;
    for (int i = 0; i < kCount; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_TRUE(TestSupport::WriteUniformPngFile((folders.skin / ("pair" + n + ".png")).string(), 1000, 1000, false,
                                                     (unsigned char)(i * 20)));
        ASSERT_TRUE(TestSupport::WriteUniformPngFile((folders.skin / ("pair" + n + "_mask.png")).string(), 1000, 1000,
                                                     true, (unsigned char)(100 + i)));
        body += "<IMAGE width='10' height='10' image='pair" + n + ".png'/>";
    }
    folders.Write("pairs.xml", "<SKIN><ROW>" + body + "</ROW></SKIN>");
    CGUISkinWindow window;
    const int64_t before = TestSupport::GetAllocatedBytes();
    TestSupport::ResetPeakAllocatedBytes();
    ASSERT_TRUE(host.Open(window, (folders.skin / "pairs.xml").string()));
    const int64_t peak = TestSupport::GetPeakAllocatedBytes() - before;
    const std::int64_t kept = 2 * kCount * kPicture;
    EXPECT_EQ(std::int64_t(window.GetSkinData().GetLoadBudget().GetPictureBytes()), kept);
    // One combination's own decoding and copies (both pictures, two drawn copies, the result) on top.
    EXPECT_LT(peak, kept + 5 * kPicture + kPicture / 2) << peak;
    window.Unload();
}

// The widgets of collection items keep surfaces too: those built with the skin count in its load,
// those a collection grows to later count when they are laid out, and the items past the budget
// are hidden (so they make none of their buffers) with a warning; a collection that shrinks gives
// its items' surfaces back.
TEST(HostileSkins, CollectionItemsCountTheirSurfaces)
{
    constexpr std::uint64_t kMapBytes = 400 * 300 * 4;  // one cell a pixel
    const auto skin = [](int count) {
        return "<SKIN width='400' height='300' show_warnings='false'><LAYER_STACK><COLLECTION id='c' count='" +
               std::to_string(count) +
               "'><SURFACE_COLORMAP_2DPLOT width='400' height='300'/></COLLECTION></LAYER_STACK></SKIN>";
    };
    CSkinHost host;
    CGUISkinWindow window;
    EXPECT_FALSE(host.Open(window, host.Write("items.xml", skin(500))));
    EXPECT_NE(Report(host).find("widgets' caches: 229 MB) beside 0 MB of pictures: past the window's limit"),
              std::string::npos);
    window.Unload();

    ASSERT_TRUE(host.Open(window, host.Write("items.xml", skin(2))));
    const CSkinLoadBudget& budget = window.GetSkinData().GetLoadBudget();
    const std::uint64_t two = budget.GetSurfaceBytes();
    EXPECT_GE(two, 2 * kMapBytes);
    DataModel::ICollection* collection = FindCollection(&window.GetSkinData().GetSkinModel().GetObjects(), "c", false);
    ASSERT_NE(collection, nullptr);
    const std::int64_t before = TestSupport::GetAllocatedBytes();
    collection->SetCount(500);
    EXPECT_LE(budget.GetSurfaceBytes() + budget.GetPictureBytes(), CSkinLoadBudget::kMaxPictureBytes);
    int hidden = 0;
    for (const auto& [key, item] : window.GetSkinData().GetItemDatas()) {
        ASSERT_GE(item->GetLightWidgetCount(), 1);
        if (!item->GetLightWidget(0)->IsVisible())
            ++hidden;
    }
    const int shown = int((CSkinLoadBudget::kMaxPictureBytes - two) / kMapBytes) + 2;
    EXPECT_NEAR(hidden, 500 - shown, 1);
    const std::vector<std::string> warnings = Messages(window.GetLog(), Core::IMessageLog::kWarning);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find(std::to_string(hidden) + " collection items hidden: their surfaces would pass"),
              std::string::npos)
        << warnings.back();
    // Drawn: the shown maps keep their cells, the hidden ones nothing.
    host.desktop->Display();
    EXPECT_LT(TestSupport::GetAllocatedBytes() - before, std::int64_t(CSkinLoadBudget::kMaxPictureBytes) + (16 << 20));
    collection->SetCount(2);
    EXPECT_EQ(budget.GetSurfaceBytes(), two);
    window.Unload();
}

// A number with text after it keeps the element's default (with a warning) rather than its
// leading digits; surrounding blanks still read as the number.
TEST(HostileSkins, NumbersWithTrailingTextKeepTheDefault)
{
    const struct
    {
        const char* width;
        int expected;  // the window's width: 12 is the picture's own
        bool warned;
    } cases[] = {
        {"1e9", 12, true}, {"12px", 12, true},  {"7 8", 12, true},
        {"40", 40, false}, {" 40 ", 40, false}, {"abc", 12, false},
    };
    CSkinHost host;
    CopyFixtures(host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        CGUISkinWindow window;
        const std::string path = host.Write(
            "number.xml", std::string("<SKIN><IMAGE image='btn.png' height='5' width='") + c.width + "'/></SKIN>");
        ASSERT_TRUE(host.Open(window, path));
        EXPECT_EQ(window.GetSize().width, c.expected);
        EXPECT_EQ(Report(host).find("has text after its number") != std::string::npos, c.warned);
        window.Unload();
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
