#pragma once

#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "support/GraphicsTestSupport.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>

namespace Zephal::GraphicsTest {

// A zeroed bitmap and a surface drawing into it.
class CSurfaceFixture
{
public:
    CSurfaceFixture(int width, int height, int format = 32)
        : bitmap(Core::C2DSize(width, height), format), surface(bitmap.CreateDrawSurface())
    {
    }

    std::uint32_t Word(int x, int y) const { return PixelWord(bitmap, x, y); }
    Graphics::CColor Colour(int x, int y) const { return PixelColour(bitmap, x, y); }
    // The pixels of a 32-bit bitmap that are no longer zero.
    std::set<std::pair<int, int>> Touched() const
    {
        std::set<std::pair<int, int>> touched;
        for (int y = 0; y < bitmap.GetSize().height; ++y)
            for (int x = 0; x < bitmap.GetSize().width; ++x)
                if (Word(x, y) != 0)
                    touched.insert({x, y});
        return touched;
    }

    Graphics::CDIBBitmap bitmap;
    std::unique_ptr<Graphics::IDrawSurface> surface;
};

}  // namespace Zephal::GraphicsTest
