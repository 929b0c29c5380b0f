#pragma once

#include "Core/EventProvider.h"
#include "Core/Serializable.h"

namespace Zephal::Audio::Plugin {

class IPluginGUIConnections;

// The plug-in window's controller as the framework and the host binding see it; implemented by the
// plug-in GUI host. Its state (the skin choice) is the plug-in state's entry "GUI"; reading an empty
// data object gives the default skin choice. Every operation runs on the host's main thread.
class IPluginGUI : public virtual Serialization::ISerializable
{
public:
    // Takes the record's pointers (null detaches the window from the instance).
    virtual void SetConnections(IPluginGUIConnections* connections) = 0;
    // Opens the skin window inside the given native view; true when it opened.
    virtual bool OpenInParentView(void* parentView) = 0;
    virtual void Close() = 0;
    virtual void Show(bool visible) = 0;
    // The skin window's current width and height.
    virtual void GetSize(int& width, int& height) = 0;
    virtual bool IsOpen() const = 0;
    // Notified when the skin window's size changes.
    virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
};

}  // namespace Zephal::Audio::Plugin
