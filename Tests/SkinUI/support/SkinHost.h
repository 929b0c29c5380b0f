#pragma once

#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "GUI/CustomWidget.h"
#include "SkinUI/SkinWindow.h"
#include "Support/TestFiles.h"

#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {

// A native test widget that records its opening (in a shared journal) and its placements; it can be
// told to refuse its creation.
class CProbeWidget : public GUI::CCustomWidget
{
public:
    CProbeWidget(std::string name, std::vector<std::string>& journal) : m_Name(std::move(name)), m_Journal(journal) {}
    bool CreateInParent(GUI::IWidget* parent) override;
    bool CreateInLightWidget(GUI::ILightWidget* parent) override;
    void MoveAbove(GUI::IWidget* sibling) override;
    const std::string& GetName() const { return m_Name; }

    bool refuse = false;

private:
    std::string m_Name;
    std::vector<std::string>& m_Journal;
};

// A desktop on the test thread's run loop with a manual clock, one shown 300 x 200 window and a
// parent widget in its content view, plus a scratch folder for skin files.
class CSkinHost
{
public:
    CSkinHost();
    ~CSkinHost();

    // Writes a skin file into the scratch folder; the path.
    std::string Write(const std::string& name, const std::string& content) const;
    // Gives the window the root handlers the tests use for SKIN: a root group and the window as root
    // widget, the text style, "refresh_priority" "normal" and "high", and the build step at the close.
    static void InstallTestRoot(CGUISkinWindow& window);
    // Create in the parent widget (after InstallTestRoot).
    bool Open(CGUISkinWindow& window, const std::string& path);
    // Runs the loop until nothing waits.
    void Pump();
    // The texts of the alerts shown since the last call.
    std::vector<std::string> TakeAlerts();

    Desktop::CManualClock clock;
    std::shared_ptr<Desktop::CRunLoop> loop;
    std::unique_ptr<Desktop::CDesktop> desktop;
    Desktop::CDesktopWindow* window = nullptr;
    std::unique_ptr<GUI::CIsolationWidget> parent;

private:
    TestSupport::CScratchFolder m_Folder;
};

// The messages of one type in a log, in order.
std::vector<std::string> Messages(const CoreUtilities::CMemMessageLog& log, int type);

// The text count times over (a hostile skin's many elements).
std::string Repeat(const std::string& text, int count);

}  // namespace Zephal::SkinEngine::Testing
