#pragma once

#include "Desktop/Controls/DesktopControls.h"

#include <string>
#include <vector>

namespace Zephal::Desktop {

class CDesktopTabView;

// Told when a tab view selects a tab: by the user, or from code (SelectItem) while it is set.
class ITabViewDelegate
{
public:
    virtual void OnTabSelected(CDesktopTabView&, int index) = 0;

protected:
    virtual ~ITabViewDelegate() = default;
};

// A tab view as a content model: labelled tabs along the top (a strip kTabStripHeight high, each
// tab kTabWidth wide, or wider where its label needs it), each showing one view in the content area below the strip;
// the selected tab's view is shown, the others are hidden. The content area is a subview below the strip, inset by
// kTabContentLeft, kTabContentRight and kTabContentBottom. The first tab added is selected; removing the selected tab
// selects the one now at its index (or the last). One thread, the desktop's.
class CDesktopTabView : public CDesktopControl
{
public:
    static constexpr int kTabStripHeight = 24;
    static constexpr int kTabWidth = 120;
    static constexpr int kTabContentLeft = 5;
    static constexpr int kTabContentRight = 10;
    static constexpr int kTabContentBottom = 6;

    explicit CDesktopTabView(const Core::C2DRectangle& frame = {0, 0, 200, 200});
    ~CDesktopTabView() override;

    // Null is "". The view (retained) leaves its superview for the content area.
    int AddItem(const char* label, CDesktopView* view);
    // Nothing for an index outside the tabs.
    void RemoveItem(int index);
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    const std::string& GetItemLabel(int index) const;
    CDesktopView* GetItemView(int index) const;
    // Nothing for an index outside the tabs; the delegate is told, also when the tab was selected.
    void SelectItem(int index);
    // -1 while there is no tab.
    int GetSelectedIndex() const { return m_Selected; }
    void SetDelegate(ITabViewDelegate* delegate) { m_Delegate = delegate; }
    ITabViewDelegate* GetDelegate() const { return m_Delegate; }
    CDesktopView& GetContentArea() const { return *m_ContentArea; }

    // A tab's box in the strip, and the part of it where its label draws (view coordinates).
    // Empty for an index outside the tabs.
    Core::C2DRectangle GetTabRect(int index) const;
    Core::C2DRectangle GetLabelRect(int index) const;
    // The tab under a point of the view, -1 for none.
    int TabAt(const Core::C2DPoint& point) const;

    // The user clicks a tab (nothing while the view takes no input or outside the tabs).
    void UserClickTab(int index);

    // A left press in the strip clicks the tab under it. With the keys, Left and Right select the
    // tab before and after the selected one, which shows the focus ring.
    void OnViewInput(CDesktopView& view, const CViewEvent& event) override;
    void OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const Core::C2DRectangle> rects) override;
    void OnViewFrameChanged(CDesktopView& view) override;

protected:
    bool TakeKey(const CViewEvent& event) override;

private:
    struct CItem
    {
        std::string label;
        CDesktopView* view;  // one reference held
        int width;
    };

    // The tabs' boxes start this far below the strip's top; the selected one's mark is this high.
    static constexpr int kTabTop = 2;
    static constexpr int kMarkHeight = 3;
    static constexpr int kLabelInset = 4;
    // Room left on both sides of a label that widens its tab.
    static constexpr int kLabelRoom = 12;

    static int TabWidthFor(const std::string& label);

    void ShowSelected();
    void DrawTab(cairo_t* cairo, int index);

    std::vector<CItem> m_Items;
    int m_Selected = -1;
    ITabViewDelegate* m_Delegate = nullptr;
    CDesktopView* m_ContentArea;
};

}  // namespace Zephal::Desktop
