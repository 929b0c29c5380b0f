#include "Desktop/Controls/DesktopMenu.h"

#include "Desktop/Loop/FunctionCall.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Desktop/Views/WindowTitle.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace Zephal::Desktop {

namespace {

constexpr int kMenuItemHeight = 20;
constexpr int kMenuSeparatorHeight = 9;
constexpr int kMenuMinWidth = 120;
constexpr int kMenuTextInset = 22;  // room for the check mark
constexpr double kMenuFontSize = 13.0;
// How long one tracking pass waits for the display's input.
constexpr int kMenuWaitMs = 50;

constexpr unsigned kTrackingModeMask = 1u << static_cast<unsigned>(ERunLoopMode::Tracking);

int HeightOf(const CDesktopMenuItem& item)
{
    return item.m_Separator ? kMenuSeparatorHeight : kMenuItemHeight;
}

// Where an item's row starts in its menu's window (below the one-pixel border).
int ItemTop(const std::vector<CDesktopMenuItem>& items, int index)
{
    int top = 1;
    for (int i = 0; i < index && i < static_cast<int>(items.size()); ++i)
        top += HeightOf(items[static_cast<std::size_t>(i)]);
    return top;
}

void SetMenuFont(cairo_t* cairo)
{
    cairo_select_font_face(cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, kMenuFontSize);
}

// The size a menu's window takes for its items: as wide as its widest title (and at least
// minWidth, within bounds), as high as its rows.
Core::C2DSize MeasureMenu(const std::vector<CDesktopMenuItem>& items, int minWidth)
{
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cairo = cairo_create(scratch);
    SetMenuFont(cairo);
    double widest = 0.0;
    int height = 2;
    for (const CDesktopMenuItem& item : items) {
        cairo_text_extents_t extents;
        cairo_text_extents(cairo, MakeValidTitle(item.m_Title).c_str(), &extents);
        widest = std::max(widest, extents.x_advance);
        height += HeightOf(item);
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(scratch);
    // Titles wider than a screen are cut when drawn.
    int width = std::clamp(static_cast<int>(widest) + 2 * kMenuTextInset, kMenuMinWidth, 1 << 12);
    width = std::max(width, std::min(minWidth, 1 << 12));
    return {width, std::min(height, 1 << 15)};
}

// Where a menu starts along one axis of the screen: at the point, moved back onto the screen where
// it would pass its end (in 64 bits: the point may be anywhere).
int PlaceAlong(int at, int length, int screenLength)
{
    if (std::int64_t{at} + length > screenLength)
        return static_cast<int>(std::max<std::int64_t>(0, std::int64_t{screenLength} - length));
    return std::max(0, at);
}

// Where a menu of the size opens at a screen point: its top-left corner there, moved back onto the
// screen where it would pass the right or bottom edge.
Core::C2DPoint PlaceMenu(const Core::C2DPoint& point, const Core::C2DSize& size, const Core::C2DSize& screen)
{
    return {PlaceAlong(point.x, size.width, screen.width), PlaceAlong(point.y, size.height, screen.height)};
}

// Where a sub-menu of the size opens beside its menu (frame, screen coordinates), its first item
// level with the row of the item that opens it: right of the menu, or left of it when the screen
// has no room on the right, moved up where it would pass the bottom; never over its menu. Only when
// neither side has room does it lie over the menu, then below the item's row (or above it), so
// that the item stays in sight.
Core::C2DPoint PlaceSubMenu(const Core::C2DRectangle& menu, const Core::C2DRectangle& row, const Core::C2DSize& size,
                            const Core::C2DSize& screen)
{
    const int lowest = std::max(0, screen.height - size.height);
    const int right = menu.x + menu.width;
    if (right + size.width <= screen.width)
        return {right, std::clamp(row.y - 1, 0, lowest)};
    if (menu.x - size.width >= 0)
        return {menu.x - size.width, std::clamp(row.y - 1, 0, lowest)};
    const int x = screen.width - right >= menu.x ? std::max(0, screen.width - size.width) : 0;
    const int below = row.y + row.height;
    const int y = below + size.height <= screen.height ? below : std::max(0, row.y - size.height);
    return {x, std::min(y, lowest)};
}

// A menu shown as a pop-up window: its items one under the other, the one under the pointer (or
// chosen by the keys) highlighted; a press and release on an item that can be chosen chooses it. An
// item that the pointer rests on for kSubMenuHoverDelayMs (a timer of the tracking mode) asks for
// its sub-menu, or, when it opens none, for the sub-menu shown to close. The desktop gives the menu
// in front every key: Up and Down move the highlight over the items that can be highlighted
// (round, past the ends), a typed character to the next item whose title starts with it, Right
// asks for the highlighted item's sub-menu, Return or Space chooses the item (or asks for its
// sub-menu), and Left and Escape ask for the menu to close.
class CMenuPanel : public IViewOwner
{
public:
    // What the keys asked of the menu: to go one level back (Left) or to close (Escape).
    enum class EClose
    {
        None,
        Back,
        Escape,
    };

    CMenuPanel(std::vector<CDesktopMenuItem> items, CDesktop& desktop, const Core::C2DRectangle& frame)
        : m_Items(std::move(items)), m_Loop(desktop.GetRunLoop()), m_HoverFire([this] { OnHoverRested(); })
    {
        m_Window = CDesktopWindow::Create(frame, &desktop);
        m_Window->SetPopUpKind(EPopUpKind::Menu);
        m_Window->SetLevel(kAboveAllWindowLevel);
        m_Window->GetContentView()->SetOwner(this);
        m_Window->Show(true);
    }
    CMenuPanel(const CMenuPanel&) = delete;
    CMenuPanel& operator=(const CMenuPanel&) = delete;
    ~CMenuPanel() override
    {
        StopHoverTimer();
        m_Window->GetContentView()->SetOwner(nullptr);
        m_Window->Close();
        m_Window->Release();
    }

    CDesktopWindow* GetWindow() const { return m_Window; }
    int GetChosen() const { return m_Chosen; }
    // The item whose sub-menu the user asked to open, by a click, a key or by resting on it (-1:
    // none), once; an item that opens none asks for the sub-menu shown to close. byKey tells
    // whether the keys asked (the sub-menu then highlights its first item).
    int TakeSubMenuRequest(bool& byKey)
    {
        byKey = std::exchange(m_SubMenuByKey, false);
        return std::exchange(m_SubMenuRequest, -1);
    }
    EClose TakeCloseRequest() { return std::exchange(m_Close, EClose::None); }
    // The row on the screen of an item that is no separator.
    Core::C2DRectangle ItemRow(int index) const
    {
        const Core::C2DRectangle frame = m_Window->GetFrame();
        return {frame.x, frame.y + ItemTop(m_Items, index), frame.width, kMenuItemHeight};
    }
    // Highlights the item, when it can be highlighted, as the keys would.
    void HighlightItem(int index)
    {
        if (CanHighlight(index))
            HighlightByKey(index);
    }
    void HighlightFirst() { HighlightItem(Step(-1, 1)); }
    // Told at once of every request, so that a key that follows in the same pass reaches the menu
    // it opened or closed.
    void SetRequestListener(std::function<void()> listener) { m_OnRequest = std::move(listener); }

    void OnViewInput(CDesktopView&, const CViewEvent& event) override
    {
        TakeInput(event);
        if (m_OnRequest)
            m_OnRequest();
    }

    void OnViewTracking(CDesktopView&, const CViewEvent& event) override
    {
        Highlight(event.m_Type == EViewEventType::MouseLeave ? -1 : ItemAt(event.m_Location.y));
    }

    void OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const Core::C2DRectangle>) override
    {
        const Core::C2DSize size = view.GetSize();
        cairo_t* cairo = cairo_create(surface);
        cairo_set_source_rgb(cairo, 0.96, 0.96, 0.96);
        cairo_paint(cairo);
        cairo_set_source_rgb(cairo, 0.55, 0.55, 0.55);
        cairo_rectangle(cairo, 0.5, 0.5, size.width - 1.0, size.height - 1.0);
        cairo_set_line_width(cairo, 1.0);
        cairo_stroke(cairo);
        SetMenuFont(cairo);
        int top = 1;
        for (std::size_t i = 0; i < m_Items.size(); ++i) {
            DrawItem(cairo, m_Items[i], static_cast<int>(i) == m_Highlighted, top, size.width);
            top += HeightOf(m_Items[i]);
        }
        cairo_destroy(cairo);
    }

    bool IsViewOpaque(CDesktopView&) override { return true; }

private:
    void TakeInput(const CViewEvent& event)
    {
        if (event.m_Type == EViewEventType::KeyDown) {
            TakeKey(event);
        } else if (event.m_Type == EViewEventType::MouseDown) {
            m_Pressed = true;
            Highlight(ItemAt(event.m_Location.y));
        } else if (event.m_Type == EViewEventType::MouseDrag) {
            Highlight(ItemAt(event.m_Location.y));
        } else if (event.m_Type == EViewEventType::MouseUp && m_Pressed) {
            const int item = ItemAt(event.m_Location.y);
            const bool inside = event.m_Location.x >= 0 && event.m_Location.x < m_Window->GetSize().width;
            if (inside && CanChoose(item))
                m_Chosen = item;
            else if (inside && CanOpen(item))
                m_SubMenuRequest = item;
            m_Pressed = false;
        }
    }

    void DrawItem(cairo_t* cairo, const CDesktopMenuItem& item, bool highlighted, int top, int width) const
    {
        if (item.m_Separator) {
            cairo_set_source_rgb(cairo, 0.78, 0.78, 0.78);
            cairo_rectangle(cairo, 6, top + kMenuSeparatorHeight / 2, width - 12, 1);
            cairo_fill(cairo);
            return;
        }
        if (highlighted && item.m_Enabled) {
            cairo_set_source_rgb(cairo, 0.20, 0.45, 0.85);
            cairo_rectangle(cairo, 1, top, width - 2, kMenuItemHeight);
            cairo_fill(cairo);
        }
        if (!item.m_Enabled)
            cairo_set_source_rgb(cairo, 0.62, 0.62, 0.62);
        else if (highlighted)
            cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
        else
            cairo_set_source_rgb(cairo, 0.0, 0.0, 0.0);
        const double baseline = top + kMenuItemHeight - 6.0;
        if (item.m_Checked) {
            cairo_move_to(cairo, 7, baseline);
            cairo_show_text(cairo, "\xE2\x9C\x93");
        }
        cairo_move_to(cairo, kMenuTextInset, baseline);
        cairo_show_text(cairo, MakeValidTitle(item.m_Title).c_str());
        if (item.m_HasSubMenu) {
            cairo_move_to(cairo, width - 16, baseline);
            cairo_show_text(cairo, "\xE2\x96\xB8");
        }
    }

    int ItemAt(int y) const
    {
        int top = 1;
        for (std::size_t i = 0; i < m_Items.size(); ++i) {
            const int height = HeightOf(m_Items[i]);
            if (y >= top && y < top + height)
                return static_cast<int>(i);
            top += height;
        }
        return -1;
    }

    void TakeKey(const CViewEvent& event)
    {
        switch (event.m_Key) {
        case EKey::Up:
            HighlightByKey(Step(m_Highlighted, -1));
            break;
        case EKey::Down:
            HighlightByKey(Step(m_Highlighted, 1));
            break;
        case EKey::Character:
            HighlightByKey(NextStartingWith(event.m_Character));
            break;
        case EKey::Right:
            if (CanOpen(m_Highlighted))
                RequestSubMenuByKey();
            break;
        case EKey::Return:
        case EKey::Space:
            if (CanChoose(m_Highlighted))
                m_Chosen = m_Highlighted;
            else if (CanOpen(m_Highlighted))
                RequestSubMenuByKey();
            break;
        case EKey::Left:
            m_Close = EClose::Back;
            break;
        case EKey::Escape:
            m_Close = EClose::Escape;
            break;
        default:
            break;
        }
    }

    int GetCount() const { return static_cast<int>(m_Items.size()); }

    bool CanHighlight(int index) const
    {
        if (index < 0 || index >= GetCount())
            return false;
        const CDesktopMenuItem& item = m_Items[static_cast<std::size_t>(index)];
        return item.m_Enabled && !item.m_Separator;
    }

    // The item a step (1 down, -1 up) away from the one given that can be highlighted, round past
    // the ends; from none, the first or the last. The one given when there is no other.
    int Step(int from, int step) const
    {
        const int count = GetCount();
        int index = from >= 0 && from < count ? from : (step > 0 ? count - 1 : 0);
        for (int n = 0; n < count; ++n) {
            index = (index + step + count) % count;
            if (CanHighlight(index))
                return index;
        }
        return from;
    }

    // The next item after the highlighted one (round past the end) whose title starts with the
    // character, letters in either case; the highlighted one when there is none.
    int NextStartingWith(char32_t character) const
    {
        const auto fold = [](char32_t c) { return c < 0x80 ? static_cast<char32_t>(std::tolower(int(c))) : c; };
        const int count = GetCount();
        for (int n = 1; character != 0 && n <= count; ++n) {
            const int index = ((m_Highlighted < 0 ? -1 : m_Highlighted) + n + count) % count;
            std::string_view title = m_Items[static_cast<std::size_t>(index)].m_Title;
            if (CanHighlight(index) && !title.empty() && fold(TakeUTF8Character(title)) == fold(character))
                return index;
        }
        return m_Highlighted;
    }

    void RequestSubMenuByKey()
    {
        m_SubMenuRequest = m_Highlighted;
        m_SubMenuByKey = true;
    }

    bool CanChoose(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_Items.size()))
            return false;
        const CDesktopMenuItem& item = m_Items[static_cast<std::size_t>(index)];
        return item.m_Enabled && !item.m_Separator && !item.m_HasSubMenu;
    }

    bool CanOpen(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_Items.size()))
            return false;
        const CDesktopMenuItem& item = m_Items[static_cast<std::size_t>(index)];
        return item.m_Enabled && item.m_HasSubMenu;
    }

    void Highlight(int index)
    {
        if (index == m_Highlighted)
            return;
        m_Highlighted = index;
        m_Window->GetContentView()->SetNeedsDisplay();
        RestartHoverTimer();
    }

    // The keys highlight an item: no time of resting starts (their sub-menus open by the keys).
    void HighlightByKey(int index)
    {
        StopHoverTimer();
        if (index == m_Highlighted)
            return;
        m_Highlighted = index;
        m_Window->GetContentView()->SetNeedsDisplay();
    }

    // The pointer came to another item (or left them all): the time it rests starts anew.
    void RestartHoverTimer()
    {
        StopHoverTimer();
        const int index = m_Highlighted;
        if (index < 0 || index >= static_cast<int>(m_Items.size()) ||
            m_Items[static_cast<std::size_t>(index)].m_Separator)
            return;
        m_HoverTimer = m_Loop->AddTimer(m_Loop->Now() + std::uint64_t{kSubMenuHoverDelayMs} * 1000000u, 0, &m_HoverFire,
                                        kTrackingModeMask);
    }

    void StopHoverTimer()
    {
        if (m_HoverTimer != 0)
            m_Loop->RemoveTimer(std::exchange(m_HoverTimer, 0));
    }

    void OnHoverRested()
    {
        m_HoverTimer = 0;
        if (m_Highlighted >= 0)
            m_SubMenuRequest = m_Highlighted;
        if (m_OnRequest)
            m_OnRequest();
    }

    std::vector<CDesktopMenuItem> m_Items;
    std::shared_ptr<CRunLoop> m_Loop;
    CFunctionCall m_HoverFire;
    CRunLoop::TimerId m_HoverTimer = 0;
    CDesktopWindow* m_Window = nullptr;
    int m_Highlighted = -1;
    int m_Chosen = -1;
    int m_SubMenuRequest = -1;
    bool m_SubMenuByKey = false;
    EClose m_Close = EClose::None;
    bool m_Pressed = false;
    std::function<void()> m_OnRequest;
};

