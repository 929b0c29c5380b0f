#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"
#include "Core/2DSize.h"
#include "Core/Command.h"
#include "DataModel/Capture.h"
#include "Platform/TextEditBoxBase.h"
#include "Platform/WidgetEventsTarget.h"
#include "Platform/WindowBase.h"

#include <memory>

namespace Zephal::DataModel::GUIWidgets {

// What both fine-edit dialogs share: a floating utility panel, not modal, holding one native text
// field (and, for a parameter, a label beside it), laid out once when the panel opens. Opening
// begins the edited object's gesture; the panel closes itself on Return in the field, Escape, the
// field losing the keyboard or the panel stopping being the key window (that close is posted, so it
// runs after the event that caused it), and closing ends the gesture. A closed dialog stays an object
// until its owner deletes it. Deleting it while it is open ends the gesture too, and a close still
// posted then does nothing. Main thread.
class CFineEditDialogBase : public GUI::CWindow, public GUI::CWidgetEventsTarget
{
public:
    CFineEditDialogBase(const CFineEditDialogBase&) = delete;
    CFineEditDialogBase& operator=(const CFineEditDialogBase&) = delete;
    ~CFineEditDialogBase() override;

    // The panel's native window: a titled utility panel with no buttons, attached to no parent.
    bool CreateNative(void* parentWindow) override { return CreateNativePanel(parentWindow); }
    bool CreateNativePanel(void* parentWindow) { return CreatePanel(parentWindow); }
    // The dialog sees the window's open and close events itself.
    GUI::IWidgetEventsTarget* GetEventsHandler() override { return this; }
    // Begins the gesture, builds and lays out the content, gives the field the keyboard and starts
    // listening for the closing events. False (the window is refused) without a content view.
    bool OnOpen(const GUI::IWindowCreateEvent& event) override;
    // The closed handler: ends the gesture.
    void OnDestroy(const GUI::IEvent& event) override;
    // Closes at once; the closing events stop being followed first, so closing never re-enters.
    void DestroyNativeView() override;
    // The close command (Return released in the field, the field's focus changed).
    void OnCloseRequest() { DestroyNativeView(); }
    // The deactivation command: once the panel is no longer the key window, its close is posted.
    void OnWindowFocusChanged();

    virtual GUI::Widgets::CTextEditBoxBase& GetEditBox() = 0;
    // Whether the gesture this dialog began is still open.
    bool IsEditing() const { return m_Editing; }

protected:
    // The gesture (the parameter control's edit, the string's capture) must outlive the dialog.
    explicit CFineEditDialogBase(Core::ICapture& gesture);

    // The panel's title.
    virtual const char* GetEditedName() = 0;
    // Makes the field (and what lies beside it) inside the content view, ready to be laid out.
    virtual bool CreateContent(GUI::IWidget& content) = 0;
    // The widget laid out to the right of the field; null for none.
    virtual GUI::IWidget* GetFieldNeighbour() { return nullptr; }
    // Derived destructors call it first, while their members still live: a pending close is
    // dropped, no event reaches the dialog any more, and an open gesture ends.
    void Shutdown();

private:
    class CPostedClose;

    void LayOutContent(GUI::IWidget& content);
    // Follows (or stops following) the field's focus and Return and the panel's key status.
    void ListenToClosingEvents(bool listen);
    void EndGesture();

    Core::ICapture& m_Gesture;
    bool m_Editing = false;
    bool m_Closing = false;
    bool m_Listening = false;
    // Posted closes hold it weakly: one that runs after the dialog went finds it expired.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    Core::TCommand<CFineEditDialogBase> m_DeactivationCommand{this, &CFineEditDialogBase::OnWindowFocusChanged};
    Core::TCommand<CFineEditDialogBase> m_CloseCommand{this, &CFineEditDialogBase::OnCloseRequest};
};

// Where a panel of a size (title bar included) goes for a point the user chose on a control (both
// on the screen), so that the value the control shows stays in view and the panel lies whole on the
// screen: its top-left corner a few pixels below the control (a window manager's border fits
// between), at the point across; above the control when the screen has no room below; when it has
// neither, beside the control (right, else left; else beside the point) level with the point. A
// panel larger than the screen keeps its top-left corner on it.
Core::C2DPoint PlaceFineEditPanel(const Core::C2DRectangle& control, const Core::C2DPoint& point,
                                  const Core::C2DSize& panel, const Core::C2DRectangle& screen);

// Shows a dialog just made for the control that opens it: hidden while its panel is made with the
// control's window as parent, placed for the screen point (PlaceFineEditPanel, on the main screen),
// made the key window in front, then shown.
void OpenFineEditDialog(CFineEditDialogBase& dialog, GUI::ILightWidget& control, const Core::C2DPoint& screenPoint);

}  // namespace Zephal::DataModel::GUIWidgets
