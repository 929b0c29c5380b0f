// Hostile skins in a window, each loaded in a child process of its own with one display pass: the
// child's CPU time and how far its resident memory grew are measured there, apart from the rest of
// the test executable, and every skin must load (or be refused) with its report within seconds and
// 256 MB.
#include "SkinUI/SkinElementsTesting.h"
#include "SkinUI/SkinLoadBudget.h"
#include "SkinUI/support/SkinHost.h"
#include "Support/AllocationCounter.h"
#include "Support/BoundedChild.h"
#include "Support/HeapFigures.h"
#include "Support/HostileFormulas.h"
#include "Support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// The child is ended past this much CPU time; a skin must stay well within it.
constexpr int kCpuLimitSeconds = 20;
constexpr double kMaxCpuSeconds = 15.0;
constexpr std::int64_t kMaxResidentGrowth = 256LL << 20;

// The pictures of the table, written a row at a time: those of one colour are a few kilobytes.
void WritePictures(const std::filesystem::path& folder)
{
    using TestSupport::WriteUniformAlphaPngFile;
    using TestSupport::WriteUniformJpegFile;
    using TestSupport::WriteUniformPngFile;
    const auto at = [&folder](const char* name) { return (folder / name).string(); };
    ASSERT_TRUE(WriteUniformPngFile(at("colour4000.png"), 4000, 4000, false, 200));
    ASSERT_TRUE(WriteUniformJpegFile(at("colour4000.jpg"), 4000, 4000, false, 200));
    ASSERT_TRUE(WriteUniformPngFile(at("colour8000.png"), 8000, 8000, false, 200));
    ASSERT_TRUE(WriteUniformJpegFile(at("colour8000.jpg"), 8000, 8000, false, 200));
    ASSERT_TRUE(WriteUniformJpegFile(at("grey8000.jpg"), 8000, 8000, true, 90));
    ASSERT_TRUE(WriteUniformPngFile(at("zero8000.png"), 8000, 8000, false, 0));
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(WriteUniformPngFile(at(("small" + std::to_string(i) + ".png").c_str()), 1000, 1000, false,
                                        (unsigned char)(i * 6)));
    // Pictures that bring hit masks: transparent ones (their alpha), and pictures with a mask
    // companion or a mouse mask of their own.
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_TRUE(WriteUniformAlphaPngFile(at(("clear" + n + ".png").c_str()), 1000, 1000, 0, 0));
        ASSERT_TRUE(
            WriteUniformPngFile(at(("masked" + n + ".png").c_str()), 1000, 1000, false, (unsigned char)(i * 6)));
        ASSERT_TRUE(
            WriteUniformPngFile(at(("masked" + n + "_mask.png").c_str()), 1000, 1000, true, (unsigned char)(100 + i)));
        ASSERT_TRUE(
            WriteUniformPngFile(at(("mouse" + n + ".png").c_str()), 1000, 1000, true, (unsigned char)(100 + i)));
    }
    ASSERT_TRUE(WriteUniformAlphaPngFile(at("tiny.png"), 8, 8, 200, 128));
    // Just under the budget: 5,792 x 5,792 x 4 bytes is 134,189,056 of 134,217,728.
    ASSERT_TRUE(WriteUniformPngFile(at("under.png"), 5792, 5792, false, 200));
    // A picture with a mask companion: the combination holds five pictures' worth while it is made.
    ASSERT_TRUE(WriteUniformPngFile(at("pair3300.png"), 3300, 3300, false, 200));
    ASSERT_TRUE(WriteUniformPngFile(at("pair3300_mask.png"), 3300, 3300, true, 120));
    ASSERT_TRUE(WriteUniformPngFile(at("pair2000.png"), 2000, 2000, false, 200));
    ASSERT_TRUE(WriteUniformPngFile(at("pair2000_mask.png"), 2000, 2000, true, 120));
}