// One show of a menu as pop-up windows: the menu's panel and the sub-menu's beside it (one level
// deep), answered as the user clicks and types. The panels tell it of each request as it is made,
// and it acts at once: the sub-menu a key opened takes the keys typed next, and a menu that was
// answered or closed takes no more. Panels it lets go close at once and go when RemoveClosed runs,
// outside their own calls.
class CMenuTracking
{
public:
    // The items of the sub-menu an item opens; false when it opens none (any more).
    using CSubMenuItems = std::function<bool(int, std::vector<CDesktopMenuItem>&)>;

    // highlighted: the item highlighted at first (-1: none).
    CMenuTracking(const std::vector<CDesktopMenuItem>& items, CSubMenuItems subMenuItems, CDesktop& desktop,
                  const Core::C2DRectangle& frame, int highlighted)
        : m_Desktop(desktop), m_Items(items), m_SubMenuItems(std::move(subMenuItems)), m_Menu(items, desktop, frame)
    {
        m_Menu.SetRequestListener([this] { TakeRequests(); });
        m_Menu.HighlightItem(highlighted);
    }

    CDesktopWindow* GetMenuWindow() const { return m_Menu.GetWindow(); }
    bool IsDone() const { return m_Done; }
    // The path to the item chosen: one index, two through the sub-menu, {-1} for none.
    const std::vector<int>& GetAnswer() const { return m_Answer; }
    void RemoveClosed() { m_Closed.clear(); }

