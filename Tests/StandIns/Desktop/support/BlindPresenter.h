#pragma once

#include "Desktop/Views/DesktopPresenter.h"

#include <span>

namespace Zephal::Desktop::Testing {

// Stands for a display that shows nothing: the desktop then behaves as on a display (its alerts are
// windows, its menus are tracked), and nothing is drawn anywhere.
class CBlindPresenter : public IDesktopPresenter
{
public:
    void OnWindowDrawn(CDesktopWindow&, std::span<const Core::C2DRectangle>) override {}
    void OnWindowRemoved(CDesktopWindow&) override {}
    void OnDisplayPassEnded() override {}
    void OnDesktopGone() override {}
};

}  // namespace Zephal::Desktop::Testing