// A LAYER_STACK of count elements, the i-th made by element(i).
std::string LayerStack(int count, const std::function<std::string(const std::string&)>& element)
{
    std::string body = "<LAYER_STACK>";
    for (int i = 0; i < count; ++i)
        body += element(std::to_string(i));
    return body + "</LAYER_STACK>";
}

struct CWindowCase
{
    const char* name;
    std::string body;                // inside SKIN, or a whole SKIN element
    std::string reported;            // a part of the report, or empty for none
    const char* document = nullptr;  // a whole skin among the fixtures, loaded instead of the body
};

std::vector<CWindowCase> MakeCases()
{
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += "<IMAGE width='20' height='20' stretch='true' image='small" + std::to_string(i) + ".png'/>";
    const char* budgetReport = "refused: the window's pictures would pass 128 MB";
    const char* repeatReport = "the window's limit of 12000 repeated items";
    const std::string widgetReport =
        "the window's limit of " + std::to_string(CSkinLoadBudget::kMaxWidgets) + " widgets";
    const char* formulaReport = "bytes of formula work";
    const char* sizeReport = "MB of back buffers: past the window's limit of 128 MB for its pictures and surfaces";
    const char* surfacesReport = "MB of pictures: past the window's limit of 128 MB for its pictures and surfaces";
    // A whole skin: elements stacked in a 400 x 300 window, which shows a part of each; its report
    // has no warnings (of colour maps on the placeholder surface), which would come before the error.
    const auto fixedWindow = [](const std::string& elements) {
        return "<SKIN width='400' height='300' show_warnings='false'><LAYER_STACK>" + elements +
               "</LAYER_STACK></SKIN>";
    };
    const auto colourMap = [](int width, int height) {
        return "<SURFACE_COLORMAP_2DPLOT width='" + std::to_string(width) + "' height='" + std::to_string(height) +
               "'/>";
    };
    // A formula that is not valid is reported at every evaluation: the report lists those first,
    // each cut after its first thousand characters.
    const char* invalidReport = "- error: Line 1:'";
    // n terms of a sum: "first+0+0...".
    const auto sum = [](int terms, const char* first) { return first + Repeat("+0", terms - 1); };
    // The formula surface (49 kB, 8,192 products) or a 6 kB one, with what shows it.
    const auto surface = [](int levels, const std::string& view) {
        return "<MODEL><FORMULA_SURFACE id='s' formula='" + TestSupport::BalancedFormula(levels, "x*y") +
               "' z_max='8192'/></MODEL>" + view;
    };
    const std::string view3D = "<VIEW_3D width='400' height='300'><COLOR_SURFACE_3D surface_id='s' "
                               "x_positions_count='1000' y_positions_count='1000'/></VIEW_3D>";
    const std::string doubling = TestSupport::DoublingFormulaCurves(30, "x+1", "");
    const std::string copies = TestSupport::CopiesOfOneFormulaCurve(TestSupport::BalancedFormula(12, "x*x"), 1000, "");
    const std::string layers = TestSupport::FormulaLayersFromTheTop(30);
    const char* unboundReport = "is left unbound: the model's formulas would hold more than";
    // An image repeated as often as the count says, in each of 100,000 copies.
    const auto countInCopies = [](const std::string& count) {
        return "<COLUMN><REPEAT count='100000'><REPEAT count='" + count +
               "'><IMAGE image='plain.png'/></REPEAT></REPEAT></COLUMN>";
    };
    return {
        // Pictures: counted from their headers before they are decoded.
        {"4000 x 4000 PNG", "<IMAGE width='20' height='20' stretch='true' image='colour4000.png'/>", ""},
        {"4000 x 4000 JPEG", "<IMAGE width='20' height='20' stretch='true' image='colour4000.jpg'/>", ""},
        {"8000 x 8000 PNG", "<IMAGE width='20' height='20' image='colour8000.png'/>", budgetReport},
        {"8000 x 8000 JPEG", "<IMAGE width='20' height='20' image='colour8000.jpg'/>", budgetReport},
        {"8000 x 8000 grey JPEG", "<IMAGE width='20' height='20' image='grey8000.jpg'/>", budgetReport},
        {"all-zero 8000 x 8000 PNG", "<IMAGE width='20' height='20' image='zero8000.png'/>", budgetReport},
        {"forty different 1000 x 1000 PNGs", "<ROW>" + forty + "</ROW>", "small33.png\" refused"},
        // Hit masks: read from the pictures, and every picture they keep counted.
        {"33 all-zero RGBA 1000 x 1000 PNGs",
         LayerStack(33, [](const std::string& n) { return "<IMAGE image='clear" + n + ".png'/>"; }), ""},
        {"20 all-zero RGBA 1000 x 1000 PNGs",
         LayerStack(20, [](const std::string& n) { return "<IMAGE image='clear" + n + ".png'/>"; }), ""},
        {"40 all-zero RGBA 1000 x 1000 PNGs",
         LayerStack(40, [](const std::string& n) { return "<IMAGE image='clear" + n + ".png'/>"; }),
         "clear33.png\" refused"},
        {"40 1000 x 1000 PNGs with masks",
         LayerStack(40, [](const std::string& n) { return "<IMAGE image='masked" + n + ".png'/>"; }), budgetReport},
        // A combination is refused when what it holds while it is made would pass the budget.
        {"a 3300 x 3300 picture with its mask", "<IMAGE width='20' height='20' image='pair3300.png'/>", budgetReport},
        {"a 2000 x 2000 picture with its mask", "<IMAGE width='20' height='20' image='pair2000.png'/>",
         "loaded 20x20, 0 repeated, 1 widgets, 30 MB of pictures"},
        {"40 1000 x 1000 PNGs with mouse masks",
         LayerStack(40,
                    [](const std::string& n) {
                        return "<IMAGE image='small" + n + ".png' image_mouse_mask='mouse" + n + ".png'/>";
                    }),
         budgetReport},
        // Stretched copies: the window keeps what its budget holds, and stretches the others at each draw.
        {"8 stretched 3000 x 3000 IMAGEs",
         LayerStack(
             8,
             [](const std::string&) { return "<IMAGE image='tiny.png' stretch='true' width='3000' height='3000'/>"; }),
         ""},
        {"two 8000 x 8000 pictures and one of 4000",
         "<ROW><IMAGE width='20' height='20' image='colour8000.png'/><IMAGE width='20' height='20' "
         "image='grey8000.jpg'/><IMAGE width='20' height='20' stretch='true' image='colour4000.jpg'/></ROW>",
         budgetReport},
        // Repeats: one budget for the window, asked before anything is built.
        {"10,000 x 10,000 nested collections",
         "<COLUMN><COLLECTION id='a' count='10000'><COLLECTION id='$item_id$.b' count='10000'>"
         "<TEXT value='$item_id$'/></COLLECTION></COLLECTION></COLUMN>",
         repeatReport},
        {"3 x 10,000 nested collections",
         "<COLUMN><COLLECTION id='a' count='10000' item_name='i'><COLLECTION id='$i$.b' count='10000' "
         "item_name='j'>"
         "<COLLECTION id='$j$.c' count='10000'><TEXT value='$item_id$'/></COLLECTION></COLLECTION></COLLECTION>"
         "</COLUMN>",
         repeatReport},
        {"REPEAT of 100,000 views",
         "<ROW><REPEAT count='100000'><IMAGE image='plain.png' system_widget='true'/>"
         "</REPEAT></ROW>",
         repeatReport},
        {"REPEAT of 10,000 x 25 texts",
         "<COLUMN><REPEAT count='10000'><REPEAT count='25'><TEXT value='$index$'/></REPEAT></REPEAT></COLUMN>",
         repeatReport},
        {"recursive FOREACH",
         "<COLUMN><COLLECTION id='c' count='10000'/><FOREACH id='f' collection_id='c'>"
         "<FOREACH id='$item_id$.g' collection_id='c'><TEXT value='$item_id$'/></FOREACH></FOREACH></COLUMN>",
         repeatReport},
        {"a count of a billion", "<COLLECTION id='c' count='1000000000'><TEXT value='$item_id$'/></COLLECTION>",
         "\"count\" = \"1000000000\" is out of range"},
        // Layout: every child of a flat column placed once is invalidated in bounded time (the walk over
        // the transparent siblings not yet placed above it was quadratic). A window that large is
        // refused for its back buffers once laid out (below).
        {"16,384 x 16,384 skin", "<ROW width='16384' height='16384'/>", surfacesReport},
        {"flat COLUMN of 20,000 texts",
         "<COLUMN>" + Repeat("<TEXT value='x' width='40' height='12'/>", 20000) + "</COLUMN>", ""},
        // Widgets: one budget for the window, asked before each is built.
        {"flat COLUMN of 60,000 text controls",
         "<MODEL><PARAM id='p' min='0' max='10' default='5'/></MODEL><COLUMN>" +
             Repeat("<PARAM_TEXT_CONTROL param_id='p' width='40' height='12'/>", 60000) + "</COLUMN>",
         widgetReport},
        // A reproduction kept from fuzzing: collections side by side and nested, items of several widgets.
        {"collection-heavy document", "", widgetReport, "collections_heavy.xml"},
        // Formulas: each text compiled once per load, every evaluation counted by its length, and the
        // load's work bounded, also over the window's collection items.
        {"the skin parser fuzz target's short timeout",
         "<REPEAT count='99999'><REPEAT count='9'><REPEAT count='" + sum(45, "0") + "'/></REPEAT></REPEAT>",
         repeatReport},
        {"a 3,000-term count in 100,000 copies", countInCopies(sum(3000, "0")), invalidReport},
        {"a 1,000-term count in 100,000 copies", countInCopies(sum(1000, "0")), invalidReport},
        {"a 1,000-term count nested three deep",
         "<COLUMN><REPEAT count='100'><REPEAT count='100'><REPEAT count='100'><REPEAT count='" + sum(1000, "0") +
             "'><IMAGE image='plain.png'/></REPEAT></REPEAT></REPEAT></REPEAT></COLUMN>",
         invalidReport},
        {"a count that differs in every copy", countInCopies(sum(400, "$index$*0")), formulaReport},
        {"a malformed count that differs in every copy", countInCopies(sum(400, "($index$")), invalidReport},
        {"a long variable formula that differs in every copy",
         "<COLUMN><REPEAT count='100000'><VARIABLE id='v' override='true' formula='" + sum(400, "$index$") +
             "'/><TEXT value='$v$'/></REPEAT></COLUMN>",
         formulaReport},
        {"a long formula object in every copy",
         "<MODEL><REPEAT count='100000'><FORMULA_PARAM id='f$index$' formula='" + sum(400, "(($index$))") +
             "'/></REPEAT></MODEL><COLUMN/>",
         formulaReport},
        {"a long variable formula in every collection item",
         "<COLUMN><COLLECTION id='c' count='10000'><VARIABLE id='v' formula='(" + sum(400, "0") +
             ")'/><TEXT value='$v$'/></COLLECTION></COLUMN>",
         formulaReport},
        // Surfaces: the window's back buffers and every buffer a widget keeps at a size the skin
        // gives count with the pictures; a window's own size is counted before any picture decodes.
        {"8190 x 8190 window of one text", "<SKIN width='8190' height='8190'><TEXT value='x'/></SKIN>", sizeReport},
        {"8000 x 8000 window and a picture just under the budget",
         "<SKIN width='8000' height='8000'><IMAGE image='under.png' width='20' height='20'/></SKIN>", sizeReport},
        {"a picture just under the budget in a 400 x 300 window",
         "<SKIN width='400' height='300'><IMAGE image='under.png' width='20' height='20'/></SKIN>",
         "under.png\" refused: the window's pictures would pass 128 MB decoded, with its surfaces"},
        {"a window the size of a 4K screen", "<SKIN width='3840' height='2160'><TEXT value='x'/></SKIN>",
         "loaded 3840x2160"},
        {"8000 x 8000 laid out", "<LAYER_STACK><TEXT value='x' width='8000' height='8000'/></LAYER_STACK>",
         surfacesReport},
        {"a 16,384 x 16,384 colour map", "<SURFACE_COLORMAP_2DPLOT width='16384' height='16384'/>", surfacesReport},
        {"100 colour maps of 4000 x 4000 in a small window", fixedWindow(Repeat(colourMap(4000, 4000), 100)),
         surfacesReport},
        {"100 colour maps of 400 x 300", fixedWindow(Repeat(colourMap(400, 300), 100)), "loaded 400x300"},
        {"500 colour maps of 400 x 300 in collection items",
         fixedWindow("<COLLECTION id='c' count='500'>" + colourMap(400, 300) + "</COLLECTION>"), surfacesReport},
        {"16 3-D views of 2000 x 2000 in a small window",
         fixedWindow(Repeat("<VIEW_3D width='2000' height='2000'/>", 16)), surfacesReport},
        {"a 3-D view of 8000 x 8000", "<VIEW_3D width='8000' height='8000'/>", surfacesReport},
        {"20 buffered texts of 4000 x 4000 in a small window",
         fixedWindow(Repeat("<TEXT value='x' buffered='true' width='4000' height='4000'/>", 20)), surfacesReport},
        {"30 views of 2000 x 2000 in a small window",
         fixedWindow(Repeat("<IMAGE system_widget='true' image='plain.png' width='2000' height='2000'/>", 30)),
         surfacesReport},
        // Drawn through a scratch of what is shown, each in turn: nothing is kept at their size.
        {"100 translucent texts of 4000 x 4000 in a small window",
         fixedWindow(Repeat("<TEXT value='x' opacity='0.5' width='4000' height='4000'/>", 100)), "loaded 400x300"},
        // Formula objects where they are evaluated: each view draws within its share of the
        // window's formula work, and what formulas bind is weighed.
        {"a 49 kB formula surface on a 400 x 300 colour map",
         surface(13, "<SURFACE_COLORMAP_2DPLOT surface_id='s' width='400' height='300'/>"), ""},
        {"the 49 kB formula on a 3-D view of 1,000 x 1,000 positions", surface(13, view3D), ""},
        {"a 6 kB formula on the 3-D view", surface(10, view3D), ""},
        {"the 49 kB formula on eight 1,000 x 1,000 colour maps",
         surface(13, "<ROW>" + Repeat("<SURFACE_COLORMAP_2DPLOT surface_id='s' width='1000' height='1000'/>", 8) +
                         "</ROW>"),
         ""},
        {"a 6 kB formula curve on a 16,384-pixel curve graph",
         "<MODEL><FORMULA_CURVE id='c' formula='" + TestSupport::BalancedFormula(10, "x*x") +
             "'/></MODEL><CURVE_GRAPH curve_id='c' width='16384' height='20' sample_rate='4'/>",
         ""},
        {"30 formula curves that each call the one before twice",
         "<MODEL>" + doubling + "</MODEL><CURVE_GRAPH curve_id='c30' width='400' height='300'/>", unboundReport},
        {"1,000 formula curves over one of 24 kB", "<MODEL>" + copies + "</MODEL><TEXT value='x'/>", unboundReport},
        {"30 layers of formula parameters declared from the top",
         "<MODEL>" + layers + "<PARAM id='a0' max='10'/><PARAM id='b0' max='10'/></MODEL><PARAM_TEXT param_id='a30'/>",
         ""},
    };
}

