/*
 * Tests the proxies that forward plugin calls to host objects. With no host, each proxy answers a
 * fallback. With the recording host, each operation lands on its own position on the right host
 * object, null arguments pass through, a duplicated property map keeps only a range of ids, and
 * deleting a collection frees every host object it made. Run-time proxies are checked the same way
 * on a host instance, along with the GUI's attach, detach and refresh order and view sizing.
 */
#include "AAX/EntryPoints.h"
#include "AAX/Ext/ExtAutomationDelegate.h"
#include "AAX/Library/String.h"
#include "AAX/Library/VCollection.h"
#include "AAX/Library/VController.h"
#include "AAX/Library/VHostServices.h"
#include "AAX/Library/VTransport.h"
#include "AAX/Library/VViewContainer.h"
#include "AAXHost/Host.h"
#include "AAXHost/HostRuntimeObjects.h"
#include "Desktop/Views/DesktopView.h"
#include "support/TestEffect.h"

#include <limits>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;

// The answer expected from forwarding calls on proxies built without a host object.
constexpr int32_t kNull = -20004;

// The six ACF entry points of this binary, in the order the host takes them.
CHostExports LinkedExports()
{
    return {&ACFStartup,         &ACFShutdown,          &ACFCanUnloadNow,
            &ACFGetClassFactory, &ACFRegisterComponent, &ACFRegisterPlugin};
}

// Proxies built on a null host still hand out descriptor objects, so the calls can be chained.
// Every forwarded call answers kNull and GetProperty answers false, while the view container
// answers 0, null or -20009.
TEST(HostProxiesTest, WithoutHostEveryOperationAnswersItsFallback)
{
    AAX_VCollection collection(nullptr);
    EXPECT_EQ(collection.GetHostInterface(), nullptr);
    EXPECT_EQ(collection.SetManufacturerName("x"), kNull);
    EXPECT_EQ(collection.AddPackageName("x"), kNull);
    EXPECT_EQ(collection.SetPackageVersion(1), kNull);
    AAX_IEffectDescriptor* effect = collection.NewDescriptor();
    EXPECT_EQ(collection.AddEffect("id", effect), kNull);
    EXPECT_EQ(effect->AddName("n"), kNull);
    EXPECT_EQ(effect->AddProcedure(nullptr, 0), kNull);
    AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
    EXPECT_EQ(component->AddAudioIn(2), kNull);
    EXPECT_EQ(component->AddMIDINode(5, 0, "m", 0xFFFF), kNull);
    AAX_IPropertyMap* map = component->NewPropertyMap();
    int32_t value = 7;
    EXPECT_FALSE(map->GetProperty(11, &value));
    EXPECT_EQ(map->AddProperty(11, 1), kNull);
    EXPECT_EQ(map->RemoveProperty(11), kNull);

    AAX_VController controller(nullptr);
    float rate = 0;
    EXPECT_EQ(controller.GetSampleRate(&rate), kNull);
    EXPECT_EQ(controller.PostPacket(0, &rate, 4), kNull);
    EXPECT_EQ(controller.GetNextQueuedItem(nullptr, nullptr), kNull);
    AAX_VTransport transport(nullptr);
    EXPECT_EQ(transport.Forward(0, 1), kNull);
    AAX_VHostServices services(nullptr);
    EXPECT_EQ(services.Forward3(1, 2, 3), kNull);
    AAXExtAutomationDelegate delegate(nullptr);
    EXPECT_EQ(delegate.PostTouchRequest("P1"), kNull);
    AAX_VViewContainer view(nullptr);
    EXPECT_EQ(view.GetType(), 0);
    EXPECT_EQ(view.GetPtr(), nullptr);
    EXPECT_EQ(view.SetViewSize({1, 2}), 0);
    EXPECT_EQ(view.Forward5(0), -20009);
    EXPECT_EQ(view.Forward9(0), -20009);
}

