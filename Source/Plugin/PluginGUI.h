#pragma once

#include "Core/EventProvider.h"
#include "Core/Serializable.h"

namespace Zephal::Audio::Plugin {

class IPluginGUIConnections;

// The plug-in window's controller as the framework and the host binding see it; implemented by the
// plug-in GUI host. Its state (the skin choice) is the plug-in state's entry "GUI"; reading a state
// without "useDefault" keeps the current skin choice. Every operation runs on the host's main
// thread; Serialize and DeSerialize may also be called from other threads.
class IPluginGUI : public virtual Serialization::ISerializable
{
public:
    // Takes the record's pointers (null detaches the window from the instance).
    virtual void SetConnections(IPluginGUIConnections* connections) = 0;
    // Opens the skin window inside the given native view (or moves it there when it is open); false
    // for a null view.
    virtual bool Open(void* parentView) = 0;
    virtual void Close() = 0;
    virtual void Show(bool visible) = 0;
    // Places the window at (left, top) with the size right - left by bottom - top.
    virtual void SetRect(int left, int top, int right, int bottom) = 0;
    virtual void Invalidate() = 0;
    // The skin window's current width and height.
    virtual void GetSize(int& width, int& height) = 0;
    virtual const char* GetTitle() = 0;
    // The window's outermost native view; null while closed.
    virtual void* GetNativeView() = 0;
    // Notified when the skin window's size changes.
    virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
    // Notified when the skin's persistent state changed.
    virtual Core::IEventProvider& GetStateChangedEvent() = 0;
    // 0...1; 1 when the native window is opaque.
    virtual float GetOpacity() = 0;
    virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
};

}  // namespace Zephal::Audio::Plugin
