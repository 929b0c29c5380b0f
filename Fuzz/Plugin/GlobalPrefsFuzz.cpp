// Reads arbitrary bytes as "global.pref" into the global settings of a plug-in with 13 inputs and 2
// outputs: nothing may fault or leak, the refresh rate must come out valid, and what was read must
// survive saving: once saved and read into fresh settings, it saves to the same text every time (the
// first save may still change text that is not valid UTF-8).
#include "Plugin/AudioPluginDefaultSettings.h"

#include "Plugin/support/ParamInfoLists.h"
#include "SaveRoundTrip.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Zephal;
using namespace Zephal::Audio::Plugin;

namespace {

// A data folder and a factory skin, and no settings file: nothing is read from or written to disk.
class CFuzzPaths : public CAudioPluginFilePathsBase
{
public:
    CFuzzPaths()
    {
        m_DataFolder = "/plugins/Name data";
        m_DefaultSkinFile = "/plugins/Name data/Skins/default.xml";
    }
};

std::string Saved(const CAudioPluginDefaultSettings& settings)
{
    return Testing::SavedText("GlobalSettings", [&](Serialization::CXmlDataObject& data) { settings.Serialize(data); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX)
        return 0;
    Testing::CParamInfoList inputs;
    Testing::FillParamInfos(inputs, 13);
    Testing::CParamInfoList outputs;
    Testing::FillParamInfos(outputs, 2, "Q");
    const CFuzzPaths paths;

    CAudioPluginDefaultSettings settings(&paths);
    settings.SetParameters(inputs, outputs);
    Serialization::CXmlDataObject file("Root");
    if (!file.LoadFromMemory(reinterpret_cast<const char*>(data), static_cast<int>(size)))
        return 0;
    settings.DeSerialize(file);
    if (!IsValidOutputRefreshRate(settings.GetOutputRefreshRate()))
        std::abort();
    char* skin = nullptr;
    settings.GetSkinFile(skin);
    if (skin == nullptr)
        std::abort();
    delete[] skin;

    Testing::RequireStableSave(Saved(settings), "Root", [&](const Serialization::CXmlDataObject& again) {
        CAudioPluginDefaultSettings reread(&paths);
        reread.SetParameters(inputs, outputs);
        reread.DeSerialize(again);
        return Saved(reread);
    });
    return 0;
}
