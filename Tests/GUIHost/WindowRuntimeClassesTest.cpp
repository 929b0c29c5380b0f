// The run-time classes of the plug-in window: one registry per module, shared by the window's native
// objects, each kind registered once, and gone with the window and its GUI host.
#include "GUIHost/support/SkinGUIHarness.h"
#include "Platform/RuntimeClassRegistry.h"
#include "SkinUI/FactorySkinTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using GUI::CRuntimeClassRegistry;
using GUI::TRuntimeClassRegistryRef;

// The registered names without the module prefix, sorted; every name must carry the prefix.
std::vector<std::string> KindNames(const CRuntimeClassRegistry& registry, const std::vector<std::string>& candidates)
{
    std::vector<std::string> names;
    const std::string prefix = registry.GetRuntimeClassPrefix().GetString();
    for (const std::string& kind : candidates) {
        if (registry.GetClassByName((prefix + kind).c_str()) != nullptr)
            names.push_back(kind);
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> kKnownKinds = {
    "CWidget_NSView",
    "CWidgetBase_ObjCAreaTrackerClass",
    "COSXThreadInvoker_ObjCCallback",
    "GUIWidgetAdapter_NSView",
    "COpenGLWidgetBase_NSView",
    "CButton_NSButton",
    "COSXActionTarget",
    "CTabWidget_NSTabView",
    "CWindow_NSWindow",
    "CWindow_NSPanel",
    "CPopupMenu_CMenuItemTarget",
    "CTextEditBoxBase_NSTextField",
};

// The factory skin's window in the host's view: its native widgets share the host's registry and
// its view kind; reopening adds nothing; the registry goes with the window and the host.
TEST(WindowRuntimeClasses, TheFactorySkinRegistersItsKindsOnceAndTheRegistryGoesWithTheHost)
{
    SkinEngine::Testing::CPluginInstance controls;
    CSkinGUIHarness h;
    CScratchDataPaths paths(ZEPHAL_DATA_FOLDER);
    CCountingSettings settings(&paths);
    char* factory = nullptr;
    settings.GetDefaultSkinFile(factory);
    settings.SetSkinFile(factory);
    delete[] factory;
    CGUIConnections connections;
    connections.CopyFrom(controls.Connections());
    connections.m_DefaultSettings = &settings;
    connections.m_DataPath = &paths;
    connections.m_HistoryManager = nullptr;

    std::weak_ptr<CRuntimeClassRegistry> watched;
    {
        auto gui = std::make_unique<CAudioPluginSkinGUI>(ZEPHAL_DATA_FOLDER);
        watched = gui->GetRuntimeClassRegistry();
        gui->SetConnections(&connections);
        ASSERT_TRUE(gui->Open(h.HostView()));
        gui->Show(true);
        h.host.Pump();
        ASSERT_TRUE(gui->GetSkinWindow().IsLoaded());
        EXPECT_EQ(TakeAlerts(), std::vector<std::string>{});

        const TRuntimeClassRegistryRef registry = watched.lock();
        ASSERT_NE(registry, nullptr);
        EXPECT_EQ(KindNames(*registry, kKnownKinds),
                  (std::vector<std::string>{"COSXThreadInvoker_ObjCCallback", "CWidgetBase_ObjCAreaTrackerClass",
                                            "CWidget_NSView"}));
        const std::size_t count = registry->GetCount();
        EXPECT_EQ(count, 3u);
        const GUI::CRuntimeClass* view = gui->GetSkinWindow().GetViewClass();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(gui->GetIsolationView().GetViewClass(), view);
        EXPECT_EQ(view->GetName(), std::string(registry->GetRuntimeClassPrefix().GetString()) + "CWidget_NSView");

        // Reopened in the view, the window finds every class again.
        ASSERT_TRUE(gui->Open(h.HostView()));
        h.host.Pump();
        EXPECT_EQ(registry->GetCount(), count);
        EXPECT_EQ(gui->GetSkinWindow().GetViewClass(), view);

        gui->SetConnections(nullptr);
        // The window's users still hold it while the host lives.
        EXPECT_GE(registry.use_count(), 2);
        gui.reset();
        EXPECT_EQ(registry.use_count(), 1);
    }
    EXPECT_TRUE(watched.expired());
}

// Two hosts of two copies of the module (registries at different addresses) keep separate classes;
// two hosts of one module share theirs and add none.
TEST(WindowRuntimeClasses, TwoModuleCopiesKeepSeparateClasses)
{
    CSkinGUIHarness h;
    h.Connect();
    ASSERT_TRUE(h.gui->Open(h.HostView()));
    const TRuntimeClassRegistryRef mine = h.gui->GetRuntimeClassRegistry();
    const std::size_t count = mine->GetCount();

    const auto otherModule = std::make_shared<CRuntimeClassRegistry>(reinterpret_cast<const void*>(&std::snprintf));
    CAudioPluginSkinGUI copy(h.dataFolder.c_str(), otherModule);
    copy.SetConnections(&h.connections);
    ASSERT_TRUE(copy.Open(h.HostView()));
    EXPECT_EQ(copy.GetRuntimeClassRegistry(), otherModule);
    EXPECT_NE(copy.GetSkinWindow().GetViewClass(), h.gui->GetSkinWindow().GetViewClass());
    EXPECT_EQ(otherModule->GetCount(), count);
    EXPECT_EQ(mine->GetCount(), count);

    CAudioPluginSkinGUI twin(h.dataFolder.c_str(), mine);
    twin.SetConnections(&h.connections);
    ASSERT_TRUE(twin.Open(h.HostView()));
    EXPECT_EQ(twin.GetSkinWindow().GetViewClass(), h.gui->GetSkinWindow().GetViewClass());
    EXPECT_EQ(mine->GetCount(), count);
    twin.SetConnections(nullptr);
    copy.SetConnections(nullptr);
    h.gui->SetConnections(nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing
