// When the key window closes, the keys go back to the window that had them before it (else to the
// window it served): a table of dialogs, alerts and panels closed in the ways the product closes
// them, with a window manager's or the user's own choices in between, and modal runs still going.
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopRef.h"
#include "Desktop/Views/DesktopWindow.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;

// Four shown windows of a desktop: the plug-in's window A, another window B, a dialog D and a panel
// P; a case links and orders them, closes one and names the key window it expects after.
class CKeysScene
{
public:
    CKeysScene()
    {
        for (const char* name : {"A", "B", "D", "P"}) {
            m_Windows[name] = TDesktopRef<CDesktopWindow>::Adopt(
                CDesktopWindow::CreateWithStyle({0, 0, 100, 80}, EWindowStyle::Titled, &m_Desktop));
            m_Windows[name]->Show(true);
        }
    }
    ~CKeysScene()
    {
        m_Sessions.clear();
        for (auto& [name, window] : m_Windows)
            window->Close();
    }

    CDesktopWindow& W(const std::string& name) { return *m_Windows.at(name); }
    std::string KeyName() const
    {
        for (const auto& [name, window] : m_Windows)
            if (window.Get() == m_Desktop.GetKeyWindow())
                return name;
        return "none";
    }
    void RunModally(const std::string& name) { m_Sessions.push_back(std::make_unique<CModalSession>(W(name))); }
    void EndModalRuns() { m_Sessions.clear(); }

    std::shared_ptr<CRunLoop> m_Loop = std::make_shared<CRunLoop>();
    CDesktop m_Desktop{m_Loop};

private:
    std::map<std::string, TDesktopRef<CDesktopWindow>> m_Windows;
    std::vector<std::unique_ptr<CModalSession>> m_Sessions;
};

struct CKeysBackCase
{
    const char* name;
    std::function<void(CKeysScene&)> play;
    const char* expectedKey;
};

TEST(DesktopKeysBackTest, TheWindowThatHadTheKeysGetsThemBack)
{
    using T = CKeysScene;
    const CKeysBackCase cases[] = {
        {"an alert serving A closes after its modal run",
         [](T& t) {
             t.W("A").MakeKey();
             t.W("D").SetTransientFor(&t.W("A"));
             t.RunModally("D");
             t.W("D").MakeKey();
             t.EndModalRuns();
             t.W("D").Close();
         },
         "A"},
        {"a modal dialog closes while its run still goes (Escape in the settings dialog)",
         [](T& t) {
             t.W("A").MakeKey();
             t.W("D").SetParentWindow(&t.W("A"));
             t.RunModally("D");
             t.W("D").MakeKey();
             // The platform's close lets go of the parent first.
             t.W("D").SetParentWindow(nullptr);
             t.W("D").Close();
         },
         "A"},
        {"the window that had the keys wins over the one the dialog serves",
         [](T& t) {
             t.W("A").MakeKey();
             t.W("B").MakeKey();
             t.W("D").SetTransientFor(&t.W("A"));
             t.W("D").MakeKey();
             t.W("D").Close();
         },
         "B"},
        {"no window had the keys: the window the dialog served takes them",
         [](T& t) {
             t.W("D").SetTransientFor(&t.W("A"));
             t.W("D").MakeKey();
             t.W("D").Close();
         },
         "A"},
        {"the window that had them is hidden: the one before it",
         [](T& t) {
             t.W("A").MakeKey();
             t.W("B").MakeKey();
             t.W("D").MakeKey();
             t.W("B").Show(false);
             t.W("D").Close();
         },
         "A"},
        {"the window that had them closed meanwhile: the one before it",
         [](T& t) {
             t.W("A").MakeKey();
             t.W("B").MakeKey();
             t.W("D").MakeKey();
             t.W("B").Close();
             t.W("D").Close();
         },
         "A"},
        {"a panel over a modal dialog closes: the dialog, not the window its run keeps from input",
         [](T& t) {
             t.W("A").MakeKey();
             t.W("D").SetParentWindow(&t.W("A"));
             t.RunModally("D");
             t.W("D").MakeKey();
             t.W("P").SetTransientFor(&t.W("D"));
             t.RunModally("P");
             t.W("P").MakeKey();
             // Code made A key while the runs went, then the panel again.
             t.W("A").MakeKey();
             t.W("P").MakeKey();
             t.W("P").Close();
         },
         "D"},
        {"the user left for another program before the dialog closed: nothing takes the keys",
         [](T& t) {
             t.W("A").MakeKey();
             t.W("D").MakeKey();
             t.m_Desktop.SetKeyWindow(nullptr);
             t.W("D").Close();
         },
         "none"},
        {"a window that is not key closes: the key window stays",
         [](T& t) {
             t.W("A").MakeKey();
             t.W("B").MakeKey();
             t.W("A").Close();
         },
         "B"},
        {"only pop-ups and the closed window had the keys: none",
         [](T& t) {
             t.W("B").SetPopUpKind(EPopUpKind::Menu);
             t.W("B").MakeKey();
             t.W("D").MakeKey();
             t.W("D").Close();
         },
         "none"},
    };
    for (const CKeysBackCase& test : cases) {
        SCOPED_TRACE(test.name);
        CKeysScene scene;
        test.play(scene);
        EXPECT_EQ(scene.KeyName(), test.expectedKey);
    }
}

// The owners hear the keys come back, after the closing window's own loss of them.
TEST(DesktopKeysBackTest, TheOwnersHearTheKeysComeBackAfterTheCloseGaveThemUp)
{
    CKeysScene scene;
    struct CKeyOwner : IWindowOwner
    {
        CKeyOwner(std::string name, std::string& log) : m_Name(std::move(name)), m_Log(log) {}
        void OnWindowKeyChanged(CDesktopWindow& window) override
        {
            m_Log += m_Name + (window.IsKey() ? " key; " : " not key; ");
        }
        void OnWindowClosed(CDesktopWindow&) override { m_Log += m_Name + " closed; "; }
        std::string m_Name;
        std::string& m_Log;
    };
    std::string log;
    CKeyOwner a("A", log), d("D", log);
    scene.W("A").SetOwner(&a);
    scene.W("D").SetOwner(&d);
    scene.W("A").MakeKey();
    scene.W("D").MakeKey();
    log.clear();
    scene.W("D").Close();
    EXPECT_EQ(log, "D not key; A key; D closed; ");
    scene.W("A").SetOwner(nullptr);
    scene.W("D").SetOwner(nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
