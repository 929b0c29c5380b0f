#pragma once
// What the end-to-end tests of the spectrum display share when they draw the analyser's twelve
// curves: a background drawer that counts the redraws it is part of and checks their thread, and
// twelve curve colours far apart.

#include "Graphics/2DGraphicsBase.h"

#include <thread>
#include <utility>

namespace Zephal::TestSupport {

// A plain colour under the curves; every redraw of a region it covers draws it once.
class CCountingBackground : public Graphics::CColorDrawer
{
public:
    CCountingBackground(const Graphics::CColor& colour, std::thread::id gui) : CColorDrawer(colour, true), m_Gui(gui) {}
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        ++m_Draws;
        if (std::this_thread::get_id() != m_Gui)
            ++m_OffThread;
        CColorDrawer::Draw(surface, region);
    }
    // The redraws since the last call.
    int TakeDraws() { return std::exchange(m_Draws, 0); }
    // The redraws that ran on another thread than the GUI thread given.
    int OffThread() const { return m_OffThread; }

private:
    std::thread::id m_Gui;
    int m_Draws = 0;
    int m_OffThread = 0;
};

// Twelve colours far apart: the hue wheel in steps of 30 degrees, at full saturation and value.
inline Graphics::CColor CurveColour(int index)
{
    const int hue = (index * 30) % 360;
    const auto rising = static_cast<unsigned char>(255 * (hue % 60) / 60);
    const auto falling = static_cast<unsigned char>(255 - rising);
    const Graphics::CColor colours[6] = {Graphics::CColor(255, rising, 0), Graphics::CColor(falling, 255, 0),
                                         Graphics::CColor(0, 255, rising), Graphics::CColor(0, falling, 255),
                                         Graphics::CColor(rising, 0, 255), Graphics::CColor(255, 0, falling)};
    return colours[hue / 60];
}

}  // namespace Zephal::TestSupport
