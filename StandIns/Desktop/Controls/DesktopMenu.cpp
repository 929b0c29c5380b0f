#include "Desktop/Controls/DesktopMenu.h"

#include "Desktop/Loop/FunctionCall.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Desktop/Views/WindowTitle.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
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

// A menu shown as a pop-up window: its items one under the other, the one under the pointer
// highlighted; a press and release on an item that can be chosen chooses it. An item that the
// pointer rests on for kSubMenuHoverDelayMs (a timer of the tracking mode) asks for its sub-menu,
// or, when it opens none, for the sub-menu shown to close.
class CMenuPanel : public IViewOwner
{
public:
    CMenuPanel(std::vector<CDesktopMenuItem> items, CDesktop& desktop, const Core::C2DPoint& screenPoint,
               int minWidth = 0)
        : m_Items(std::move(items)), m_Loop(desktop.GetRunLoop()), m_HoverFire([this] { OnHoverRested(); })
    {
        Core::C2DSize size = MeasureSize();
        size.width = std::max(size.width, std::min(minWidth, 1 << 12));
        const Core::C2DSize screen = desktop.GetScreenSize();
        // On the screen where it fits: a menu near the right or bottom edge opens the other way.
        const int x = screenPoint.x + size.width > screen.width ? std::max(0, screen.width - size.width)
                                                                : std::max(0, screenPoint.x);
        const int y = screenPoint.y + size.height > screen.height ? std::max(0, screen.height - size.height)
                                                                  : std::max(0, screenPoint.y);
        m_Window = CDesktopWindow::Create({x, y, size.width, size.height}, &desktop);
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
    // The item whose sub-menu the user asked to open, by a click or by resting on it (-1: none),
    // once; an item that opens none asks for the sub-menu shown to close.
    int TakeSubMenuRequest() { return std::exchange(m_SubMenuRequest, -1); }
    // Where a sub-menu of the item opens: beside the menu, level with the item (screen coordinates).
    Core::C2DPoint SubMenuPoint(int index) const
    {
        const int top = ItemTop(m_Items, index);
        const Core::C2DRectangle frame = m_Window->GetFrame();
        return {frame.x + frame.width - 2, frame.y + top - 1};
    }

    void OnViewInput(CDesktopView&, const CViewEvent& event) override
    {
        if (event.m_Type == EViewEventType::MouseDown) {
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
        SetFont(cairo);
        int top = 1;
        for (std::size_t i = 0; i < m_Items.size(); ++i) {
            DrawItem(cairo, m_Items[i], static_cast<int>(i) == m_Highlighted, top, size.width);
            top += HeightOf(m_Items[i]);
        }
        cairo_destroy(cairo);
    }

    bool IsViewOpaque(CDesktopView&) override { return true; }

private:
    static void SetFont(cairo_t* cairo)
    {
        cairo_select_font_face(cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cairo, kMenuFontSize);
    }

    Core::C2DSize MeasureSize() const
    {
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cairo = cairo_create(scratch);
        SetFont(cairo);
        double widest = 0.0;
        int height = 2;
        for (const CDesktopMenuItem& item : m_Items) {
            cairo_text_extents_t extents;
            cairo_text_extents(cairo, MakeValidTitle(item.m_Title).c_str(), &extents);
            widest = std::max(widest, extents.x_advance);
            height += HeightOf(item);
        }
        cairo_destroy(cairo);
        cairo_surface_destroy(scratch);
        // Titles wider than a screen are cut when drawn.
        const int width = std::clamp(static_cast<int>(widest) + 2 * kMenuTextInset, kMenuMinWidth, 1 << 12);
        return {width, std::min(height, 1 << 15)};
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
    }

    std::vector<CDesktopMenuItem> m_Items;
    std::shared_ptr<CRunLoop> m_Loop;
    CFunctionCall m_HoverFire;
    CRunLoop::TimerId m_HoverTimer = 0;
    CDesktopWindow* m_Window = nullptr;
    int m_Highlighted = -1;
    int m_Chosen = -1;
    int m_SubMenuRequest = -1;
    bool m_Pressed = false;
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
    return ShowAt(screenPoint, 0, desktop);
}

int CDesktopMenu::ShowForButton(const Core::C2DRectangle& button, int selected, CDesktop* desktop)
{
    // The selected item's row level with the button, its text where the button shows it; with none
    // selected the menu hangs below the button. The menu's window keeps it on the screen.
    const CDesktopMenuItem* item = GetItem(selected);
    const bool over = item != nullptr && !item->m_Separator;
    const int top =
        over ? button.y + (button.height - kMenuItemHeight) / 2 - ItemTop(m_Items, selected) : button.y + button.height;
    return ShowAt({button.x, top}, button.width, desktop);
}

int CDesktopMenu::ShowAt(const Core::C2DPoint& screenPoint, int minWidth, CDesktop* desktop)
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
    if (shownOn.GetPresenter() != nullptr && !script.HasAnswers()) {
        answer = TrackOnDisplay(shownOn, screenPoint, minWidth);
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

std::vector<int> CDesktopMenu::TrackOnDisplay(CDesktop& desktop, const Core::C2DPoint& screenPoint, int minWidth)
{
    const std::shared_ptr<CRunLoop> loop = desktop.GetRunLoop();
    const std::shared_ptr<bool> alive = m_Alive;
    CMenuPanel panel(m_Items, desktop, screenPoint, minWidth);
    m_DisplayWindow = panel.GetWindow();
    // The sub-menu shown beside it (one level), and the item that opened it.
    std::unique_ptr<CMenuPanel> subPanel;
    int subIndex = -1;
    // Drawn and shown before the first wait.
    desktop.Display();
    while (*alive && panel.GetChosen() < 0 && !panel.GetWindow()->IsClosed() && desktop.GetPresenter() != nullptr) {
        loop->RunOnce(ERunLoopMode::Tracking, kMenuWaitMs);
        if (!*alive)
            return {-1};
        if (subPanel != nullptr && subPanel->GetChosen() >= 0)
            break;
        if (subPanel != nullptr && subPanel->GetWindow()->IsClosed()) {
            subPanel.reset();
            subIndex = -1;
        }
        // Another item of the menu asks: the sub-menu shown closes, and the item's own opens.
        const int request = panel.TakeSubMenuRequest();
        if (request >= 0 && request != subIndex) {
            subPanel.reset();
            subIndex = -1;
            const CDesktopMenu* subMenu = GetSubMenu(request);
            if (subMenu != nullptr && m_Items[static_cast<std::size_t>(request)].m_Enabled) {
                subIndex = request;
                subPanel = std::make_unique<CMenuPanel>(subMenu->m_Items, desktop, panel.SubMenuPoint(request));
            }
            desktop.Display();
        }
    }
    if (!*alive)
        return {-1};
    m_DisplayWindow = nullptr;
    if (subPanel != nullptr && subPanel->GetChosen() >= 0)
        return {subIndex, subPanel->GetChosen()};
    return {panel.GetChosen()};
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
