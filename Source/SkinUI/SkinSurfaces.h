#pragma once

#include "Core/2DSize.h"

#include <cstdint>
#include <string>

namespace Zephal::GUI {
class IWidget;
}

namespace Zephal::SkinEngine {

class CGUISkinData;

// The pixels a window keeps at the sizes its skin gives, by kind, in bytes: what its budget counts
// as surfaces (SkinLoadBudget.h). Buffers made only for one draw and sized by what is drawn (a
// translucent widget's scratch, the upright copy of a 3-D frame) are not kept, but a 3-D view's is
// counted with it, since every draw makes it at the view's size.
struct CWindowSurfaces
{
    // Four bytes a pixel, as every surface here is made.
    static constexpr std::uint64_t kBytesPerPixel = 4;
    // The host's window, as large as the skin's, keeps its pixels, and the desktop a scratch of as
    // much for the passes that draw a view's parts through it.
    static constexpr std::uint64_t kWindowBuffers = 2;
    // An OpenGL view: the library's colour and depth buffers, the colour copy the view reads, and
    // the upright frame made at each draw.
    static constexpr std::uint64_t kGLBytesPerPixel = 16;

    Core::C2DSize windowSize{0, 0};
    std::uint64_t window = 0;   // the host's window and the desktop's scratch
    std::uint64_t views = 0;    // the off-screen bitmaps native views (the window's root among them) draw through
    std::uint64_t views3D = 0;  // the OpenGL views
    std::uint64_t caches = 0;   // buffered widgets, colour maps' cells and colour scales' strips

    std::uint64_t GetTotal() const { return window + views + views3D + caches; }
    // "N MB (the window's W x H: a MB, ...)", the kinds that hold anything.
    std::string Describe() const;
};

// What a window of the size keeps before any widget: its buffers and the off-screen bitmap of the
// view that shows its root, which is as large.
std::uint64_t GetWindowReserve(const Core::C2DSize& size);

// What the window and the skin's widgets, laid out, keep: the widgets of data when it is given,
// with those of its collection items.
CWindowSurfaces MeasureWindowSurfaces(GUI::IWidget& window, const CGUISkinData* data);

// After a collection of a loaded skin changed (data is the skin's or an item's), laid out: the
// items made since counted in the window's budget, oldest first (those that went gave theirs
// back); an item whose widgets would pass the budget is left out (CGUISkinData::LeaveOutSurfaces),
// with one warning in the window's log. Nothing while the skin loads: its build counts them all.
void RechargeWindowSurfaces(CGUISkinData& data);

}  // namespace Zephal::SkinEngine
