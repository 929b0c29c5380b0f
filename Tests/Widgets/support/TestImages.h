#pragma once

// Images and grey hit masks made in memory for the tests of image drawers and controls; the
// images stay alive as long as this object.
#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/SharedBitmap.h"

#include <memory>
#include <vector>

namespace Zephal::WidgetsTest {

class CTestImages
{
public:
    // One colour all over.
    const Graphics::ISharedImage& Make(Core::C2DSize size, Graphics::CColor colour)
    {
        return MakeStrip(size, 1, true, [colour](int) { return colour; });
    }

    // frames equal frames, each filled with colourOf(frame), stacked or side by side.
    template <class F>
    const Graphics::ISharedImage& MakeStrip(Core::C2DSize frame, int frames, bool vertical, F colourOf)
    {
        const Core::C2DSize size(vertical ? frame.width : frame.width * frames,
                                 vertical ? frame.height * frames : frame.height);
        Graphics::CDIBBitmap bitmap(size, 32);
        {
            std::unique_ptr<Graphics::IDrawSurface> paint(bitmap.CreateDrawSurface());
            for (int k = 0; k < frames; ++k) {
                paint->SetFillColor(colourOf(k));
                paint->FillRectangle(vertical ? Core::C2DRectangle(0, k * frame.height, frame.width, frame.height)
                                              : Core::C2DRectangle(k * frame.width, 0, frame.width, frame.height));
            }
        }
        m_Images.emplace_back(dynamic_cast<Graphics::ISharedImage*>(bitmap.CreateImage()));
        return *m_Images.back();
    }

    // A hit mask of one grey level.
    const Graphics::ISharedBitmap& MakeMask(Core::C2DSize size, int grey)
    {
        auto mask = std::make_unique<Graphics::CDIBBitmap>(size, 32);
        {
            std::unique_ptr<Graphics::IDrawSurface> paint(mask->CreateDrawSurface());
            paint->SetFillColor(Graphics::CColor(grey, grey, grey));
            paint->FillRectangle(Core::C2DRectangle(0, 0, size.width, size.height));
        }
        m_Masks.push_back(std::move(mask));
        return *m_Masks.back();
    }

private:
    std::vector<std::unique_ptr<Graphics::ISharedImage>> m_Images;
    std::vector<std::unique_ptr<Graphics::ISharedBitmap>> m_Masks;
};

}  // namespace Zephal::WidgetsTest
