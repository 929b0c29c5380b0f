// The run-time classes registered by the native objects that keep a module's registry: widgets,
// controls, windows and menu targets, and the registry's life with its users.
#include "Desktop/Controls/DesktopMenu.h"
#include "Platform/Button.h"
#include "Platform/DropDownListWidgetBase.h"
#include "Platform/PopupMenu.h"
#include "Platform/RuntimeClassRegistry.h"
#include "Platform/ScrollablePane.h"
#include "Platform/TabWidget.h"
#include "Platform/WidgetAdapter.h"
#include "Platform/Window.h"
#include "Platform/WindowBase.h"
#include "support/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using GUI::CRuntimeClass;
using GUI::CRuntimeClassRegistry;
using GUI::TRuntimeClassRegistryRef;

class CPlainWidget : public GUI::CWidget
{
public:
    bool CreateInParent(GUI::IWidget* parent) override { return CreateIn(parent); }
};

class CPanelWindow : public GUI::CFrameWindow
{
public:
    bool CreateNative(void* parentWindow) override { return CreatePanel(parentWindow); }
};

class CTestPane : public GUI::Widgets::CScrollablePane
{
};

class CTestList : public GUI::Widgets::CDropDownListWidgetBase
{
public:
    GUI::IDropDownListEventsHandler* GetListEventsHandler() override { return nullptr; }
};

std::string Name(const TRuntimeClassRegistryRef& registry, const std::string& rest)
{
    return std::string(registry->GetRuntimeClassPrefix().GetString()) + rest;
}

std::vector<std::string> Selectors(const CRuntimeClass& runtimeClass)
{
    std::vector<std::string> selectors;
    for (const CRuntimeClass::CMethod& method : runtimeClass.GetMethods())
        selectors.push_back(method.selector);
    return selectors;
}

class RuntimeClassUsers : public testing::Test
{
protected:
    RuntimeClassUsers()
    {
        parent.SetRuntimeClassRegistry(registry);
        parent.SetSize({200, 150});
        EXPECT_TRUE(parent.CreateNativeViewIn(desk.ContentView()));
    }
    const CRuntimeClass* Find(const std::string& rest) const
    {
        return registry->GetClassByName(Name(registry, rest).c_str());
    }

    CPlatformDesktop desk;
    TRuntimeClassRegistryRef registry = GUI::MakeModuleRuntimeClassRegistry();
    CPlainWidget parent;
};

// A widget registers its view class, its tracking-area owner and its invoker's callback target;
// a second widget of the kind, made inside the first, finds them all and adds nothing.
TEST_F(RuntimeClassUsers, ASecondWidgetOfAKindAddsNoClass)
{
    const CRuntimeClass* view = Find("CWidget_NSView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(parent.GetViewClass(), view);
    EXPECT_EQ(view->GetSuperclassName(), "NSView");
    ASSERT_EQ(view->GetMethods().size(), 29u);
    EXPECT_EQ(Selectors(*view).front(), "mouseDown:");
    EXPECT_EQ(Selectors(*view)[25], "drawRect:");
    EXPECT_EQ(view->GetInstanceVariables(), (std::vector<std::string>{"m_GUIWidgetBaseMember", "m_GUIWidgetMember"}));
    const CRuntimeClass* tracker = Find("CWidgetBase_ObjCAreaTrackerClass");
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->GetSuperclassName(), "NSObject");
    EXPECT_EQ(tracker->GetInstanceVariables(), (std::vector<std::string>{"m_GUIWidgetBaseDataMember"}));
    const CRuntimeClass* invoker = Find("COSXThreadInvoker_ObjCCallback");
    ASSERT_NE(invoker, nullptr);
    EXPECT_TRUE(invoker->RespondsTo("OnCallback"));
    EXPECT_EQ(registry->GetCount(), 3u);

    CPlainWidget second;
    ASSERT_TRUE(second.CreateInWidget(&parent));
    EXPECT_EQ(second.GetRuntimeClassRegistry(), registry);
    EXPECT_EQ(second.GetViewClass(), view);
    EXPECT_EQ(registry->GetCount(), 3u);
    // Re-making the view finds the class again.
    second.DestroyNativeView();
    ASSERT_TRUE(second.CreateInWidget(&parent));
    EXPECT_EQ(second.GetViewClass(), view);
    EXPECT_EQ(registry->GetCount(), 3u);
}

