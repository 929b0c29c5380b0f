#include "Desktop/Controls/FilePanel.h"
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Support/ScopedVariable.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;

class CNote : public Zephal::Core::ICommand
{
public:
    CNote(std::vector<std::string>& log, std::string text) : m_Log(log), m_Text(std::move(text)) {}
    void Execute() override { m_Log.push_back(m_Text); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Text;
};

class FilePanelTest : public ::testing::Test
{
protected:
    FilePanelTest()
    {
        m_Loop->SetClock(&m_Clock);
        Script().Clear();
    }
    ~FilePanelTest() override { Script().Clear(); }
    static CFilePanelScript& Script() { return CFilePanelScript::ForThisThread(); }

    CManualClock m_Clock;
    std::shared_ptr<CRunLoop> m_Loop = std::make_shared<CRunLoop>();
    CDesktop m_Desktop{m_Loop};
};

// Queued answers go first, then the chooser, which sees the panel as shown; without either the
// panel is cancelled.
TEST_F(FilePanelTest, QueuedAnswersThenTheChooserThenCancel)
{
    std::vector<std::string> seen;
    Script().QueueChoice("/a/queued.xml");
    Script().SetChooser([&](const CShownFilePanel& panel) -> std::optional<std::string> {
        seen.push_back(panel.m_Title + " in " + panel.m_Folder + " at " + panel.m_File);
        return panel.m_Folder + "chosen.xml";
    });
    CDesktopFilePanel first(EFilePanelKind::Open);
    first.SetTitle("Choose");
    EXPECT_TRUE(first.RunModal("/a/", "x.xml"));
    EXPECT_EQ(first.GetFileName(), "/a/queued.xml");
    EXPECT_TRUE(first.RunModal("/b/", "y.xml"));
    EXPECT_EQ(first.GetFileName(), "/b/chosen.xml");
    EXPECT_EQ(seen, std::vector<std::string>{"Choose in /b/ at y.xml"});

    Script().SetChooser(nullptr);
    CDesktopFilePanel save(EFilePanelKind::Save);
    EXPECT_FALSE(save.RunModal("/c/", ""));
    EXPECT_EQ(save.GetFileName(), "");
    ASSERT_EQ(Script().GetShownPanels().size(), 3u);
    EXPECT_EQ(Script().GetShownPanels()[1].m_Chosen, std::optional<std::string>("/b/chosen.xml"));
    EXPECT_FALSE(Script().GetShownPanels()[2].m_Chosen.has_value());
    EXPECT_EQ(Script().GetShownPanels()[2].m_Kind, EFilePanelKind::Save);
}

// The panel is modal: posted calls run during it, default-mode timers do not.
TEST_F(FilePanelTest, AModalPassRunsPostedCallsButNoTimer)
{
    std::vector<std::string> log;
    CNote tick(log, "tick");
    m_Loop->AddTimer(m_Clock.NowNs(), 1000000, &tick, kDefaultModeMask);
    m_Loop->PerformCall(new CNote(log, "posted"));
    Script().QueueCancel();
    CDesktopFilePanel panel(EFilePanelKind::Open);
    EXPECT_FALSE(panel.RunModal("", ""));
    EXPECT_EQ(log, std::vector<std::string>{"posted"});
}

// Where a panel opens when its caller names no folder.
class FilePanelFolderTest : public FilePanelTest
{
protected:
    FilePanelFolderTest() { ForgetLastPanelFolder(); }
    ~FilePanelFolderTest() override { ForgetLastPanelFolder(); }

    // The folder a panel opened in, from the folder given.
    std::string Opened(const std::string& folder = "")
    {
        Script().QueueCancel();
        CDesktopFilePanel panel(EFilePanelKind::Open);
        panel.RunModal(folder, "");
        return Script().GetShownPanels().back().m_Folder;
    }
    void Choose(const std::string& path)
    {
        Script().QueueChoice(path);
        CDesktopFilePanel panel(EFilePanelKind::Save);
        EXPECT_TRUE(panel.RunModal("/given/", "")) << path;
    }

    Zephal::TestSupport::CScratchFolder m_Home;
};

// The folder of the last path chosen in a panel, while it is one; else the home folder. Neither a
// cancelled panel nor a choice outside an existing folder changes it, and a folder the caller gives
// always comes first.
TEST_F(FilePanelFolderTest, WithoutAFolderThePanelOpensInTheLastFolderUsedElseAtHome)
{
    const Zephal::TestSupport::CScopedVariable home("HOME", m_Home.GetPath().c_str());
    const std::string homeFolder = m_Home.GetPath() + "/";
    EXPECT_EQ(Opened(), homeFolder);
    EXPECT_EQ(GetDefaultPanelFolder(), homeFolder);

    const std::string preset = m_Home.Write("Presets/a.preset", "x");
    Choose(preset);
    EXPECT_EQ(Opened(), m_Home.GetPath() + "/Presets/");
    EXPECT_EQ(Opened("/given/"), "/given/");
    for (const char* elsewhere : {"/no/such/folder/new.preset", "relative.preset"})
        Choose(elsewhere);
    EXPECT_EQ(Opened(), m_Home.GetPath() + "/Presets/");

    std::filesystem::remove_all(m_Home.Path("Presets"));
    EXPECT_EQ(Opened(), homeFolder);
}

// The home folder is HOME when it is absolute, else the password entry's; "/" only when that is
// the home.
TEST_F(FilePanelFolderTest, TheHomeIsHomeWhenAbsoluteElseThePasswordEntrys)
{
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string userHome = std::string(entry->pw_dir) + (std::string(entry->pw_dir).ends_with('/') ? "" : "/");
    const struct
    {
        const char* home;
        std::string opened;
    } cases[] = {
        {m_Home.GetPath().c_str(), m_Home.GetPath() + "/"},
        {nullptr, userHome},
        {"relative/home", userHome},
        {"", userHome},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        const Zephal::TestSupport::CScopedVariable home("HOME", c.home);
        EXPECT_EQ(Opened(), c.opened) << (c.home != nullptr ? c.home : "(unset)");
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
