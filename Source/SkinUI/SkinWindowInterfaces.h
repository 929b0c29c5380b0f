#pragma once

#include "Core/Command.h"
#include "Core/Disconnect.h"
#include "Core/EventProvider.h"
#include "DataModel/2DGraphics.h"
#include "DataModel/Capture.h"
#include "Platform/Widget.h"

namespace Zephal::Layout {
class ILayoutCell;
class ITableLayoutRow;
}  // namespace Zephal::Layout

namespace Zephal::GUI {
class ILightWidget;
}

namespace Zephal::SkinEngine {

class CSkinModel;
class CSkinLoadBudget;

// A loaded skin user interface: its skin model, everything its elements created, the count of edit
// gestures under way on its controls and its refresh priority. Main thread; nothing locks.
// As a capture, it begins with the first edit gesture of any counted object and ends with the last;
// as a disconnectable, Disconnect is Clear.
class ISkinUI : public virtual Core::IConstCapture, public virtual Core::IDisconnect
{
public:
    bool IsCapturing() const { return IsCaptured(); }

    // Remembers a copy of the path of a font file the skin loaded; Close unloads it.
    virtual void AddLoadedFontFile(const char* path) = 0;
    // Each takes ownership (a table row is removed from its table at Close).
    virtual void AddNativeWidget(GUI::IChildCreate* widget) = 0;
    virtual void AddLightWidget(GUI::ILightWidget* widget) = 0;
    virtual void AddLayoutGroup(Layout::ILayoutCell* cell) = 0;
    virtual void AddTableRow(Layout::ITableLayoutRow* row) = 0;
    // Run once, and deleted, by Clear.
    virtual void AddClearCommand(Core::ICommand* command) = 0;
    // Counts the edit gestures of the object (its capture events); the object must outlive its entry.
    virtual void AddCaptureObject(Core::IConstCapture* object) = 0;
    virtual void RemoveCaptureObject(Core::IConstCapture* object) = 0;
    virtual int GetRefreshPriority() const = 0;
    virtual void SetRefreshPriority(int priority) = 0;
    virtual CSkinModel& GetSkinModel() = 0;
    // What the skin has made of the costly kinds so far; emptied when the skin closes.
    virtual CSkinLoadBudget& GetLoadBudget() = 0;
    // Disconnects the model, detaches cells and light widgets and runs the clear commands; the
    // objects stay until Close.
    virtual void Clear() = 0;
};

// The native widget that shows a skin. Main thread.
class ISkinWindow : public virtual GUI::ICreatableWidget
{
public:
    // Null texts store "".
    virtual void SetAuthor(const char* text) = 0;
    virtual void SetComment(const char* text) = 0;
    virtual void SetName(const char* text) = 0;
    virtual void SetLanguageVersion(const char* text) = 0;
    virtual void SetEngineVersion(const char* text) = 0;
    virtual void SetShowInfo(bool show) = 0;
    virtual void SetShowWarnings(bool show) = 0;
    virtual ISkinUI* GetSkinUI() = 0;
    // 0 low (run-loop timers), 1 normal and 2 high (the window's threaded timer).
    virtual void SetRefreshPriority(unsigned priority) = 0;
    virtual bool IsLoaded() const = 0;
    virtual Core::IEventProvider& GetLoadedChangedEvent() = 0;
    // Takes the drawer (null for none) and sizes it to the window.
    virtual void SetBackgroundDrawer(Graphics::I2DGraphics* drawer) = 0;
    // The opacity is the object's own SetOpacity and GetOpacity: the native window's alpha.
};

}  // namespace Zephal::SkinEngine