// Loads the skin into a window of a host of its own, displays it once and unloads it; what the
// load answered, the window's size, the repeated items, widgets, picture and surface bytes it kept,
// the peak of the heap and the report.
std::string LoadInWindow(const std::string& path)
{
    std::string result;
    {
        CSkinHost host;
        CGUISkinWindow window;
        const std::int64_t heap = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        const bool loaded = host.Open(window, path);
        // The host's window takes the skin's size, as a host's view follows its plug-in's.
        host.window->SetSize(window.GetSize());
        host.desktop->Display();
        const CSkinLoadBudget& budget = window.GetSkinData().GetLoadBudget();
        const Core::C2DSize size = window.GetSize();
        result = std::string(loaded ? "loaded" : "refused") + " " + std::to_string(size.width) + "x" +
                 std::to_string(size.height) + ", " + std::to_string(budget.GetRepeatedCount()) + " repeated, " +
                 std::to_string(budget.GetWidgetCount()) + " widgets, " +
                 std::to_string(budget.GetPictureBytes() >> 20) + " MB of pictures, " +
                 std::to_string(budget.GetSurfaceBytes() >> 20) + " MB of surfaces, heap peak " +
                 std::to_string((TestSupport::GetPeakAllocatedBytes() - heap) >> 20) + " MB\n" + Report(host);
        window.Unload();
    }
    return result;
}

