#pragma once

#include "Core/Ownership.h"
#include "Desktop/Controls/DesktopScrollView.h"
#include "Platform/NativeControl.h"

namespace Zephal::GUI::Widgets {

// A scroll view that shows one content widget as its document, from the document's top-left
// corner, scrolled by line steps (1 point each way until set). Steps set before the view exists are
// applied when it is made; scroller visibility is sent to the view only (lost when set before).
// Everything a derived pane does not handle keeps the scroll view's own behaviour. Only the base of
// the settings panes. Main thread.
class CScrollablePane : public CNativeControl
{
public:
    CScrollablePane(const CScrollablePane&) = delete;
    CScrollablePane& operator=(const CScrollablePane&) = delete;
    // Deletes an owned content.
    ~CScrollablePane() override;

    // The scroll view inside the parent's view, with the stored line steps and the content's view
    // (when it has one) as its document.
    bool CreateInParent(IWidget* parent) override;
    CRuntimeKind GetViewKind() const override { return MakeWidgetViewKind("CScrollablePane", "NSScrollView"); }
    // The content's view must exist before the call. The same content again only takes the new
    // flag; another one first deletes an owned current content. Null detaches the document.
    void SetContent(IWidget* content, bool owned);
    IWidget* GetContent() const { return m_Content.Get(); }
    bool OwnsContent() const { return m_Content.GetOwned() == 1 && m_Content.Get() != nullptr; }
    void SetHorizontalLineScroll(int points);
    void SetVerticalLineScroll(int points);
    int GetHorizontalLineScroll() const { return m_HorizontalLineScroll; }
    int GetVerticalLineScroll() const { return m_VerticalLineScroll; }
    void SetHasHorizontalScroller(bool shown);
    void SetHasVerticalScroller(bool shown);

    // The desktop's scroll view; null before the view exists.
    Desktop::CDesktopScrollView* GetScrollView() const { return GetControlAs<Desktop::CDesktopScrollView>(); }
    void OnViewFrameChanged(Desktop::CDesktopView& view) override;

protected:
    CScrollablePane();

private:
    void ShowContentInView();

    int m_HorizontalLineScroll = 1;
    int m_VerticalLineScroll = 1;
    Core::TOwnership<IWidget> m_Content;
};

}  // namespace Zephal::GUI::Widgets
