#include "Desktop/DesktopMenu.h"

#include "Desktop/Desktop.h"
#include "Desktop/RunLoop.h"

namespace Zephal::Desktop {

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
    CDesktop& shownOn = desktop != nullptr ? *desktop : CDesktop::GetCurrent();
    const std::shared_ptr<CRunLoop> loop = shownOn.GetRunLoop();
    const std::shared_ptr<bool> alive = m_Alive;
    CMenuScript& script = CMenuScript::ForThisThread();
    const std::size_t record = script.m_Shown.size();
    script.m_Shown.push_back(CShownMenu{m_Title, screenPoint, m_Items, -1});

    ++m_ShowDepth;
    int answer = CMenuScript::kNotYet;
    while (answer == CMenuScript::kNotYet) {
        const int ran = loop->RunOnce(ERunLoopMode::Tracking, 0);
        if (!*alive)
            return -1;
        answer = script.TakeAnswer(*this);
        if (answer == CMenuScript::kNotYet && ran == 0)
            answer = -1;
    }
    --m_ShowDepth;

    const int chosen = CanChoose(answer) ? answer : -1;
    if (record < script.m_Shown.size())
        script.m_Shown[record].m_Chosen = chosen;
    if (chosen >= 0 && m_Target != nullptr)
        m_Target->OnMenuItemChosen(*this, chosen);
    return chosen;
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

int CMenuScript::TakeAnswer(const CDesktopMenu& menu)
{
    if (!m_Queued.empty()) {
        const int answer = m_Queued.front();
        m_Queued.erase(m_Queued.begin());
        return answer < 0 ? -1 : answer;
    }
    if (!m_Chooser)
        return CMenuScript::kNotYet;
    // A copy: the chooser may set another one.
    const CChooser chooser = m_Chooser;
    const int answer = chooser(menu);
    return answer == kNotYet ? kNotYet : (answer < 0 ? -1 : answer);
}

}  // namespace Zephal::Desktop
