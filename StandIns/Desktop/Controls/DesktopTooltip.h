#pragma once

#include "Core/2DPoint.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/PresenterDesktop.h"
#include "Desktop/Views/TooltipOwner.h"

#include <string>

namespace Zephal::Desktop {

class CDesktop;
class CDesktopView;
class CDesktopWindow;

// A tooltip shown on a real display: a pop-up window of its own with the text (valid UTF-8, one
// line, cut at a screen's width) on a pale face, near a screen point and kept on the screen. It
// takes no input and goes with the object. What the desktop shows for its presenter
// (CDesktop::ShowTooltip). One thread, the desktop's.
class CTooltipWindow : public IViewOwner, public IPresentedTooltip
{
public:
    CTooltipWindow(CDesktop& desktop, const std::string& text, const Core::C2DPoint& screenPoint);
    CTooltipWindow(const CTooltipWindow&) = delete;
    CTooltipWindow& operator=(const CTooltipWindow&) = delete;
    ~CTooltipWindow() override;

    CDesktopWindow& GetWindow() const override { return *m_Window; }
    const std::string& GetText() const { return m_Text; }

    void OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const Core::C2DRectangle> rects) override;
    bool IsViewOpaque(CDesktopView&) override { return true; }

private:
    std::string m_Text;
    CDesktopWindow* m_Window;
};

}  // namespace Zephal::Desktop
