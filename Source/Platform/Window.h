#pragma once

#include "Core/CharString.h"
#include "Platform/Widget.h"

namespace Zephal::GUI {

class CDefaultButtonManager;

// A top-level window: the operations every GUI object offers, plus a title, a content widget whose
// size the window follows, default buttons and closing on Escape. Main thread.
class IWindow : public virtual IObject
{
public:
    // The native window; null before it is created.
    virtual void* GetNativeHandle() const = 0;
    // Above every other window, key and front.
    virtual void ShowAboveAll() = 0;
    // Keeps a copy; null is taken as "".
    virtual void SetTitle(const char* title) = 0;
    virtual const Core::CCharString& GetTitle() = 0;
    // The widget of the window's content view; null without a native window.
    virtual IWidget* GetContentWidget() = 0;
    // The window deletes an owned content when it is replaced or the window goes.
    virtual void SetContentWidget(IWidget* widget, bool owned) = 0;
    virtual CDefaultButtonManager& GetDefaultButtonManager() = 0;
    // With the flag set, Escape closes the window (false at construction).
    virtual void SetCloseOnEscape(bool close) = 0;
};

// A window that makes its own native window, inside a parent window, widget or light widget.
class ICreatableWindow : public virtual IWindow, public virtual IChildCreate
{
};

}  // namespace Zephal::GUI