    // What the panels asked for (also a window closed from outside) is done.
    void TakeRequests()
    {
        if (m_Done)
            return;
        if (m_SubMenu != nullptr && m_SubMenu->GetChosen() >= 0) {
            Finish({m_SubMenuIndex, m_SubMenu->GetChosen()});
            return;
        }
        if (m_Menu.GetChosen() >= 0 || m_Menu.TakeCloseRequest() == CMenuPanel::EClose::Escape ||
            m_Menu.GetWindow()->IsClosed()) {
            Finish({m_Menu.GetChosen()});
            return;
        }
        if (m_SubMenu != nullptr &&
            (m_SubMenu->TakeCloseRequest() != CMenuPanel::EClose::None || m_SubMenu->GetWindow()->IsClosed()))
            CloseSubMenu();
        // Another item of the menu asks: the sub-menu shown closes, and the item's own opens.
        bool byKey = false;
        const int request = m_Menu.TakeSubMenuRequest(byKey);
        if (request >= 0 && request != m_SubMenuIndex) {
            CloseSubMenu();
            OpenSubMenu(request, byKey);
        }
    }

    // Ends the show with nothing chosen (the menu went away).
    void Dismiss() { Finish({-1}); }

private:
    void OpenSubMenu(int index, bool byKey)
    {
        std::vector<CDesktopMenuItem> items;
        if (!m_Items[static_cast<std::size_t>(index)].m_Enabled || !m_SubMenuItems(index, items))
            return;
        const Core::C2DSize size = MeasureMenu(items, 0);
        const Core::C2DPoint place =
            PlaceSubMenu(m_Menu.GetWindow()->GetFrame(), m_Menu.ItemRow(index), size, m_Desktop.GetScreenSize());
        m_SubMenu = std::make_unique<CMenuPanel>(std::move(items), m_Desktop,
                                                 Core::C2DRectangle{place.x, place.y, size.width, size.height});
        m_SubMenu->SetRequestListener([this] { TakeRequests(); });
        m_SubMenuIndex = index;
        if (byKey)
            m_SubMenu->HighlightFirst();
    }

