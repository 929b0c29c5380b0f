#pragma once

#include "DataModel/CaptureString.h"
#include "DataModel/StringControl.h"
#include "GUI/LightWidget.h"
#include "Graphics/TextDrawer.h"
#include "Platform/InputTarget.h"

#include <memory>

namespace Zephal::DataModel::GUIWidgets {

class CGUISysStringFineEditDialog;

// A model string shown as one line of text that the user edits: a left click opens the string's
// fine-edit dialog at the click, a right press resets the string to its default text in one
// capture. Main thread.
class CGUIStringEditableViewer : public GUI::CLightWidget
{
public:
    // The widget's mouse target: opens and owns the dialog (at most one; the next opening and the
    // viewer's end delete it). Every event but the right press goes on to the inner target.
    class CMouseEvents : public GUI::CMouseTarget
    {
    public:
        CMouseEvents(GUI::IMouseTarget* inner, CGUIStringEditableViewer& viewer);
        ~CMouseEvents() override;

        void OnLButtonClick(const GUI::IMouseEvent& event) override;
        // Its first click has opened the dialog already: only passed on.
        void OnLButtonDblClick(const GUI::IMouseEvent& event) override { CMouseTarget::OnLButtonDblClick(event); }
        void OnRButtonDown(const GUI::IMouseEvent& event) override;

        // The dialog opened last; null before the first opening.
        CGUISysStringFineEditDialog* GetDialog() const { return m_Dialog.get(); }

    private:
        CGUIStringEditableViewer& m_Viewer;
        std::unique_ptr<CGUISysStringFineEditDialog> m_Dialog;
    };

    // The string (not owned) is edited until the skin connects another through the control.
    CGUIStringEditableViewer(Objects::ICaptureString& string, bool transparent);
    ~CGUIStringEditableViewer() override;

    Graphics::CTextDrawer* GetGraphics() override { return &m_Drawer; }
    CMouseEvents* GetUserMouseTarget() override { return &m_MouseEvents; }
    Controls::CStringControl& GetStringControl() { return m_String; }
    Graphics::CTextDrawer& GetDrawer() { return m_Drawer; }

private:
    Controls::CStringControl m_String;
    Graphics::CTextDrawer m_Drawer{m_String};
    // The inner target is the widget's default user target: the light target would call back here.
    CMouseEvents m_MouseEvents{CLightWidget::GetUserMouseTarget(), *this};
};

}  // namespace Zephal::DataModel::GUIWidgets