// The child's part of the table: run by the table's test in a process of its own, skipped otherwise.
TEST(HostileSkinWindow, LoadsOneSkinInAChild)
{
    if (!TestSupport::RunAsChild(LoadInWindow))
        GTEST_SKIP() << "run by EachSkinLoadsWithinSecondsAndMegabytes";
}

TEST(HostileSkinWindow, EachSkinLoadsWithinSecondsAndMegabytes)
{
    CSkinHost host;
    const std::filesystem::path folder = CopyFixtures(host);
    WritePictures(folder);
    for (const CWindowCase& c : MakeCases()) {
        SCOPED_TRACE(c.name);
        const std::string skin = c.body.rfind("<SKIN", 0) == 0 ? c.body : "<SKIN>" + c.body + "</SKIN>";
        const std::string path =
            c.document != nullptr ? (folder / c.document).string() : host.Write("hostile.xml", skin);
        const TestSupport::CChildRun run =
            TestSupport::RunTestInChild("HostileSkinWindow.LoadsOneSkinInAChild", path, kCpuLimitSeconds);
        ASSERT_TRUE(run.finished) << "ended by signal " << run.signal << " after " << run.cpuSeconds << " s";
        EXPECT_LT(run.cpuSeconds, kMaxCpuSeconds);
        EXPECT_LT(run.residentGrowthBytes, kMaxResidentGrowth) << (run.residentGrowthBytes >> 20) << " MB";
        if (!c.reported.empty()) {
            EXPECT_NE(run.output.find(c.reported), std::string::npos) << run.output;
        }
        std::printf("[ %-40s ] %5.2f s, %4lld MB: %s", c.name, run.cpuSeconds,
                    static_cast<long long>(run.residentGrowthBytes >> 20),
                    run.output.substr(0, run.output.find('\n') + 1).c_str());
    }
}