    void CloseSubMenu()
    {
        if (m_SubMenu == nullptr)
            return;
        m_SubMenu->GetWindow()->Close();
        m_Closed.push_back(std::move(m_SubMenu));
        m_SubMenuIndex = -1;
    }

    void Finish(std::vector<int> answer)
    {
        m_Done = true;
        m_Answer = std::move(answer);
        CloseSubMenu();
        m_Menu.GetWindow()->Close();
    }

    CDesktop& m_Desktop;
    std::vector<CDesktopMenuItem> m_Items;
    CSubMenuItems m_SubMenuItems;
    CMenuPanel m_Menu;
    std::unique_ptr<CMenuPanel> m_SubMenu;
    int m_SubMenuIndex = -1;
    std::vector<std::unique_ptr<CMenuPanel>> m_Closed;
    bool m_Done = false;
    std::vector<int> m_Answer{-1};
};

}  // namespace

CDesktopMenu::CDesktopMenu(const char* title)
    : m_Title(title != nullptr ? title : ""), m_Alive(std::make_shared<bool>(true))
{
}

CDesktopMenu::~CDesktopMenu()
{
    *m_Alive = false;
}

int CDesktopMenu::AddItem(const char* title, bool enabled)
{
    CDesktopMenuItem item;
    item.m_Title = title != nullptr ? title : "";
    item.m_Enabled = enabled;
    m_Items.push_back(std::move(item));
    return GetItemCount() - 1;
}

