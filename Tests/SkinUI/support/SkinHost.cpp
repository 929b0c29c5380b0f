/*
 * Supports skin UI tests. CProbeWidget appends each open and placement call to a journal that
 * several probes share, and it can refuse to be created. CSkinHost builds a run loop on a manual
 * clock, a desktop and one shown window with a parent widget to hold skins, then takes them down
 * in reverse order. It also sets the SKIN root handlers, pumps the loop, and drains the alert
 * journal of the current thread. Two free helpers filter a log by type and repeat text.
 */
#include "SkinUI/support/SkinHost.h"

#include "Core/AttributeReaders.h"
#include "GUI/LayoutGroup.h"

#include <gtest/gtest.h>

namespace Zephal::SkinEngine::Testing {

bool CProbeWidget::CreateInParent(GUI::IWidget* parent)
{
    // The entry is logged before the refuse check, so a refused open still shows in the journal.
    m_Journal.push_back("open " + m_Name);
    // When refuse is set, the && stops before CreateIn, so no native widget is created.
    return !refuse && CreateIn(parent);
}

bool CProbeWidget::CreateInLightWidget(GUI::ILightWidget*)
{
    m_Journal.push_back("open " + m_Name + " in light");
    // Creation inside a light widget is logged, then always reported as failed.
    return false;
}

void CProbeWidget::MoveAbove(GUI::IWidget* sibling)
{
    const auto* probe = dynamic_cast<CProbeWidget*>(sibling);
    // A sibling that is not a probe is journaled as "?".
    m_Journal.push_back("place " + m_Name + " above " + (probe != nullptr ? probe->GetName() : "?"));
    GUI::CCustomWidget::MoveAbove(sibling);
}

CSkinHost::CSkinHost() : loop(std::make_shared<Desktop::CRunLoop>())
{
    // The clock is set before the desktop and window are built on this loop.
    loop->SetClock(&clock);
    desktop = std::make_unique<Desktop::CDesktop>(loop);
    window = Desktop::CDesktopWindow::Create({0, 0, 300, 200}, desktop.get());
    window->Show(true);
    parent = std::make_unique<GUI::CIsolationWidget>();
    parent->SetSize({300, 200});
    EXPECT_TRUE(parent->CreateInNativeView(window->GetContentView()->GetHandle()));
    // Alerts raised during setup are dropped so TakeAlerts only sees the test's own.
    Desktop::CAlertJournal::ForThisThread().Clear();
}

CSkinHost::~CSkinHost()
{
    // The parent widget goes before the window that holds it, and the window before its desktop.
    parent.reset();
    window->Release();
    desktop.reset();
    Desktop::CAlertJournal::ForThisThread().Clear();
}

std::string CSkinHost::Write(const std::string& name, const std::string& content) const
{
    return m_Folder.Write(name, content);
}

void CSkinHost::InstallTestRoot(CGUISkinWindow& window)
{
    window.GetFactory().SetRootElementHandlers(
        [](CSkinUIFactory& factory, const Containers::IConstNamedAttributes& attributes) {
            CSkinUIElementsHandler& handler = factory.GetHandler();
            auto* group = new Layout::CGroupLayoutCell(-1, -1, 0, 0, 0, Layout::kVertical);
            handler.GetSkinUI()->AddLayoutGroup(group);
            handler.GetHandlerState().group = group;
            handler.GetHandlerState().root = {&factory.GetWindow(), nullptr};
            // "normal" sets priority 1 and "high" sets 2. Any other value, or no attribute, leaves
            // the window's priority unchanged.
            if (Containers::IsAttributeEqual(attributes, "refresh_priority", "normal"))
                factory.GetWindow().SetRefreshPriority(1);
            else if (Containers::IsAttributeEqual(attributes, "refresh_priority", "high"))
                factory.GetWindow().SetRefreshPriority(2);
            // This push pairs with the pop in the close handler below.
            handler.PushTextStyle(attributes);
            return true;
        },
        [](CSkinUIFactory& factory) {
            const bool built = CSkinUIFactory::BuildWidgets(factory.GetHandler());
            // The pop runs even when the build fails, so the style stack stays balanced.
            factory.GetHandler().PopTextStyle();
            return built;
        });
}

bool CSkinHost::Open(CGUISkinWindow& skinWindow, const std::string& path)
{
    return skinWindow.Create(parent.get(), path.c_str(), true);
}

void CSkinHost::Pump()
{
    // Capped at 100 passes, so a loop that keeps queuing calls cannot hang the test. One more pass
    // always runs afterwards, even when nothing was pending.
    for (int i = 0; i < 100 && loop->GetPendingCallCount() != 0; ++i)
        loop->RunOnce();
    loop->RunOnce();
}

std::vector<std::string> CSkinHost::TakeAlerts()
{
    std::vector<std::string> texts;
    for (const Desktop::CAlert& alert : Desktop::CAlertJournal::ForThisThread().GetAlerts())
        texts.push_back(alert.m_Title + "|" + alert.m_Message);
    // Clearing makes the next call return only newer alerts.
    Desktop::CAlertJournal::ForThisThread().Clear();
    return texts;
}

std::vector<std::string> Messages(const CoreUtilities::CMemMessageLog& log, int type)
{
    std::vector<std::string> messages;
    for (int i = 0; i < log.GetAllMessagesCount(); ++i)
        if (log.GetEntry(i).type == type)
            messages.push_back(log.GetEntry(i).text.GetString());
    return messages;
}

std::string Repeat(const std::string& text, int count)
{
    std::string result;
    result.reserve(text.size() * size_t(count));
    // For example, Repeat("<A/>", 3) gives "<A/><A/><A/>", and a count of 0 gives an empty string.
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

}  // namespace Zephal::SkinEngine::Testing
