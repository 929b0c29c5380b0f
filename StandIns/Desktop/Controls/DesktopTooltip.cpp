/*
 * Shows one line of text in a pop-up window of its own, placed at a screen point and pulled back
 * so it stays on the screen. The constructor flattens the text, measures it with the same font the
 * drawing uses, then sizes, places and shows the window. It also makes itself the content view's
 * owner so that OnViewDraw paints the face, border and text. The destructor detaches itself before
 * closing and releasing the window, and CDesktop::ShowTooltip returns one that lasts as long as
 * its pointer.
 */
#include "Desktop/Controls/DesktopTooltip.h"

#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Desktop/Views/WindowTitle.h"

#include <algorithm>
#include <memory>

namespace Zephal::Desktop {

namespace {

constexpr double kTooltipFontSize = 12.0;
constexpr int kTooltipPadding = 5;
constexpr int kTooltipMaxWidth = 1 << 12;

// Measuring and drawing both call this, so the measured size matches the drawn text.
void SetTooltipFont(cairo_t* cairo)
{
    cairo_select_font_face(cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, kTooltipFontSize);
}

// One line: line breaks and tabs show as spaces.
std::string OneLine(const std::string& text)
{
    std::string line = MakeValidTitle(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return line;
}

Core::C2DSize MeasureTooltip(const std::string& text)
{
    // A 1x1 scratch surface only gives cairo a context to measure with.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cairo = cairo_create(scratch);
    SetTooltipFont(cairo);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, text.c_str(), &extents);
    cairo_font_extents_t font;
    cairo_font_extents(cairo, &font);
    cairo_destroy(cairo);
    cairo_surface_destroy(scratch);
    // Empty text gives an advance of 0, so the width is 10; very wide text stops at 4096.
    const int width =
        std::clamp(static_cast<int>(extents.x_advance) + 2 * kTooltipPadding, 2 * kTooltipPadding, kTooltipMaxWidth);
    return {width, static_cast<int>(font.ascent + font.descent) + 2 * kTooltipPadding};
}

}  // namespace

CTooltipWindow::CTooltipWindow(CDesktop& desktop, const std::string& text, const Core::C2DPoint& screenPoint)
    : m_Text(OneLine(text))
{
    const Core::C2DSize size = MeasureTooltip(m_Text);
    const Core::C2DSize screen = desktop.GetScreenSize();
    // With a screen 800 wide, a tooltip 100 wide and x=750, x becomes 700. A tooltip wider than
    // the screen gets x=0, because std::max keeps the upper bound no lower than the lower one.
    const int x = std::clamp(screenPoint.x, 0, std::max(0, screen.width - size.width));
    const int y = std::clamp(screenPoint.y, 0, std::max(0, screen.height - size.height));
    m_Window = CDesktopWindow::Create({x, y, size.width, size.height}, &desktop);
    m_Window->SetPopUpKind(EPopUpKind::Tooltip);
    m_Window->SetLevel(kAboveAllWindowLevel);
    m_Window->GetContentView()->SetOwner(this);
    m_Window->Show(true);
}

CTooltipWindow::~CTooltipWindow()
{
    // Detached first, so the closing window no longer calls back into this object.
    m_Window->GetContentView()->SetOwner(nullptr);
    m_Window->Close();
    m_Window->Release();
}

void CTooltipWindow::OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const Core::C2DRectangle>)
{
    const Core::C2DSize size = view.GetSize();
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1.0, 1.0, 0.88);
    cairo_paint(cairo);
    cairo_set_source_rgb(cairo, 0.45, 0.45, 0.45);
    cairo_set_line_width(cairo, 1.0);
    // The half-pixel offset centres the 1-pixel border on whole pixels.
    cairo_rectangle(cairo, 0.5, 0.5, size.width - 1.0, size.height - 1.0);
    cairo_stroke(cairo);
    SetTooltipFont(cairo);
    cairo_font_extents_t font;
    cairo_font_extents(cairo, &font);
    cairo_set_source_rgb(cairo, 0.0, 0.0, 0.0);
    cairo_move_to(cairo, kTooltipPadding, kTooltipPadding + font.ascent);
    cairo_show_text(cairo, m_Text.c_str());
    cairo_destroy(cairo);
}

// The desktop's tooltips for its presenter are controls, so they are made here.
std::unique_ptr<IPresentedTooltip> CDesktop::ShowTooltip(const std::string& text, const Core::C2DPoint& screenPoint)
{
    return std::make_unique<CTooltipWindow>(*this, text, screenPoint);
}

}  // namespace Zephal::Desktop
