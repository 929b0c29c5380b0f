// The font catalog and the shaped lines are shared by every thread that makes fonts: several
// threads make, measure and draw fonts of one file at once while another adds application fonts
// (which forgets every match) and releases the caches; every line keeps its width.
#include "Drawing/NativeContext.h"
#include "Drawing/NativeFont.h"
#include "Drawing/ShapedText.h"
#include "Drawing/TextLine.h"
#include "Support/ScratchFont.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Zephal::Drawing {
namespace {
namespace ZEPHAL_UNITY_ID {

// Six drawing threads of 60 rounds each run beside one thread that adds 4 application fonts.
constexpr int kThreads = 6;
constexpr int kRounds = 60;
constexpr int kAddedFonts = 4;
constexpr const char* kFamily = "DejaVu Sans";
constexpr double kSizes[] = {9, 12, 16.5};
const char* const kTexts[] = {"0 dB", "-60 dB", "1 kHz", "Average Spectrum(Max)", "Stereo"};

using CWidths = std::map<std::pair<double, std::string>, double>;

// Shapes directly, bypassing the kept lines, before any thread starts; every thread compares
// against these widths.
CWidths ExpectedWidths()
{
    CWidths widths;
    for (double points : kSizes) {
        CNativeFont* font = CNativeFont::Create(kFamily, points);
        for (const char* text : kTexts)
            widths[{points, text}] = ShapeText(font->GetShaper(), text)->width;
        font->Release();
    }
    return widths;
}

// Makes each font, measures and draws each text into its own pixels; false on the first wrong width.
bool MeasureAndDraw(const CWidths& expected, int round)
{
    // A 64 x 16 buffer of 64 * 4-byte rows for each call, so threads share only fonts and caches,
    // never pixels.
    std::vector<std::uint32_t> pixels(64 * 16);
    CNativeContext* context = CNativeContext::CreateBitmap(pixels.data(), 64, 16, 64 * 4, EPixelLayout::Argb32);
    if (context == nullptr)
        return false;
    const double black[4] = {0, 0, 0, 1};
    bool same = true;
    for (double points : kSizes) {
        CNativeFont* font = CNativeFont::Create(kFamily, points);
        // A font that cannot be made counts as wrong, and its texts are skipped.
        same = same && font != nullptr;
        for (const char* text : kTexts) {
            if (font == nullptr)
                break;
            // Even rounds pass true and odd rounds false, so both settings of the last argument
            // must give the same width.
            CTextLine* line = CTextLine::Create(text, font, black, round % 2 == 0);
            // Exact comparison: the width must equal what direct shaping gave.
            same = same && line->GetWidth() == expected.at({points, text});
            context->SetTextPosition(CDrawingPoint{0, 4});
            line->Draw(*context);
            // The caller owns the line and deletes it; fonts and the context are released instead.
            delete line;
        }
        if (font != nullptr)
            font->Release();
    }
    context->Release();
    return same;
}

TEST(FontCatalogThreads, FontsAreMadeMeasuredAndDrawnWhileApplicationFontsComeAndCachesGo)
{
    TestSupport::CScratchFolder folder;
    std::vector<std::string> added;
    for (int i = 0; i < kAddedFonts; ++i)
        added.push_back(TestSupport::WriteScratchFont(folder.GetPath(), std::to_string(i) + ".ttf",
                                                      "Zephal Threads " + std::to_string(i)));
    ASSERT_FALSE(added[0].empty()) << "the test font is missing: run scripts/setup";
    const CWidths expected = ExpectedWidths();
    // Counts failures across all threads, so it is atomic.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&expected, &wrong] {
            for (int round = 0; round < kRounds; ++round)
                if (!MeasureAndDraw(expected, round))
                    ++wrong;
        });
    // The seventh thread, racing the drawers.
    threads.emplace_back([&added, &wrong] {
        for (int i = 0; i < kAddedFonts; ++i) {
            const std::string family = "Zephal Threads " + std::to_string(i);
            CNativeFont* before = CNativeFont::Create(family.c_str(), 12);
            // Before the file is added, asking for its family must not return that family.
            const bool matchedEarly = before != nullptr && family == before->GetFamilyName();
            if (before != nullptr)
                before->Release();
            CNativeFont* after =
                AddApplicationFontFile(added[i].c_str()) ? CNativeFont::Create(family.c_str(), 12) : nullptr;
            if (matchedEarly || after == nullptr || family != after->GetFamilyName())
                ++wrong;
            if (after != nullptr)
                after->Release();
            // Drops the caches on every pass while the drawers run; their widths must not change.
            ReleaseFontCaches();
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    // Read only after every thread has joined.
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Drawing