int CDesktopMenu::AddSeparator()
{
    CDesktopMenuItem item;
    item.m_Separator = true;
    item.m_Enabled = false;
    m_Items.push_back(std::move(item));
    return GetItemCount() - 1;
}

int CDesktopMenu::AddSubMenuItem(const char* title, CDesktopMenu* subMenu)
{
    const int index = AddItem(title != nullptr ? title : (subMenu != nullptr ? subMenu->GetTitle().c_str() : ""));
    if (subMenu != nullptr) {
        CDesktopMenuItem& item = m_Items.back();
        item.m_HasSubMenu = true;
        item.m_SubMenu = subMenu;
        item.m_SubMenuAlive = subMenu->m_Alive;
    }
    return index;
}

CDesktopMenu* CDesktopMenu::GetSubMenu(int index) const
{
    const CDesktopMenuItem* item = GetItem(index);
    if (item == nullptr || item->m_SubMenu == nullptr || !item->m_SubMenuAlive || !*item->m_SubMenuAlive)
        return nullptr;
    return item->m_SubMenu;
}

const CDesktopMenuItem* CDesktopMenu::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? &m_Items[static_cast<std::size_t>(index)] : nullptr;
}

CDesktopMenuItem* CDesktopMenu::FindItem(int index)
{
    if (index < 0 || index >= GetItemCount() || m_Items[static_cast<std::size_t>(index)].m_Separator)
        return nullptr;
    return &m_Items[static_cast<std::size_t>(index)];
}

