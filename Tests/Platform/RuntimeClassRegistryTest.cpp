/*
 * Checks CRuntimeClassRegistry: class names carry a prefix taken from a module's load address, and
 * FindOrCreate builds a class only once per base name and superclass. CClassMaker plays a widget
 * and counts how often the build callback runs. The tests also cover rejected registrations,
 * duplicate names and DisposeAll. A class name joins the prefix, the base name and the superclass,
 * as in prefix + "CWidget_NSView".
 */
#include "Platform/RuntimeClassRegistry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

// Both empty functions are used only for their addresses. They lie in this test module, so they
// share one prefix.
void ViewMethod()
{
}
void OtherModuleViewMethod()
{
}

// Makes a widget view class the way a widget would, counting the classes it had to make.
class CClassMaker
{
public:
    // The callback runs only when no class of this name and superclass is registered yet. It fills
    // in the new class before registration, so a found class comes back untouched and made_count
    // stays the same.
    CRuntimeClass* WidgetClass(CRuntimeClassRegistry& registry, const char* superclass,
                               const void* implementation = reinterpret_cast<const void*>(&ViewMethod))
    {
        return registry.FindOrCreate("CWidget", superclass, true, [&](CRuntimeClass& made) {
            ++made_count;
            // The registry tests check these two methods and two instance variables:
            // RespondsTo("mouseDown:") and an instance variable count of 2.
            made.AddMethod("mouseDown:", "v@:@", implementation);
            made.AddMethod("drawRect:", "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}", implementation);
            made.AddInstanceVariable("m_GUIWidgetBaseMember");
            made.AddInstanceVariable("m_GUIWidgetMember");
        });
    }
    int made_count = 0;
};

TEST(RuntimeClassRegistryTest, TheCatalogueNamesItsCallbacks)
{
    EXPECT_STREQ(kActionSelector, "onAction:");
    EXPECT_STREQ(kMenuItemSelectedSelector, "menuItemSelected:");
    EXPECT_STREQ(kCallbackSelector, "OnCallback");
    EXPECT_STREQ(kTabViewDidSelectSelector, "tabView:didSelectTabViewItem:");
}

// The prefix is the load address of the module holding the address, as "%p_".
TEST(RuntimeClassRegistryTest, ThePrefixIsTheModulesLoadAddress)
{
    // Both addresses are in this module, so their prefixes must be equal.
    const Core::CCharString first = GetRuntimeClassPrefix(reinterpret_cast<const void*>(&ViewMethod));
    const Core::CCharString second = GetRuntimeClassPrefix(reinterpret_cast<const void*>(&OtherModuleViewMethod));
    EXPECT_EQ(std::string(first.GetString()), std::string(second.GetString()));
    const std::string text = first.GetString();
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(0, 2), "0x");
    EXPECT_EQ(text.back(), '_');
    // Another module (the C library) has its own.
    const Core::CCharString libc = GetRuntimeClassPrefix(reinterpret_cast<const void*>(&std::snprintf));
    // std::snprintf lies in the C library, another module, so its prefix differs.
    EXPECT_NE(std::string(libc.GetString()), text);

    CRuntimeClassRegistry registry(reinterpret_cast<const void*>(&ViewMethod));
    // MakeRuntimeClassName only prepends the prefix. A null name gives an empty result rather than
    // the bare prefix.
    EXPECT_EQ(std::string(registry.MakeRuntimeClassName("COSXActionTarget").GetString()), text + "COSXActionTarget");
    EXPECT_EQ(registry.MakeRuntimeClassName(nullptr).GetLength(), 0);
}

TEST(RuntimeClassRegistryTest, ASecondWidgetOfAKindAddsNoClass)
{
    CRuntimeClassRegistry registry(reinterpret_cast<const void*>(&ViewMethod));
    CClassMaker maker;
    CRuntimeClass* first = maker.WidgetClass(registry, "NSView");
    CRuntimeClass* second = maker.WidgetClass(registry, "NSView");
    ASSERT_NE(first, nullptr);
    // A second request with the same base and superclass returns the same pointer, and the
    // callback does not run again.
    EXPECT_EQ(first, second);
    EXPECT_EQ(maker.made_count, 1);
    EXPECT_EQ(registry.GetCount(), 1u);
    EXPECT_EQ(first->GetName(), std::string(registry.GetRuntimeClassPrefix().GetString()) + "CWidget_NSView");
    EXPECT_EQ(first->GetSuperclassName(), "NSView");
    EXPECT_TRUE(first->RespondsTo("mouseDown:"));
    EXPECT_FALSE(first->RespondsTo("keyDown:"));
    EXPECT_EQ(first->GetInstanceVariables().size(), 2u);
    // A registered class is never changed.
    EXPECT_FALSE(first->AddMethod("keyDown:", "v@:@", nullptr));
    // Once registered, a class refuses new methods and instance variables, and both calls return
    // false.
    EXPECT_FALSE(first->AddInstanceVariable("m_Other"));
}