// A refused load gives back what it took, freed memory the allocator would keep included.
constexpr int kRefusedLoads = 9;
constexpr std::int64_t kFewMegabytes = 4 << 20;

// Eight pictures of 16 MB fill the picture budget, and the window's surfaces, counted once it is
// laid out, then pass it: the load is refused after every picture was decoded.
std::string WriteRefusedSkin(const CSkinHost& host, const std::filesystem::path& folder)
{
    std::string pictures;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "refused" + std::to_string(i) + ".png";
        EXPECT_TRUE(
            TestSupport::WriteUniformPngFile((folder / name).string(), 2000, 2000, false, (unsigned char)(i * 30)));
        pictures += "<IMAGE width='20' height='20' image='" + name + "'/>";
    }
    return host.Write("refused.xml",
                      "<SKIN><LAYER_STACK width='1000' height='1000'>" + pictures + "</LAYER_STACK></SKIN>");
}

std::string Figures(const TestSupport::CHeapFigures& figures)
{
    return std::to_string(figures.inUse) + " " + std::to_string(figures.held) + " " + std::to_string(figures.resident) +
           "\n";
}

// The child's part: one load first, which makes what every load shares (the parser's recognisers,
// fonts, the libraries' caches), then the refused loads; the figures before the first, after it
// and after each further load, a line each.
std::string LoadRefusedSkins(const std::string& path)
{
    std::string result = Figures(TestSupport::ReadHeapFigures());
    CSkinHost host;
    for (int load = 0; load <= kRefusedLoads; ++load) {
        CGUISkinWindow window;
        if (host.Open(window, path))
            return "loaded\n";
        host.desktop->Display();
        host.TakeAlerts();
        window.Unload();
        result += Figures(TestSupport::ReadHeapFigures());
    }
    return result;
}

