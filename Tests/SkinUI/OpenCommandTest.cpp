// Deferred opening of native views: the parent each request chooses, document order and placement,
// and the commands the open list removes or drops unrun.
#include "Core/AttributeReaders.h"
#include "Desktop/Views/DesktopView.h"
#include "GUI/GraphicsLightWidget.h"
#include "SkinUI/support/SkinHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Attributes = Containers::IConstNamedAttributes;

// A command that tells whether it ran and whether it was deleted.
class CTracedCommand : public Core::ICommand
{
public:
    // The command keeps only a reference to the journal, so the journal must outlive it; the name
    // is put in every entry so a test can tell which command ran or was deleted.
    CTracedCommand(std::vector<std::string>& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    // Deletion is logged from the destructor, so a test can see when the open list frees a
    // command, whether or not it ran first.
    ~CTracedCommand() override { m_Journal.push_back("delete " + m_Name); }
    void Execute() override { m_Journal.push_back("run " + m_Name); }

private:
    std::vector<std::string>& m_Journal;
    std::string m_Name;
};

// The journal is declared before the window so it outlives it: destroying the window deletes any
// commands still waiting, and their destructors write to the journal.
class COpenFixture : public testing::Test
{
protected:
    // Every request in these tests goes to this one handler, reached through the window's factory.
    CSkinUIElementsHandler& Handler() { return window.GetFactory().GetHandler(); }

    CSkinHost host;
    std::vector<std::string> journal;
    CGUISkinWindow window;
};

TEST_F(COpenFixture, TheParentIsTheLightContainerElseTheNativeWidgetElseNothingOpens)
{
    CProbeWidget nativeParent("parent", journal);
    GUI::LightWidgets::CGraphicsLightWidget lightParent(nullptr, 0);
    CProbeWidget a("A", journal), b("B", journal), c("C", journal);

    // Nothing has been pushed, so neither request is queued: the count below is zero.
    Handler().RequestOpenWidget(&a);  // the root state's pair is empty
    Handler().RequestOpenWindow(&a);
    EXPECT_EQ(Handler().GetOpenCommandCount(), 0);

    // With a light container on the stack, the widget request is routed into it, which shows as
    // "open B in light" in the journal.
    Handler().PushWidget(&nativeParent, &lightParent);
    Handler().RequestOpenWidget(&b);
    Handler().PopWidget();
    // With a native widget and no light container, the window request opens C directly ("open C").
    Handler().PushWidget(&nativeParent, nullptr);
    Handler().RequestOpenWindow(&c);
    Handler().PopWidget();
    EXPECT_EQ(Handler().GetOpenCommandCount(), 2);
    // Running empties the list, and the journal shows the commands ran in the order they were
    // added.
    Handler().RunOpenCommands();
    EXPECT_EQ(Handler().GetOpenCommandCount(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"open B in light", "open C"}));
}

TEST_F(COpenFixture, NativeWidgetsOpenInDocumentOrderEachAboveThePreviousOne)
{
    CSkinHost::InstallTestRoot(window);
    std::vector<CProbeWidget*> made;
    // The element pushes a text style, makes a 10 x 10 probe, adds it to the skin UI, asks for it
    // to be opened, and then pushes it as the native parent with no light container; the end
    // handler pops it again.
    Handler().AddElement(
        "NATIVE",
        [this, &made](CSkinUIElementsHandler& handler, const Attributes& attributes) {
            handler.PushTextStyle(attributes);
            auto* widget = new CProbeWidget(attributes.GetValue("name"), journal);
            widget->SetSize({10, 10});
            // B refuses to open, yet the journal still records "place B above A" and "place C
            // above B"; only A and C end up among the window's subviews.
            widget->refuse = Containers::IsAttributeEqual(attributes, "refuse", "true");
            made.push_back(widget);
            handler.GetSkinUI()->AddNativeWidget(widget);
            handler.RequestOpenWidget(widget);
            handler.PushWidget(widget, nullptr);
            return true;
        },
        [](CSkinUIElementsHandler& handler) { return handler.OnWidgetElementEnd(); });
    const std::string path =
        host.Write("natives.xml", "<SKIN><NATIVE name='A'/><NATIVE name='B' refuse='true'/><NATIVE name='C'/></SKIN>");

    ASSERT_TRUE(host.Open(window, path));
    EXPECT_EQ(journal, (std::vector<std::string>{"open A", "open B", "place B above A", "open C", "place C above B"}));
    ASSERT_EQ(made.size(), 3u);
    const auto& subviews = Desktop::AsDesktopView(window.GetNativeHandle())->GetSubviews();
    ASSERT_EQ(subviews.size(), 2u);
    EXPECT_EQ(subviews[0], made[0]->GetNativeHandle());
    EXPECT_EQ(subviews[1], made[2]->GetNativeHandle());
    // Each element's push is balanced by its end handler, so the stack is empty once the skin is
    // loaded.
    EXPECT_EQ(Handler().GetWidgetDepth(), 0);
}

TEST_F(COpenFixture, RemoveDropsOnlyTheFirstEntryOfAKey)
{
    CProbeWidget key("K", journal);
    Handler().Add(&key, new CTracedCommand(journal, "first"));
    Handler().Add(&key, new CTracedCommand(journal, "second"));
    // Both commands share one key, and Remove deletes only the first of them without running it.
    // Remove(nullptr) matches nothing, so one command is left.
    Handler().Remove(&key);
    Handler().Remove(nullptr);
    EXPECT_EQ(Handler().GetOpenCommandCount(), 1);
    Handler().RunOpenCommands();
    // The remaining command runs first and is deleted afterwards.
    EXPECT_EQ(journal, (std::vector<std::string>{"delete first", "run second", "delete second"}));
}

TEST_F(COpenFixture, UnrunCommandsAreDeletedAtResetAndDestruction)
{
    CProbeWidget key("K", journal);
    Handler().Add(&key, new CTracedCommand(journal, "reset"));
    // Reset deletes a waiting command without running it.
    Handler().Reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"delete reset"}));
    {
        // This window's handler is destroyed at the end of the block, and that deletes its unrun
        // command.
        CGUISkinWindow other;
        other.GetFactory().GetHandler().Add(&key, new CTracedCommand(journal, "destroyed"));
    }
    EXPECT_EQ(journal.back(), "delete destroyed");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