// Each control registers its view class on its control class, and the target kind that performs
// its callback; twins of a control add nothing.
struct CControlCase
{
    const char* name;
    std::function<std::unique_ptr<GUI::CWidget>()> make;
    const char* viewClass;
    const char* targetClass;
    const char* callback;
};

class RuntimeClassControls : public RuntimeClassUsers, public testing::WithParamInterface<CControlCase>
{
};

TEST_P(RuntimeClassControls, RegisterTheirViewAndTargetKindsOnce)
{
    const CControlCase& c = GetParam();
    const std::size_t before = registry->GetCount();
    std::unique_ptr<GUI::CWidget> first = c.make();
    ASSERT_TRUE(first->CreateInWidget(&parent));
    const CRuntimeClass* view = Find(c.viewClass);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(first->GetViewClass(), view);
    EXPECT_TRUE(view->RespondsTo("drawRect:"));
    std::size_t added = 1;
    if (c.targetClass != nullptr) {
        const CRuntimeClass* target = Find(c.targetClass);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->RespondsTo(c.callback));
        ++added;
    } else {
        EXPECT_EQ(Find("COSXActionTarget"), nullptr);
    }
    EXPECT_EQ(registry->GetCount(), before + added);

    std::unique_ptr<GUI::CWidget> twin = c.make();
    ASSERT_TRUE(twin->CreateInWidget(&parent));
    EXPECT_EQ(twin->GetViewClass(), view);
    EXPECT_EQ(registry->GetCount(), before + added);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RuntimeClassControls,
    testing::Values(CControlCase{"Button", [] { return std::make_unique<GUI::Widgets::CButton>(); }, "CButton_NSButton",
                                 "COSXActionTarget", "onAction:"},
                    CControlCase{"DropDownList", [] { return std::make_unique<CTestList>(); },
                                 "CDropDownListWidgetBase_NSPopUpButton", "COSXActionTarget", "onAction:"},
                    CControlCase{"TabWidget", [] { return std::make_unique<GUI::Widgets::CTabWidget>(); },
                                 "CTabWidget_NSTabView", "CTabWidget_COSXTabWidgetTarget",
                                 "tabView:didSelectTabViewItem:"},
                    CControlCase{"ScrollablePane", [] { return std::make_unique<CTestPane>(); },
                                 "CScrollablePane_NSScrollView", nullptr, nullptr}),
    [](const testing::TestParamInfo<CControlCase>& info) { return std::string(info.param.name); });

// Two copies of the module (registries named after different load addresses) make separate
// classes for the same kind, side by side in one window.
TEST_F(RuntimeClassUsers, TwoModuleCopiesGetSeparateClasses)
{
    const auto other = std::make_shared<CRuntimeClassRegistry>(reinterpret_cast<const void*>(&std::snprintf));
    ASSERT_NE(std::string(other->GetRuntimeClassPrefix().GetString()),
              std::string(registry->GetRuntimeClassPrefix().GetString()));
    CPlainWidget copy;
    copy.SetRuntimeClassRegistry(other);
    // Its own registry stays although its parent keeps another.
    ASSERT_TRUE(copy.CreateInWidget(&parent));
    EXPECT_EQ(copy.GetRuntimeClassRegistry(), other);
    ASSERT_NE(copy.GetViewClass(), nullptr);
    EXPECT_NE(copy.GetViewClass(), parent.GetViewClass());
    EXPECT_EQ(copy.GetViewClass()->GetName(), Name(other, "CWidget_NSView"));
    EXPECT_EQ(parent.GetViewClass()->GetName(), Name(registry, "CWidget_NSView"));
    EXPECT_EQ(other->GetCount(), 3u);
    EXPECT_EQ(registry->GetCount(), 3u);
}

