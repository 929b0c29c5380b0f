/*
 * Tests the library's exported entry points through a host linked directly to them. Startup and
 * shutdown manage a single host-services proxy and stay balanced when repeated. The factory and
 * component exports hand back null. Registration describes one effect and leaves only the plug-in
 * definition held. Each failure path answers its own code and leaves no host object alive. The
 * description behaviour is a shared setting, reset to the probe filter after every test.
 */
#include "AAX/EntryPoints.h"

#include "AAX/Library/ACFUnknown.h"
#include "AAXHost/Host.h"
#include "support/TestPlugin.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using ZephalExt::AAXPlugin::Testing::ResetTestPlugin;
using ZephalExt::AAXPlugin::Testing::TestPlugin;

enum class EDescription
{
    kProbe,
    kThrow
};

// Resets first, so each case starts from the default probe filter; kThrow then swaps in a factory
// that throws.
void SetDescriptionBehaviour(EDescription behaviour)
{
    ResetTestPlugin();
    if (behaviour == EDescription::kThrow)
        TestPlugin().m_MakeFilter = []() -> Zephal::Audio::DSP::IFilter* { throw std::runtime_error("no filter"); };
}

CHostExports LinkedExports()
{
    return {&ACFStartup,         &ACFShutdown,          &ACFCanUnloadNow,
            &ACFGetClassFactory, &ACFRegisterComponent, &ACFRegisterPlugin};
}

class EntryPointsTest : public ::testing::Test
{
protected:
    // Restoring the probe filter keeps a throwing factory from reaching later tests.
    void TearDown() override { SetDescriptionBehaviour(EDescription::kProbe); }
    CHost m_Host{LinkedExports()};
};

TEST_F(EntryPointsTest, StartupCreatesOneHostServicesProxyAndShutdownDeletesIt)
{
    EXPECT_EQ(m_Host.Startup(), 0);
    // A second startup creates no second object, so the count stays at 1.
    EXPECT_EQ(m_Host.Startup(), 0);
    EXPECT_EQ(m_Host.GetLiveHostObjects(), 1);  // one host-services object, held by one proxy
    EXPECT_EQ(m_Host.Shutdown(), 0);
    EXPECT_EQ(m_Host.GetLiveHostObjects(), 0);
    // A shutdown with nothing left still answers 0, and a startup with a null host creates
    // nothing.
    EXPECT_EQ(m_Host.Shutdown(), 0);
    EXPECT_EQ(ACFStartup(nullptr), 0);
    EXPECT_EQ(m_Host.GetLiveHostObjects(), 0);
}

TEST_F(EntryPointsTest, FactoryAndComponentExportsCreateNothing)
{
    // Each output points at itself first, so the test sees the export overwrite it with null.
    void* out = &out;
    EXPECT_EQ(ACFGetClassFactory(m_Host.GetHostUnknown(), &Uid::kUnknown, &Uid::kUnknown, &out), -20009);
    EXPECT_EQ(out, nullptr);
    out = &out;
    EXPECT_EQ(ACFRegisterComponent(m_Host.GetHostUnknown(), &Uid::kUnknown, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(EntryPointsTest, RegistrationDescribesAndReleasesEveryHostObject)
{
    EXPECT_EQ(m_Host.Register(), 0);
    ASSERT_EQ(m_Host.GetDescription().m_Effects.size(), 1u);
    EXPECT_EQ(m_Host.GetDescription().m_Manufacturer, "Vellmar Audio");
    // Only the plug-in definition (the host collection itself) is still held, by the host.
    EXPECT_EQ(m_Host.GetLiveHostObjects(), 1);
}

struct CRegistrationFailure
{
    const char* m_Name;
    CHostRegistrationOptions m_Options;
    EDescription m_Description;
    int32_t m_Expected;
};

class RegistrationFailureTest : public ::testing::TestWithParam<CRegistrationFailure>
{
protected:
    void TearDown() override { SetDescriptionBehaviour(EDescription::kProbe); }
};

TEST_P(RegistrationFailureTest, AnswersTheCodeOfTheFailure)
{
    const CRegistrationFailure& failure = GetParam();
    {
        CHost host(LinkedExports());
        // The case's options and description behaviour are applied before Register runs.
        host.GetRegistrationOptions() = failure.m_Options;
        SetDescriptionBehaviour(failure.m_Description);
        EXPECT_EQ(host.Register(), failure.m_Expected);
        // Checked inside the block while the host still exists: even a failed registration must
        // have released every host object.
        EXPECT_EQ(host.GetLiveHostObjects(), 0);
    }
}

// The name function gives each case a readable test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationFailureTest,
    ::testing::Values(
        CRegistrationFailure{"DescriptionThrows", {}, EDescription::kThrow, int32_t(0x8000FFFF)},
        CRegistrationFailure{"FactoryAnswersNull", {true, true, true, true}, EDescription::kProbe, int32_t(0x8000FFFF)},
        CRegistrationFailure{"NoFactory", {false, false, true, true}, EDescription::kProbe, -20004},
        CRegistrationFailure{"FactoryCreatesNothing", {true, false, false, true}, EDescription::kProbe, -20004},
        CRegistrationFailure{"NoPluginDefinition", {true, false, true, false}, EDescription::kProbe, -20004}),
    [](const auto& info) { return std::string(info.param.m_Name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
