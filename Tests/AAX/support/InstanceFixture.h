/*
 * Gives gtest fixtures a host registered against the ACF entry points linked into this test
 * binary, plus one live instance of a component. SetUp registers the host and makes component 0;
 * CreateInstance replaces the instance and picks up the probe filter the test hooks last recorded.
 * TearDown destroys the instance before resetting the hooks, so the next test starts from the
 * default hooks. Render pushes one signal through every input of the instance and returns what it
 * wrote to its outputs.
 */
#pragma once

#include "AAX/EntryPoints.h"
#include "AAX/PluginParameters.h"
#include "AAXHost/Host.h"
#include "support/TestPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZephalExt::AAXPlugin::Testing {

// Hands the host the entry points compiled into this binary, so the host drives them directly.
inline AAXHost::CHostExports LinkedExports()
{
    return {&ACFStartup,         &ACFShutdown,          &ACFCanUnloadNow,
            &ACFGetClassFactory, &ACFRegisterComponent, &ACFRegisterPlugin};
}

// A registered host over the linked binding and the test hooks, with one instance of a component.
class InstanceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Host.Register(), 0);
        CreateInstance(0);
    }
    void TearDown() override
    {
        m_Instance.reset();
        ResetTestPlugin();
    }

    void CreateInstance(int component, AAXHost::CHostInstanceOptions options = {})
    {
        // The old instance is destroyed before the new one is made, so two instances never exist
        // at once.
        m_Instance.reset();
        m_Instance = m_Host.CreateInstance(0, component, options);
        ASSERT_NE(m_Instance, nullptr);
        // Taken after creation from the hooks' record of the last probe filter they made.
        m_Probe = TestPlugin().m_LastProbe;
    }
    CAAXPluginParameters& Parameters() const
    {
        return *static_cast<CAAXPluginParameters*>(m_Instance->GetParameters());
    }
    // Renders the same signal on every host input; answers the host outputs.
    std::vector<std::vector<float>> Render(const std::vector<float>& signal)
    {
        const int count = static_cast<int>(signal.size());
        std::vector<std::vector<float>> inputs(size_t(m_Instance->GetInputChannels()), signal);
        // Outputs start filled with -9 so a test can tell which samples the render left untouched.
        std::vector<std::vector<float>> outputs(size_t(m_Instance->GetOutputChannels()),
                                                std::vector<float>(signal.size(), -9.0f));
        std::vector<const float*> in;
        std::vector<float*> out;
        for (auto& b : inputs)
            in.push_back(b.data());
        for (auto& b : outputs)
            out.push_back(b.data());
        // The pointer arrays point into inputs and outputs, which must stay alive and unresized
        // until Render returns.
        m_Instance->Render(in.data(), out.data(), count);
        return outputs;
    }

    AAXHost::CHost m_Host{LinkedExports()};
    std::unique_ptr<AAXHost::CHostInstance> m_Instance;
    CProbeFilter* m_Probe = nullptr;
};

}  // namespace ZephalExt::AAXPlugin::Testing
