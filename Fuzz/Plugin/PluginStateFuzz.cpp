// Reads arbitrary bytes as a stored plug-in state into an initialised instance (12 filter parameters
// and 2 output parameters): nothing may fault, leak or take time beyond the entries present, and what
// was read must survive saving: once saved and read into a fresh instance, the state saves to the same
// text every time (the first save may still change text that is not valid UTF-8).
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginInternals.h"

#include "Plugin/support/FakeFilter.h"
#include "Plugin/support/HostParams.h"
#include "Plugin/support/RecordingPluginGUI.h"
#include "SaveRoundTrip.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Zephal;
using namespace Zephal::Audio::Plugin;

namespace {

// No file is read or written.
using CNoFilesConfig = TAudioPluginConfig<CAudioPluginFilePathsBase>;

struct CInstance
{
    explicit CInstance(CNoFilesConfig& config)
    {
        Testing::CFakeFilter::CShape shape;
        shape.outputParams = 2;
        internals = std::make_unique<CAudioPluginInternalsBase>(
            new Testing::CFakeFilter(shape), 50.0, new Testing::CRecordingPluginGUI(gui), nullptr, &config);
        bool reset = true;
        internals->SetSampleRate(44100.0, reset);
        inputs = std::make_unique<Testing::CHostInputParams>(internals->GetInputParamInfos());
        outputs = std::make_unique<Testing::CHostOutputParams>(internals->GetOutputParamInfos());
        internals->OnHostInitialized(inputs.get(), outputs.get());
    }
    ~CInstance() { internals.reset(); }

    std::shared_ptr<Testing::CGUIJournal> gui = std::make_shared<Testing::CGUIJournal>();
    std::unique_ptr<CAudioPluginInternalsBase> internals;
    std::unique_ptr<Testing::CHostInputParams> inputs;
    std::unique_ptr<Testing::CHostOutputParams> outputs;
};

std::string Saved(const CAudioPluginInternalsBase& internals)
{
    return Testing::SavedText("Preset", [&](Serialization::CXmlDataObject& data) { internals.Serialize(data); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX)
        return 0;
    Serialization::CXmlDataObject state("Preset");
    if (!state.LoadFromMemory(reinterpret_cast<const char*>(data), static_cast<int>(size)))
        return 0;
    CNoFilesConfig config;
    CInstance first(config);
    if (!first.internals->DeSerialize(state))
        std::abort();
    Testing::RequireStableSave(Saved(*first.internals), "Preset", [&](const Serialization::CXmlDataObject& again) {
        CInstance next(config);
        next.internals->DeSerialize(again);
        return Saved(*next.internals);
    });
    return 0;
}