// A frame window and a panel: one base name on two superclasses makes two classes. A window made
// in a widget, and a widget made in that window, keep the widget's registry.
TEST_F(RuntimeClassUsers, OneBaseOnTwoSuperclassesGivesTwoClasses)
{
    GUI::CFrameWindow frame;
    CPanelWindow panel;
    ASSERT_TRUE(frame.CreateInWidget(&parent));
    ASSERT_TRUE(panel.CreateInWidget(&parent));
    EXPECT_EQ(frame.GetRuntimeClassRegistry(), registry);
    const CRuntimeClass* window = Find("CWindow_NSWindow");
    const CRuntimeClass* panelClass = Find("CWindow_NSPanel");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(panelClass, nullptr);
    EXPECT_EQ(frame.GetWindowClass(), window);
    EXPECT_EQ(panel.GetWindowClass(), panelClass);
    EXPECT_EQ(panelClass->GetSuperclassName(), "NSPanel");
    EXPECT_EQ(registry->GetCount(), 5u);

    CPlainWidget inside;
    ASSERT_TRUE(inside.CreateInWindow(&frame));
    EXPECT_EQ(inside.GetRuntimeClassRegistry(), registry);
    EXPECT_EQ(inside.GetViewClass(), parent.GetViewClass());
    EXPECT_EQ(registry->GetCount(), 5u);
}

// A pop-up menu shown from a widget: its item target keeps the widget's registry and registers
// the kind that performs "menuItemSelected:".
TEST_F(RuntimeClassUsers, APopupMenuTargetRegistersItsKind)
{
    GUI::CPopupMenu menu;
    menu.AddTextItem("One");
    Desktop::CMenuScript::ForThisThread().SetChooser([](const Desktop::CDesktopMenu&) { return -1; });
    menu.Show(&parent, {10, 10});
    Desktop::CMenuScript::ForThisThread().Clear();
    EXPECT_EQ(menu.GetItemTarget().GetRuntimeClassRegistry(), registry);
    const CRuntimeClass* target = Find("CPopupMenu_CMenuItemTarget");
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->RespondsTo("menuItemSelected:"));
}

// The registry goes, with every class in it, when the last of its users does.
TEST(RuntimeClassRegistryLife, EmptiedWhenTheLastUserGoes)
{
    CPlatformDesktop desk;
    std::weak_ptr<CRuntimeClassRegistry> watched;
    auto window = std::make_unique<GUI::CFrameWindow>();
    {
        CPlainWidget owner;
        {
            TRuntimeClassRegistryRef registry = GUI::MakeModuleRuntimeClassRegistry();
            watched = registry;
            owner.SetRuntimeClassRegistry(registry);
        }
        ASSERT_TRUE(owner.CreateNativeViewIn(desk.ContentView()));
        ASSERT_TRUE(window->CreateInWidget(&owner));
        ASSERT_FALSE(watched.expired());
        EXPECT_EQ(watched.lock()->GetCount(), 4u);
    }
    // The window still uses it.
    ASSERT_FALSE(watched.expired());
    window.reset();
    EXPECT_TRUE(watched.expired());
}

// Made without a registry (a lower layer's objects), a widget or window registers nothing.
TEST(RuntimeClassRegistryLife, ObjectsWithoutARegistryRegisterNothing)
{
    CPlatformDesktop desk;
    CPlainWidget widget;
    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    EXPECT_EQ(widget.GetRuntimeClassRegistry(), nullptr);
    EXPECT_EQ(widget.GetViewClass(), nullptr);
    GUI::CFrameWindow window;
    ASSERT_TRUE(window.CreateInWidget(&widget));
    EXPECT_EQ(window.GetWindowClass(), nullptr);
    // A registry kept later registers what exists by then; a second one is ignored.
    const TRuntimeClassRegistryRef registry = GUI::MakeModuleRuntimeClassRegistry();
    widget.SetRuntimeClassRegistry(registry);
    widget.SetRuntimeClassRegistry(GUI::MakeModuleRuntimeClassRegistry());
    EXPECT_EQ(widget.GetRuntimeClassRegistry(), registry);
    ASSERT_NE(widget.GetViewClass(), nullptr);
    EXPECT_EQ(registry->GetCount(), 3u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
