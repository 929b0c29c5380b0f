#pragma once

#include "Core/Color.h"
#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "DataModel/CaptureValue.h"
#include "Platform/NativeControl.h"

#include <memory>
#include <string>

namespace Zephal::Graphics {
class IFont;
}

namespace Zephal::GUI::Widgets {

// The native one-line text field bound to a captured text, 75 x 23, focusable, with the I-beam
// cursor. It shows the text and follows its changes (leaving the field, its caret and selection
// alone while it shows that text already); the user's first change of an edit begins the text's
// capture, each change is written at once while update-while-typing is on (the default), and the
// end of the edit (Return, Tab, leaving the field) writes the final text, then ends the capture.
// Releasing Return in the field notifies the return event; a box destroyed during an edit ends the
// capture without writing. Settings are kept and applied when the view is made. The bound text is not owned and must
// outlive the box. Main thread.
class CTextEditBoxBase : public CNativeControl, private Desktop::IControlListener
{
public:
    explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>& text);
    ~CTextEditBoxBase() override;

    // Makes the field inside the parent's view with the settings kept, showing the bound text.
    bool CreateInParent(IWidget* parent) override;
    CRuntimeKind GetViewKind() const override { return MakeWidgetViewKind("CTextEditBoxBase", "NSTextField"); }
    bool PerformsAction() const override { return true; }
    // The redraw operation: redraws the field and shows the bound text when the field shows another.
    void InvalidateView() override;

    void SetUpdateWhileTyping(bool on) { m_UpdateWhileTyping = on; }
    bool IsUpdateWhileTyping() const { return m_UpdateWhileTyping; }
    void SetTextColor(const Graphics::CColor& colour);
    void SetBackgroundColor(const Graphics::CColor& colour);
    // Kept only: this platform's field shows no other colour while it is edited.
    void SetEditBackgroundColor(const Graphics::CColor& colour) { m_EditBackgroundColour = colour; }
    const Graphics::CColor& GetTextColor() const { return m_TextColour; }
    const Graphics::CColor& GetBackgroundColor() const { return m_BackgroundColour; }
    const Graphics::CColor& GetEditBackgroundColor() const { return m_EditBackgroundColour; }
    void SetBordered(bool bordered);
    // Keeps a copy; this platform's field draws in its own font.
    void SetFont(const Graphics::IFont& font);
    const Graphics::IFont* GetFont() const { return m_Font.get(); }
    // Selects the whole text and gives the field the keyboard.
    void SelectAll();
    // What the field shows now: while the user types with update-while-typing off, a text the bound
    // one gets only when the edit ends. "" without a view.
    std::string GetShownText() const;
    DataModel::TICaptureValue<const char*>& GetTextValue() { return m_Text; }
    Core::IEventProvider& GetReturnEvent() { return m_ReturnEvent; }

protected:
    void HandleNSEvent(Private::COSXNativeEvent& event) override;

private:
    void OnTextBeginEditing(Desktop::CDesktopTextField&) override;
    void OnTextChanged(Desktop::CDesktopTextField& field) override;
    void OnTextEndEditing(Desktop::CDesktopTextField& field) override;
    Desktop::CDesktopTextField* GetField() const { return GetControlAs<Desktop::CDesktopTextField>(); }
    void ShowBoundText();

    DataModel::TICaptureValue<const char*>& m_Text;
    Core::TCommand<CTextEditBoxBase> m_RefreshCommand{this, &CTextEditBoxBase::InvalidateView};
    bool m_Updating = false;
    bool m_CaptureOpen = false;
    bool m_UpdateWhileTyping = true;
    Core::CEventProvider m_ReturnEvent;
    Graphics::CColor m_TextColour;
    Graphics::CColor m_BackgroundColour;
    Graphics::CColor m_EditBackgroundColour;
    std::unique_ptr<Graphics::IFont> m_Font;
    bool m_Bordered = true;
};

}  // namespace Zephal::GUI::Widgets