void CDesktopMenu::SetItemEnabled(int index, bool enabled)
{
    if (CDesktopMenuItem* item = FindItem(index))
        item->m_Enabled = enabled;
}

void CDesktopMenu::SetItemChecked(int index, bool checked)
{
    if (CDesktopMenuItem* item = FindItem(index))
        item->m_Checked = checked;
}

bool CDesktopMenu::CanChoose(int index) const
{
    const CDesktopMenuItem* item = GetItem(index);
    return item != nullptr && !item->m_Separator && item->m_Enabled;
}

int CDesktopMenu::Show(const Core::C2DPoint& screenPoint, CDesktop* desktop)
{
    return ShowAt(screenPoint, 0, -1, desktop);
}

int CDesktopMenu::ShowForButton(const Core::C2DRectangle& button, int selected, CDesktop* desktop)
{
    // The selected item's row level with the button, its text where the button shows it; with none
    // selected the menu hangs below the button. The menu's window keeps it on the screen.
    const CDesktopMenuItem* item = GetItem(selected);
    const bool over = item != nullptr && !item->m_Separator;
    const int top =
        over ? button.y + (button.height - kMenuItemHeight) / 2 - ItemTop(m_Items, selected) : button.y + button.height;
    return ShowAt({button.x, top}, button.width, over ? selected : -1, desktop);
}

int CDesktopMenu::ShowAt(const Core::C2DPoint& screenPoint, int minWidth, int highlighted, CDesktop* desktop)
{
    CDesktop& shownOn = desktop != nullptr ? *desktop : CDesktop::GetCurrent();
    const std::shared_ptr<CRunLoop> loop = shownOn.GetRunLoop();
    const std::shared_ptr<bool> alive = m_Alive;
    CMenuScript& script = CMenuScript::ForThisThread();
    const std::size_t record = script.m_Shown.size();
    CShownMenu shown{m_Title, screenPoint, m_Items, {}, -1, {}};
    for (int i = 0; i < GetItemCount(); ++i) {
        if (const CDesktopMenu* subMenu = GetSubMenu(i))
            shown.m_SubMenuItems.emplace_back(i, subMenu->m_Items);
    }
    script.m_Shown.push_back(std::move(shown));

    ++m_ShowDepth;
    std::vector<int> answer{CMenuScript::kNotYet};
    if (!script.HasAnswers()) {
        answer = Track(shownOn, screenPoint, minWidth, highlighted);
        if (!*alive)
            return -1;
    }
    while (answer.size() == 1 && answer[0] == CMenuScript::kNotYet) {
        const int ran = loop->RunOnce(ERunLoopMode::Tracking, 0);
        if (!*alive)
            return -1;
        answer = script.TakeAnswer(*this);
        if (answer.size() == 1 && answer[0] == CMenuScript::kNotYet && ran == 0)
            answer = {-1};
    }
    --m_ShowDepth;

    const int first = !answer.empty() && CanChoose(answer[0]) ? answer[0] : -1;
    int chosen = -1;
    std::vector<int> chosenPath;
    if (first >= 0) {
        if (CDesktopMenu* subMenu = GetSubMenu(first)) {
            chosenPath.push_back(first);
            if (!ChooseInSubMenu(*subMenu, answer, 1, chosenPath))
                chosenPath.clear();
        } else if (answer.size() == 1 && !m_Items[static_cast<std::size_t>(first)].m_HasSubMenu) {
            chosen = first;
            chosenPath.push_back(first);
        }
    }
    if (record < script.m_Shown.size()) {
        script.m_Shown[record].m_Chosen = chosen;
        script.m_Shown[record].m_ChosenPath = chosenPath;
    }
    if (chosen >= 0 && m_Target != nullptr)
        m_Target->OnMenuItemChosen(*this, chosen);
    return chosen;
}

