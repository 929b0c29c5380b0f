#pragma once

#include "Platform/WidgetBase.h"

namespace Zephal::GUI {

// A native widget whose view is a plain view made inside a parent widget: the base of the skin
// window. Main thread.
class CCustomWidget : public CWidget
{
public:
    bool CreateInParent(IWidget* parent) override { return CreateIn(parent); }
};

// The plug-in window's outermost native view, made directly inside a view that no widget owns (the
// host's): everything the plug-in draws lives below it, and only it moves when the host hands over
// another view. Main thread.
class CIsolationWidget : public CWidget
{
public:
    bool CreateInParent(IWidget* parent) override
    {
        return parent != nullptr && CreateNativeViewIn(parent->GetNativeHandle());
    }
    bool CreateInNativeView(void* view) { return CreateNativeViewIn(view); }
};

}  // namespace Zephal::GUI
