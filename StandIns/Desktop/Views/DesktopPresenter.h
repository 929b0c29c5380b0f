#pragma once

#include "Core/2DRectangle.h"
#include "Desktop/Views/Selection.h"

#include <span>

namespace Zephal::Desktop {

class CDesktopWindow;

// What shows a desktop's windows somewhere beyond their own pixels (a real display). The desktop
// calls it on its thread; without one the desktop is headless.
class IDesktopPresenter
{
public:
    // A display pass drew these rectangles (window coordinates) into the window's pixels.
    virtual void OnWindowDrawn(CDesktopWindow& window, std::span<const Core::C2DRectangle> rects) = 0;
    // The window is being destroyed (its address may be reused after the call).
    virtual void OnWindowRemoved(CDesktopWindow& window) = 0;
    // A display pass of the desktop ended (after every run-loop pass, in every mode).
    virtual void OnDisplayPassEnded() = 0;
    // The desktop goes: the presenter must not touch it any more.
    virtual void OnDesktopGone() = 0;

    // The desktop took a selection (its text is the desktop's own, IPresenterDesktop's
    // GetSelectionText) or let it go: the display's other programs see it owned or free.
    virtual void OnSelectionTaken(ESelection) {}
    virtual void OnSelectionReleased(ESelection) {}
    // Asks the display for the text of a selection the desktop does not hold: true when the
    // receiver is kept and will be called (once, from the run loop); false when the presenter
    // cannot ask.
    virtual bool RequestSelection(ESelection, const CSelectionReceiver&) { return false; }

protected:
    virtual ~IDesktopPresenter() = default;
};

}  // namespace Zephal::Desktop