TEST(HostileSkinWindow, LoadsRefusedSkinsInAChild)
{
    if (!TestSupport::RunAsChild(LoadRefusedSkins))
        GTEST_SKIP() << "run by RefusedLoadsGiveBackWhatTheyTook";
}

// Nine refused loads in a row, each past the budget after decoding 128 MB of pictures: after each,
// the heap in use is back within a few megabytes of where it stood after the first load (what all
// loads share), and so is the resident memory when the allocator is the C library's (a sanitizer's
// keeps freed blocks in quarantine and shadow memory, so there only the heap in use tells: the
// resident memory is checked by this test in a build without sanitizers, such as build/release).
// The child's output line gives the figures.
TEST(HostileSkinWindow, RefusedLoadsGiveBackWhatTheyTook)
{
    CSkinHost host;
    const std::filesystem::path folder = CopyFixtures(host);
    const std::string path = WriteRefusedSkin(host, folder);
    const TestSupport::CChildRun run =
        TestSupport::RunTestInChild("HostileSkinWindow.LoadsRefusedSkinsInAChild", path, kCpuLimitSeconds * 2);
    ASSERT_TRUE(run.finished) << "ended by signal " << run.signal;
    std::vector<TestSupport::CHeapFigures> figures;
    std::istringstream lines(run.output);
    TestSupport::CHeapFigures line;
    while (lines >> line.inUse >> line.held >> line.resident)
        figures.push_back(line);
    ASSERT_EQ(figures.size(), size_t(kRefusedLoads + 2)) << run.output;
    const TestSupport::CHeapFigures& shared = figures[1];
    for (size_t load = 2; load < figures.size(); ++load) {
        SCOPED_TRACE("refused load " + std::to_string(load));
        EXPECT_LT(figures[load].inUse - shared.inUse, kFewMegabytes);
        if (TestSupport::IsSystemAllocator()) {
            EXPECT_LT(figures[load].resident - shared.resident, kFewMegabytes);
        }
    }
    std::printf("heap in use %lld MB before, %lld MB after the first load, %lld MB after the last; held %lld, %lld, "
                "%lld MB; resident %lld, %lld, %lld MB; the child's peak %lld MB above its start\n",
                (long long)(figures.front().inUse >> 20), (long long)(shared.inUse >> 20),
                (long long)(figures.back().inUse >> 20), (long long)(figures.front().held >> 20),
                (long long)(shared.held >> 20), (long long)(figures.back().held >> 20),
                (long long)(figures.front().resident >> 20), (long long)(shared.resident >> 20),
                (long long)(figures.back().resident >> 20), (long long)(run.residentGrowthBytes >> 20));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
