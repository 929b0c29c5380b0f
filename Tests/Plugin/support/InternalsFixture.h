#pragma once

#include "Plugin/AudioPluginInternals.h"

#include "support/FakeFilter.h"
#include "support/FakeModelLoader.h"
#include "support/HostParams.h"
#include "support/PluginEnvironment.h"
#include "support/RecordingPluginGUI.h"

#include <memory>

#include <gtest/gtest.h>

namespace Zephal::Testing {

// Instances of the plug-in over fake filters in one simulated process, each with a recording window
// controller.
class InternalsFixture : public ::testing::Test
{
protected:
    using CInternals = Audio::Plugin::CAudioPluginInternalsBase;

    struct CInstance
    {
        CFakeFilter* filter = nullptr;
        std::shared_ptr<CGUIJournal> gui = std::make_shared<CGUIJournal>();
        std::unique_ptr<CInternals> internals;
        std::unique_ptr<CHostInputParams> inputs;
        std::unique_ptr<CHostOutputParams> outputs;

        // Host initialisation as the binding does it: sample rate, then the host parameters.
        void Initialise(double sampleRate = 44100.0)
        {
            bool reset = true;
            internals->SetSampleRate(sampleRate, reset);
            inputs = std::make_unique<CHostInputParams>(internals->GetInputParamInfos());
            outputs = std::make_unique<CHostOutputParams>(internals->GetOutputParamInfos());
            internals->OnHostInitialized(inputs.get(), outputs.get());
        }
        // Destroys the internals first, then the host parameters, as the binding does.
        ~CInstance()
        {
            if (internals)
                internals->DetachGUI();
            internals.reset();
        }
    };

    std::unique_ptr<CInstance> NewInstance(const CFakeFilter::CShape& shape = CFakeFilter::CShape(),
                                           const DataModel::Objects::IConstProductInfo* info = nullptr)
    {
        auto instance = std::make_unique<CInstance>();
        instance->filter = new CFakeFilter(shape);
        instance->internals =
            std::make_unique<CInternals>(instance->filter, 50.0, new CRecordingPluginGUI(instance->gui), info,
                                         &m_Environment.Config(), &m_ModelLoader);
        return instance;
    }

    CPluginEnvironment m_Environment;
    CFakeModelLoader m_ModelLoader;
};

}  // namespace Zephal::Testing