TEST(RuntimeClassRegistryTest, OneBaseOnTwoSuperclassesGivesTwoClasses)
{
    CRuntimeClassRegistry registry(reinterpret_cast<const void*>(&ViewMethod));
    CClassMaker maker;
    CRuntimeClass* onView = maker.WidgetClass(registry, "NSView");
    CRuntimeClass* onClip = maker.WidgetClass(registry, "NSClipView");
    ASSERT_NE(onView, nullptr);
    ASSERT_NE(onClip, nullptr);
    // The superclass is part of the key, so NSView and NSClipView give two distinct classes on one
    // base name.
    EXPECT_NE(onView, onClip);
    EXPECT_EQ(registry.GetCount(), 2u);
    // A class on no superclass is made on the root object class and named without one.
    CRuntimeClass* target = registry.FindOrCreate("COSXActionTarget", nullptr, false, [](CRuntimeClass& made) {
        made.AddMethod(kActionSelector, "v@:@", nullptr);
    });
    ASSERT_NE(target, nullptr);
    // With a null superclass the class derives from NSObject, and its name is the prefix plus the
    // base name, with no superclass suffix.
    EXPECT_EQ(target->GetSuperclassName(), "NSObject");
    EXPECT_EQ(target->GetName(), std::string(registry.GetRuntimeClassPrefix().GetString()) + "COSXActionTarget");
}

// Two copies of the module (two load addresses) make classes of their own with their own methods.
TEST(RuntimeClassRegistryTest, TwoModuleCopiesGetSeparateClasses)
{
    CRuntimeClassRegistry thisCopy(reinterpret_cast<const void*>(&ViewMethod));
    // This registry takes its prefix from the C library's address, so the same kind gets a
    // different name and is built a second time.
    CRuntimeClassRegistry otherCopy(reinterpret_cast<const void*>(&std::snprintf));
    CClassMaker maker;
    CRuntimeClass* mine = maker.WidgetClass(thisCopy, "NSView");
    CRuntimeClass* theirs =
        maker.WidgetClass(otherCopy, "NSView", reinterpret_cast<const void*>(&OtherModuleViewMethod));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(mine->GetName(), theirs->GetName());
    EXPECT_EQ(maker.made_count, 2);
    // Each copy keeps the implementation it was built with.
    EXPECT_EQ(mine->FindMethod("mouseDown:")->implementation, reinterpret_cast<const void*>(&ViewMethod));
    EXPECT_EQ(theirs->FindMethod("mouseDown:")->implementation, reinterpret_cast<const void*>(&OtherModuleViewMethod));
    // Lookup is per registry: one registry cannot find a class by the name the other one gave.
    EXPECT_EQ(thisCopy.GetClassByName(theirs->GetName().c_str()), nullptr);
}

TEST(RuntimeClassRegistryTest, RegistrationRulesAndDisposal)
{
    CRuntimeClassRegistry registry(reinterpret_cast<const void*>(&ViewMethod));
    // A null class, a null or empty name, and a null base name are all rejected, either as false
    // or as nullptr.
    EXPECT_FALSE(registry.Register(nullptr));
    EXPECT_EQ(CRuntimeClassRegistry::AllocateRuntimeClass(nullptr, "NSView"), nullptr);
    EXPECT_EQ(CRuntimeClassRegistry::AllocateRuntimeClass("", "NSView"), nullptr);
    EXPECT_EQ(registry.FindOrCreate(nullptr, "NSView", true, [](CRuntimeClass&) {}), nullptr);
    EXPECT_EQ(registry.GetClassByName(nullptr), nullptr);

    auto first = CRuntimeClassRegistry::AllocateRuntimeClass("Same", "NSView");
    CRuntimeClass* kept = first.get();
    EXPECT_TRUE(registry.Register(std::move(first)));
    // A second class of the name is registered (true), and the first stays the one recorded.
    EXPECT_TRUE(registry.Register(CRuntimeClassRegistry::AllocateRuntimeClass("Same", "NSWindow")));
    // Registering a duplicate name still returns true, but the first class remains the one
    // recorded and the count stays 1.
    EXPECT_EQ(registry.GetClassByName("Same"), kept);
    EXPECT_EQ(registry.GetCount(), 1u);
    EXPECT_EQ(kept->GetSuperclassName(), "NSView");

    CClassMaker maker;
    maker.WidgetClass(registry, "NSView");
    EXPECT_EQ(registry.GetCount(), 2u);
    // DisposeAll empties the registry, so no lookup finds a class any longer.
    registry.DisposeAll();
    EXPECT_EQ(registry.GetCount(), 0u);
    EXPECT_EQ(registry.GetClassByName("Same"), nullptr);
    // A class asked for after the disposal is made again.
    maker.WidgetClass(registry, "NSView");
    // made_count reaches 2 because, after disposal, FindOrCreate finds nothing and runs the
    // callback again.
    EXPECT_EQ(maker.made_count, 2);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