std::vector<int> CDesktopMenu::Track(CDesktop& desktop, const Core::C2DPoint& screenPoint, int minWidth,
                                     int highlighted)
{
    const std::shared_ptr<CRunLoop> loop = desktop.GetRunLoop();
    const std::shared_ptr<bool> alive = m_Alive;
    const CMenuScript& script = CMenuScript::ForThisThread();
    // Headless, the user's input is what the passes deliver: a pass that delivers nothing ends it.
    const bool onDisplay = desktop.GetPresenter() != nullptr;
    const Core::C2DSize size = MeasureMenu(m_Items, minWidth);
    const Core::C2DPoint place = PlaceMenu(screenPoint, size, desktop.GetScreenSize());
    const auto subMenuItems = [this, alive](int index, std::vector<CDesktopMenuItem>& items) {
        const CDesktopMenu* subMenu = *alive ? GetSubMenu(index) : nullptr;
        if (subMenu != nullptr)
            items = subMenu->m_Items;
        return subMenu != nullptr;
    };
    CMenuTracking tracking(m_Items, subMenuItems, desktop, {place.x, place.y, size.width, size.height}, highlighted);
    m_DisplayWindow = tracking.GetMenuWindow();
    // Drawn and shown before the first wait.
    desktop.Display();
    while (!tracking.IsDone()) {
        const int ran = loop->RunOnce(ERunLoopMode::Tracking, onDisplay ? kMenuWaitMs : 0);
        if (!*alive)
            return {-1};
        tracking.RemoveClosed();
        // An answer the script was given meanwhile answers instead.
        if (script.HasAnswers()) {
            m_DisplayWindow = nullptr;
            return {CMenuScript::kNotYet};
        }
        tracking.TakeRequests();
        if ((onDisplay && desktop.GetPresenter() == nullptr) || (!onDisplay && ran == 0))
            tracking.Dismiss();
    }
    m_DisplayWindow = nullptr;
    return tracking.GetAnswer();
}

bool CDesktopMenu::ChooseInSubMenu(CDesktopMenu& subMenu, const std::vector<int>& path, std::size_t depth,
                                   std::vector<int>& chosenPath)
{
    if (depth >= path.size() || !subMenu.CanChoose(path[depth]))
        return false;
    const int index = path[depth];
    chosenPath.push_back(index);
    if (CDesktopMenu* deeper = subMenu.GetSubMenu(index))
        return ChooseInSubMenu(*deeper, path, depth + 1, chosenPath);
    if (depth + 1 != path.size() || subMenu.m_Items[static_cast<std::size_t>(index)].m_HasSubMenu)
        return false;
    if (subMenu.m_Target != nullptr)
        subMenu.m_Target->OnMenuItemChosen(subMenu, index);
    return true;
}

CMenuScript& CMenuScript::ForThisThread()
{
    thread_local CMenuScript script;
    return script;
}

void CMenuScript::Clear()
{
    m_Queued.clear();
    m_Chooser = nullptr;
    m_Shown.clear();
}

std::vector<int> CMenuScript::TakeAnswer(const CDesktopMenu& menu)
{
    if (!m_Queued.empty()) {
        std::vector<int> answer = m_Queued.front();
        m_Queued.erase(m_Queued.begin());
        if (answer.empty() || answer[0] < 0)
            return {-1};
        return answer;
    }
    if (!m_Chooser)
        return {CMenuScript::kNotYet};
    // A copy: the chooser may set another one.
    const CChooser chooser = m_Chooser;
    const int answer = chooser(menu);
    return {answer == kNotYet ? kNotYet : (answer < 0 ? -1 : answer)};
}

}  // namespace Zephal::Desktop
