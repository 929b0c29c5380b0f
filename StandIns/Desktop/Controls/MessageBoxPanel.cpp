#include "Desktop/Controls/MessageBoxPanel.h"

#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Desktop/Views/WindowTitle.h"

#include <algorithm>

namespace Zephal::Desktop {

namespace {

// How long one modal pass waits for the display's input.
constexpr int kPanelWaitMs = 50;

double Advance(cairo_t* cairo, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, text.c_str(), &extents);
    return extents.x_advance;
}

// The longest prefix of word (whole UTF-8 sequences) no wider than width; at least one character.
std::size_t FittingBytes(cairo_t* cairo, const std::string& word, double width)
{
    std::size_t fits = 0;
    for (std::size_t end = 1; end <= word.size(); ++end) {
        if (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80)
            continue;
        if (Advance(cairo, word.substr(0, end)) > width)
            break;
        fits = end;
    }
    if (fits == 0) {
        fits = 1;
        while (fits < word.size() && (static_cast<unsigned char>(word[fits]) & 0xC0) == 0x80)
            ++fits;
    }
    return fits;
}

}  // namespace

void SetPanelFont(cairo_t* cairo, double size, bool bold)
{
    cairo_select_font_face(cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, size);
}

void PaintPanelFace(cairo_t* cairo)
{
    cairo_set_source_rgb(cairo, kPanelFaceGrey, kPanelFaceGrey, kPanelFaceGrey);
    cairo_paint(cairo);
}

std::vector<std::string> WrapText(cairo_t* cairo, const std::string& text, double width, std::size_t maxLines)
{
    const std::string valid = MakeValidTitle(text);
    std::vector<std::string> lines;
    std::string line;
    bool truncated = false;
    const auto pushLine = [&] {
        if (lines.size() == maxLines) {
            truncated = true;
            return;
        }
        lines.push_back(line);
        line.clear();
    };
    std::size_t at = 0;
    while (at <= valid.size() && !truncated) {
        const std::size_t end = std::min(valid.find_first_of(" \n", at), valid.size());
        std::string word = valid.substr(at, end - at);
        const std::string joined = line.empty() ? word : line + " " + word;
        if (Advance(cairo, joined) <= width) {
            line = joined;
        } else {
            if (!line.empty())
                pushLine();
            while (!truncated && Advance(cairo, word) > width) {
                const std::size_t fits = FittingBytes(cairo, word, width);
                line = word.substr(0, fits);
                word.erase(0, fits);
                pushLine();
            }
            line = word;
        }
        if (end < valid.size() && valid[end] == '\n')
            pushLine();
        at = end + 1;
    }
    if (!truncated && !line.empty())
        pushLine();
    if (truncated && !lines.empty())
        lines.back() += "\xE2\x80\xA6";
    return lines;
}

std::vector<std::string> WrapPanelText(const std::string& text, double width, std::size_t maxLines)
{
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cairo = cairo_create(scratch);
    SetPanelFont(cairo, kPanelFontSize, false);
    std::vector<std::string> lines = WrapText(cairo, text, width, maxLines);
    cairo_destroy(cairo);
    cairo_surface_destroy(scratch);
    return lines;
}

namespace {

bool HoldsView(CDesktopView& view, const void* handle)
{
    if (view.GetHandle() == handle)
        return true;
    const std::vector<CDesktopView*>& subviews = view.GetSubviews();
    return std::any_of(subviews.begin(), subviews.end(),
                       [&](CDesktopView* subview) { return HoldsView(*subview, handle); });
}

// The desktop's window an owner handle names: the window itself, or the window of a view in it.
// The handle is only compared, never followed: a handle of something else (or of nothing left)
// names no window. Without one, the window the user worked in when the panel came.
CDesktopWindow* ServedWindow(CDesktop& desktop, const void* owner)
{
    if (owner == nullptr)
        return desktop.GetKeyWindow();
    for (CDesktopWindow* window : desktop.GetWindows()) {
        if (window->GetHandle() == owner || HoldsView(*window->GetContentView(), owner))
            return window;
    }
    return desktop.GetKeyWindow();
}

// Where a panel's content stands: centred across the window it serves and a third of the way down
// it (across and down the screen when it serves none), kept on the screen with room for its title
// bar above.
Core::C2DRectangle PanelContentRect(const CDesktop& desktop, const CDesktopWindow* served, const Core::C2DSize& size)
{
    const Core::C2DSize screen = desktop.GetScreenSize();
    const Core::C2DRectangle area =
        served != nullptr ? served->GetFrame() : Core::C2DRectangle{0, 0, screen.width, screen.height};
    const int x = area.x + (area.width - size.width) / 2;
    const int y = area.y + (area.height - size.height) / 3;
    return {std::clamp(x, 0, std::max(0, screen.width - size.width)),
            std::clamp(y, kTitleBarHeight, std::max(kTitleBarHeight, screen.height - size.height)), size.width,
            size.height};
}

}  // namespace

CDesktopWindow* CreatePanelWindow(CDesktop& desktop, const std::string& title, const Core::C2DSize& size,
                                  const void* owner)
{
    CDesktopWindow* served = ServedWindow(desktop, owner);
    if (served != nullptr && served->GetPopUpKind() != EPopUpKind::None)
        served = nullptr;
    const Core::C2DRectangle content = PanelContentRect(desktop, served, size);
    CDesktopWindow* window = CDesktopWindow::CreateWithStyle(
        {content.x, content.y - kTitleBarHeight, content.width, content.height + kTitleBarHeight}, EWindowStyle::Titled,
        &desktop);
    window->SetTitle(title.c_str());
    if (served != nullptr)
        window->SetTransientFor(served);
    window->SetLevel(kFloatingWindowLevel);
    window->Show(true);
    window->MakeKey();
    return window;
}

void RunPanelModal(CDesktop& desktop, CDesktopWindow& window, const std::function<bool()>& done)
{
    const std::shared_ptr<CRunLoop> loop = desktop.GetRunLoop();
    const CModalSession session(window);
    desktop.Display();
    while (!done() && !window.IsClosed() && desktop.GetPresenter() != nullptr)
        loop->RunOnce(ERunLoopMode::Modal, kPanelWaitMs);
}

}  // namespace Zephal::Desktop