class DescriptionProxiesTest : public ::testing::Test
{
protected:
    // Positions of the calls recorded on the named host object, in call order.
    std::vector<int> Positions(const char* object)
    {
        std::vector<int> positions;
        for (const CHostCall& call : m_Host.GetRecord().GetCalls(object))
            positions.push_back(call.m_Position);
        return positions;
    }

    CHost m_Host{LinkedExports()};
};

TEST_F(DescriptionProxiesTest, ForwardsEachOperationToItsHostPosition)
{
    {
        // The scope ends before the live-object check, so the collection and everything it made
        // are destroyed by then.
        AAX_VCollection collection(m_Host.GetHostUnknown());
        AAX_IEffectDescriptor* effect = collection.NewDescriptor();
        AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
        AAX_IPropertyMap* map = component->NewPropertyMap();
        // Clearing after creation keeps the creation calls out of the positions checked below.
        m_Host.GetRecord().Clear();
        map->AddProperty(11, 5);
        int32_t value = 0;
        EXPECT_TRUE(map->GetProperty(11, &value));
        EXPECT_EQ(value, 5);
        map->RemoveProperty(11);
        component->Forward3();
        component->Forward4(1, 2);
        component->AddAudioIn(2);
        component->AddAudioOut(3);
        component->AddAudioBufferLength(4);
        component->Forward8(0);
        component->Forward9(0);
        component->Forward10(0);
        component->AddDataInPort(0, 4, 1);
        component->Forward12(0, 0, 0);
        component->Forward13(0, 0, 0);
        component->Forward14(0, 0);
        component->AddMIDINode(5, 0, "In", 0xFFFF);
        component->AddProcessProcedure(nullptr, map, 0, 0, 0);
        component->Forward17(0, 0, map, 0, 0, 0);
        component->Forward18(0, 0, 0);
        effect->AddComponent(component);
        effect->AddName("Name");
        effect->Forward5(0);
        effect->Forward6(0, 0);
        effect->AddProcedure(nullptr, 1);
        effect->Forward8(map);
        effect->Forward9(0, 0);
        effect->Forward10(0, 0, map);
        collection.AddEffect("id", effect);
        collection.SetManufacturerName("M");
        collection.AddPackageName("P");
        collection.SetPackageVersion(1);
    }
    // GetProperty was called between AddProperty and RemoveProperty, so the recorded order 4, 3, 5
    // places add, get and remove at those positions.
    EXPECT_EQ(Positions("PropertyMap"), (std::vector<int>{4, 3, 5}));
    // The component calls were made in method order, so their positions run from 3 to 18 without
    // gaps.
    EXPECT_EQ(Positions("ComponentDescriptor"),
              (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(Positions("EffectDescriptor"), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    // AddEffect, SetManufacturerName, AddPackageName and SetPackageVersion sit at positions 7 to
    // 10.
    EXPECT_EQ(Positions("Collection"), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(m_Host.GetLiveHostObjects(), 0);
}

TEST_F(DescriptionProxiesTest, NullArgumentsReachTheHostAsNull)
{
    // AddEffect with a null effect answers kNull. AddComponent with null reaches the host, which
    // records the argument as 0 and answers 0.
    AAX_VCollection collection(m_Host.GetHostUnknown());
    AAX_IEffectDescriptor* effect = collection.NewDescriptor();
    EXPECT_EQ(collection.AddEffect("id", nullptr), kNull);
    m_Host.GetRecord().Clear();
    EXPECT_EQ(effect->AddComponent(nullptr), 0);
    EXPECT_EQ(m_Host.GetRecord().GetCalls("EffectDescriptor", 3).at(0).m_Arguments, "0");
}

TEST_F(DescriptionProxiesTest, DuplicateCopiesTheIdentifierRangeOnly)
{
    // Properties 9, 10, 302 and 303 hold twice their id. The duplicate keeps 10 and 302 and drops
    // the ids just outside them, 9 and 303.
    AAX_VCollection collection(m_Host.GetHostUnknown());
    AAX_IComponentDescriptor* component = collection.NewDescriptor()->NewComponentDescriptor();
    AAX_IPropertyMap* source = component->NewPropertyMap();
    for (int32_t id : {9, 10, 302, 303})
        source->AddProperty(id, id * 2);
    AAX_IPropertyMap* copy = component->DuplicatePropertyMap(*source);
    for (auto [id, present] : {std::pair{9, false}, {10, true}, {302, true}, {303, false}}) {
        int32_t value = 0;
        EXPECT_EQ(copy->GetProperty(id, &value), present) << id;
        if (present) {
            EXPECT_EQ(value, id * 2);
        }
    }
}

TEST_F(DescriptionProxiesTest, DeletingTheCollectionReleasesTheWholeTreeOnce)
{
    // Five host objects exist: the collection, the effect, the component and the two property
    // maps.
    auto* collection = new AAX_VCollection(m_Host.GetHostUnknown());
    AAX_IEffectDescriptor* effect = collection->NewDescriptor();
    AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
    effect->NewPropertyMap();
    component->NewPropertyMap();
    EXPECT_EQ(m_Host.GetLiveHostObjects(), 5);
    delete collection;
    EXPECT_EQ(m_Host.GetLiveHostObjects(), 0);
}

// Assign returns the string itself, so the call can be chained.
TEST(HostStringTest, LengthMaximumAndAssignment)
{
    AAX_CString text("abc");
    EXPECT_EQ(text.Length(), 3u);
    EXPECT_EQ(text.MaxLength(), 0xFFFFFFFEu);
    AAX_CString other;
    EXPECT_STREQ(other.Get(), "");
    other.Assign(text);
    EXPECT_STREQ(other.Get(), "abc");
    EXPECT_STREQ(other.Assign("de").Get(), "de");
}

class RunTimeProxiesTest : public ::testing::Test
{
protected:
    // The record is declared before the instance, which is built with it.
    RunTimeProxiesTest() : m_Instance(m_Record, {}, {}, {}) {}

    CCallRecord m_Record;
    CHostInstance m_Instance;
};

// Forward18 is called before Forward16 and Forward17, so the expected list shows each method keeps
// its own position regardless of call order. The host instance reports a sample rate of 44100, and
// with an empty queue GetNextQueuedItem answers non-zero.
TEST_F(RunTimeProxiesTest, ControllerTransportAndDelegateForwardToTheirPositions)
{
    IACFUnknown* host = &m_Instance.GetController();
    AAX_VController controller(host);
    AAX_VTransport transport(host);
    AAXExtAutomationDelegate delegate(host);
    m_Record.Clear();
    float rate = 0;
    int32_t stem = 0;
    controller.Forward3(0);
    EXPECT_EQ(controller.GetSampleRate(&rate), 0);
    EXPECT_EQ(rate, 44100.0f);
    controller.GetInputStemFormat(&stem);
    controller.GetOutputStemFormat(&stem);
    controller.Forward7(0);
    controller.Forward8(0);
    controller.Forward9(0);
    controller.SetSignalLatency(3);
    controller.Forward11(0);
    controller.PostPacket(1, &rate, 4);
    controller.Forward13(0);
    controller.Forward14(0);
    controller.Forward15(0);
    controller.Forward18(0);
    controller.Forward16(0);
    controller.Forward17(0);
    int32_t port = 0;
    unsigned char item[14];
    EXPECT_NE(controller.GetNextQueuedItem(&port, item), 0);
    std::vector<int> positions;
    for (const CHostCall& call : m_Record.GetCalls("Controller"))
        positions.push_back(call.m_Position);
    EXPECT_EQ(positions, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 16, 17, 19}));

    // Each of the ten calls reaches one position; the first and the last land on 3 and 12.
    for (int i = 0; i < 10; ++i)
        transport.Forward(i, i);
    EXPECT_EQ(m_Record.Count("Transport", 3), 1);
    EXPECT_EQ(m_Record.Count("Transport", 12), 1);

    // Delegate calls made in method order map to positions 3 to 9.
    delegate.RegisterParameter("P1");
    delegate.UnregisterParameter("P1");
    delegate.PostSetValueRequest("P1", 0.5);
    delegate.PostCurrentValue("P1", 0.5);
    delegate.PostTouchRequest("P1");
    delegate.PostReleaseRequest("P1");
    delegate.Forward9(0);
    positions.clear();
    for (const CHostCall& call : m_Record.GetCalls("AutomationDelegate"))
        positions.push_back(call.m_Position);
    EXPECT_EQ(positions, (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(RunTimeProxiesTest, EffectGUIAttachesDetachesAndRefreshesInOrder)
{
    auto* gui = new Testing::CTestEffectGUI;
    gui->AddRef();
    // Without a controller, host init answers -20011; with no container, the type is 0.
    EXPECT_EQ(gui->OnHostInit(nullptr), -20011);
    EXPECT_EQ(gui->GetViewContainerType(), 0);
    // Setting, clearing and setting the container again logs attach, detach, attach; with a
    // container set, the type is the desktop one.
    CHostViewContainer* container = new CHostViewContainer(m_Record, nullptr);
    gui->SetViewContainer(container);
    gui->SetViewContainer(nullptr);
    gui->SetViewContainer(container);
    EXPECT_EQ(gui->GetViewContainerType(), kViewTypeDesktop);
    EXPECT_EQ(gui->m_Log, (std::vector<std::string>{"attach", "detach", "attach"}));
    // The GUI is released before its container.
    gui->Release();
    container->Release();
}

TEST_F(RunTimeProxiesTest, ViewContainerSizesTheHostsView)
{
    // The host view starts at origin 5,6 with size 10 by 10.
    Zephal::Desktop::CDesktopView hostView({5, 6, 10, 10});
    CHostViewContainer* container = new CHostViewContainer(m_Record, &hostView);
    EXPECT_EQ(container->GetPtr(), &hostView);
    // Sizes round to the nearest whole number and keep the origin, so 639.6 wide and 480.4 high
    // become 640 by 480. NaN and negative sizes become 0, and huge ones clamp to 10000000.
    container->SetViewSize({480.4f, 639.6f});  // vertical, horizontal
    EXPECT_EQ(hostView.GetFrame(), Zephal::Core::C2DRectangle(5, 6, 640, 480));
    container->SetViewSize({std::numeric_limits<float>::quiet_NaN(), -3.0f});
    EXPECT_EQ(hostView.GetSize(), Zephal::Core::C2DSize(0, 0));
    container->SetViewSize({1e30f, 1e30f});
    EXPECT_EQ(hostView.GetSize(), Zephal::Core::C2DSize(10000000, 10000000));
    container->Release();
}

TEST_F(RunTimeProxiesTest, EffectGUIRefreshesEveryParameterInIndexOrder)
{
    // The parameters are initialised on the controller before the GUI, so attaching the container
    // runs create and attach, then one update per parameter from A to E in index order.
    auto* parameters = new Testing::CTestEffectParameters(
        {{"A", 0, 1, 0}, {"B", 0, 1, 0}, {"C", 0, 1, 0}, {"D", 0, 1, 0}, {"E", 0, 1, 0}});
    parameters->AddRef();
    m_Instance.GetController().SetEffectParameters(parameters);
    parameters->OnHostInit(&m_Instance.GetController());
    auto* gui = new Testing::CTestEffectGUI;
    gui->AddRef();
    EXPECT_EQ(gui->OnHostInit(&m_Instance.GetController()), 0);
    CHostViewContainer* container = new CHostViewContainer(m_Record, nullptr);
    gui->SetViewContainer(container);
    EXPECT_EQ(gui->m_Log, (std::vector<std::string>{"create", "attach", "updated A", "updated B", "updated C",
                                                    "updated D", "updated E"}));
    gui->Release();
    container->Release();
    // The parameters are detached, uninitialised and released only after the GUI and container are
    // released.
    m_Instance.GetController().SetEffectParameters(nullptr);
    parameters->OnHostUninit();
    parameters->Release();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
