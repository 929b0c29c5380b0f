#pragma once

#include "Core/2DRectangle.h"
#include "Core/Color.h"
#include "Core/Command.h"
#include "Core/Value.h"
#include "Desktop/Controls/DesktopTooltip.h"
#include "Platform/Widget.h"

#include <memory>

namespace Zephal::Desktop {
class CDesktopView;
}

namespace Zephal::Graphics {
class IFont;
}

namespace Zephal::GUI::Widgets {

// A native tooltip: a rectangle registered on a view for which the desktop asks, when the pointer
// rests there, for the text, read then from the text source. It is attached to one owner at a time
// (attaching detaches first): a native widget (its whole area), a light widget (its visible part in
// its host's view) or a window (its content widget). The rectangle follows the owner's size
// changes. The text source must outlive the tooltip, and an owner the attachment. Colours, delays,
// the show-on-click flag and the balloon style are accepted and ignored: the desktop shows tooltips
// its own way. Main thread.
class CTooltipBase : public virtual IChildCreate, private Desktop::ITooltipOwner
{
public:
    CTooltipBase(const CTooltipBase&) = delete;
    CTooltipBase& operator=(const CTooltipBase&) = delete;
    ~CTooltipBase() override;

    // False, with nothing registered, when the light widget has no host.
    bool CreateInLightWidget(ILightWidget* owner) override;
    bool CreateInWidget(IWidget* owner) override;
    // False when the window has no content widget.
    bool CreateInWindow(IWindow* window) override;

    // Registers the owner's current rectangle again.
    void UpdateRectangle();
    // Keeps a copy; the desktop shows tooltips in its own font.
    void SetFont(const Graphics::IFont& font);
    const Graphics::IFont* GetFont() const { return m_Font.get(); }
    Graphics::CColor GetBackgroundColor() const { return Graphics::CColor(0, 0, 0); }
    Graphics::CColor GetTextColor() const { return Graphics::CColor(0, 0, 0); }
    void SetBackgroundColor(const Graphics::CColor&) {}
    void SetTextColor(const Graphics::CColor&) {}
    void SetDelay(int) {}
    void SetShowTime(int) {}
    void SetShowOnClick(bool) {}

    // The registration's tag, -1 while none is registered.
    int GetTag() const { return m_Tag; }
    // The style the tooltip was made with (kept, not shown).
    bool IsBalloonStyle() const { return m_BalloonStyle; }

protected:
    explicit CTooltipBase(Core::TIConstValue<const char*>& text, bool balloonStyle = false);

private:
    bool GetTooltipText(Desktop::CDesktopView& view, int tag, const Core::C2DPoint& point, void* userData,
                        std::string& text) override;
    void Detach();
    void Register();
    void RemoveRegistration();
    bool IsInsideOwner(const Core::C2DPoint& point);
    // The text changes are read when the tooltip shows: nothing to do when they happen.
    void OnTextChanged() {}

    Core::TIConstValue<const char*>& m_Text;
    std::unique_ptr<Graphics::IFont> m_Font;
    IWidget* m_OwnerWidget = nullptr;
    ILightWidget* m_OwnerLightWidget = nullptr;
    Core::TCommand<CTooltipBase> m_TextCommand{this, &CTooltipBase::OnTextChanged};
    Core::TCommand<CTooltipBase> m_RectangleCommand{this, &CTooltipBase::UpdateRectangle};
    int m_Tag = -1;
    bool m_BalloonStyle;
    Desktop::CDesktopView* m_RegisteredView = nullptr;  // held by the registration while the tag is set
};

}  // namespace Zephal::GUI::Widgets
