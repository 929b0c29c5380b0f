#pragma once
// Reading the factory skin's window from its pixels: colours laid over a ground (anti-aliased lines
// and glyphs cover their pixels in part), the widgets' areas, and the runs of rows or columns that
// labels ink, to tell where each label sits.
#include "Graphics/SharedBitmap.h"
#include "SkinUI/FactorySkinTesting.h"
#include "Support/PngOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {

inline int Channel(std::uint32_t colour, int shift)
{
    return int((colour >> shift) & 0xFF);
}

// How much of the colour is laid over the ground in the pixel: a in ground + a * (colour - ground),
// measured on the channel where the two differ most; -1 when the pixel is off that line (another
// colour) by more than 10 in some channel.
inline float Coverage(std::uint32_t pixel, std::uint32_t colour, std::uint32_t ground)
{
    int widest = 0;
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(colour, shift) - Channel(ground, shift)) >
            std::abs(Channel(colour, widest) - Channel(ground, widest)))
            widest = shift;
    const float span = float(Channel(colour, widest) - Channel(ground, widest));
    if (span == 0.0f)
        return -1.0f;
    const float a = (float(Channel(pixel, widest)) - float(Channel(ground, widest))) / span;
    for (int shift : {0, 8, 16}) {
        const float expected =
            float(Channel(ground, shift)) + a * float(Channel(colour, shift) - Channel(ground, shift));
        if (std::abs(float(Channel(pixel, shift)) - expected) > 10.0f)
            return -1.0f;
    }
    return a;
}

// Whether the pixel is the colour laid at least half over the ground.
inline bool Covers(std::uint32_t pixel, std::uint32_t colour, std::uint32_t ground)
{
    const float a = Coverage(pixel, colour, ground);
    return a >= 0.5f && a <= 1.05f;
}

inline std::uint32_t Rgb(const Graphics::CDIBBitmap& picture, int x, int y)
{
    return TestSupport::PixelAt(picture, x, y) & 0x00FFFFFFu;
}

// The most frequent colour of the area: what the lines and labels are drawn over.
inline std::uint32_t Ground(const Graphics::CDIBBitmap& picture, const Core::C2DRectangle& area)
{
    std::map<std::uint32_t, int> counts;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            ++counts[Rgb(picture, x, y)];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The pixels of the area that the colour covers at least half, over the area's ground.
inline int CountCovered(const Graphics::CDIBBitmap& picture, const Core::C2DRectangle& area, std::uint32_t colour,
                        std::uint32_t ground)
{
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            count += Covers(Rgb(picture, x, y), colour, ground) ? 1 : 0;
    return count;
}

inline Core::C2DRectangle AreaOf(const GUI::ILightWidget& widget)
{
    const Core::C2DPoint at = widget.GetPositionInHost();
    return {at.x, at.y, widget.GetSize().width, widget.GetSize().height};
}

inline std::vector<const CBuiltElement*> AllNamed(const std::vector<CBuiltElement>& built, const std::string& name)
{
    std::vector<const CBuiltElement*> found;
    for (const CBuiltElement& element : built)
        if (element.name == name)
            found.push_back(&element);
    return found;
}

inline const CBuiltElement* First(const std::vector<CBuiltElement>& built, const std::string& name)
{
    const auto found = AllNamed(built, name);
    return found.empty() ? nullptr : found.front();
}

// A run of rows (or columns) holding ink, first and last included.
struct CInkRun
{
    int first, last;
    float Middle() const { return 0.5f * float(first + last); }
};

// The runs of rows (vertical) or columns of the area where the colour covers some pixel by a third
// or more over the ground; runs closer than minGap empty lines are one (the gaps inside a label).
inline std::vector<CInkRun> InkRuns(const Graphics::CDIBBitmap& picture, const Core::C2DRectangle& area,
                                    std::uint32_t colour, std::uint32_t ground, bool rows, int minGap)
{
    const int lines = rows ? area.height : area.width;
    const int across = rows ? area.width : area.height;
    std::vector<CInkRun> runs;
    for (int i = 0; i < lines; ++i) {
        bool inked = false;
        for (int j = 0; j < across && !inked; ++j) {
            const int x = area.x + (rows ? j : i), y = area.y + (rows ? i : j);
            const float a = Coverage(Rgb(picture, x, y), colour, ground);
            inked = a >= 0.34f && a <= 1.05f;
        }
        if (!inked)
            continue;
        const int at = (rows ? area.y : area.x) + i;
        if (!runs.empty() && at - runs.back().last <= minGap)
            runs.back().last = at;
        else
            runs.push_back({at, at});
    }
    return runs;
}

}  // namespace Zephal::SkinEngine::Testing
