/*
 * Feeds a plug-in's information into skin parsing and models. It provides count and name variables
 * for the parser, and publishes the plug-in's objects, actions, extra objects and other models'
 * objects into a model. It also runs a two-pass document load with publication between the passes.
 * LoadPluginSkin runs the pre-pass, then ExposePluginObjects and ExposeModelObjects with the
 * pre-pass's requests, then the model pass, defining the constants before each pass.
 * GetStemChannelCounts stands apart from the rest.
 */
#include "GUIHost/PluginSkinDrivers.h"

#include "Core/DynamicObject.h"
#include "GUIHost/ModelObjectsExposure.h"
#include "GUIHost/PluginObjectsExposure.h"
#include "Plugin/AudioPluginDataPath.h"
#include "SkinModel/SkinModelFactory.h"

#include <string>

namespace Zephal::Audio::Plugin {

namespace {

// Decimal digits only: std::to_string never groups, whatever the process locale.
void DefineCount(SkinEngine::CSkinParser& parser, const char* name, int count)
{
    // E.g. a count of 16 becomes "16"; a negative count keeps its sign.
    parser.SetVariable(name, std::to_string(count).c_str());
}

// Includes may come from anywhere in the plug-in's data folder.
void SetDataFolder(const IPluginGUIConnections& connections, SkinEngine::CSkinParser& parser)
{
    // A data path connection wins; otherwise the folder is asked of GetPluginDataFolder.
    if (const IAudioPluginDataPath* paths = connections.GetDataPath()) {
        parser.SetDataFolder(paths->GetDataFolderPath());
        return;
    }
    char* folder = nullptr;
    // folder comes back as an array released with delete[] below, after the parser has been given
    // it.
    GetPluginDataFolder(folder);
    parser.SetDataFolder(folder);
    delete[] folder;
}

}  // namespace

void DefinePluginSkinConstants(const IPluginGUIConnections& connections, SkinEngine::CSkinParser& parser)
{
    if (const DSP::IProcessInfo* process = connections.GetProcessInfo()) {
        DefineCount(parser, "PLUGIN_AUDIO_INPUTS_COUNT", process->GetInputInfos().GetCount());
        DefineCount(parser, "PLUGIN_AUDIO_OUTPUTS_COUNT", process->GetOutputInfos().GetCount());
    }
    if (const DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo())
        parser.SetVariable("PLUGIN_NAME", product->GetName() != nullptr ? product->GetName() : "");
    if (const IInputParams* inputs = connections.GetInputParams())
        DefineCount(parser, "PLUGIN_INPUT_PARAMS_COUNT", inputs->GetCount());
    if (const IOutputParams* outputs = connections.GetOutputParams())
        DefineCount(parser, "PLUGIN_OUTPUT_PARAMS_COUNT", outputs->GetCount());
}

void PublishPluginObjects(SkinEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                          SkinEngine::ISkinModelExposure* requests,
                          const std::vector<SkinEngine::ISkinModel*>& otherModels, const CNamedObjects* objects,
                          const CNamedActions& actions, const CPluginSkinListeners& listeners)
{
    ExposePluginObjects(connections, model, requests, listeners.stateChanged, listeners.valueChanged,
                        listeners.midiInputEdited, listeners.midiOutputEdited);
    for (const auto& [name, action] : actions)
        if (action != nullptr)
            model.RegisterAction(name, action, 0);
    if (objects != nullptr)
        for (const auto& [name, object] : *objects) {
            if (object == nullptr)
                continue;
            auto* entry = new Runtime::CDynamicObject();
            entry->AddMember(new Core::TOwnership<Core::IDestroy>(object, 0), kLastMessageMemberName);
            model.GetObjects().Register(name, entry, true);
        }
    // Null entries in otherModels are skipped.
    for (SkinEngine::ISkinModel* other : otherModels)
        if (other != nullptr)
            ExposeModelObjectsMT(model, *other, requests);
}

bool LoadPluginSkin(const char* path, SkinEngine::CSkinModel& model, const IPluginGUIConnections& connections,
                    Core::IMessageLog& log, Core::ICommand* stateChanged, Core::ICommand* valueChanged,
                    SkinEngine::CSkinModel* otherModel)
{
    // The data folder is set before either pass, so includes resolve in both.
    SkinEngine::CSkinParser parser(&log);
    SetDataFolder(connections, parser);
    SkinEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr);
    if (!ParseWithPluginConstants(connections, parser, [&] { return factory.RunPreParsePass(path); }))
        return false;
    // The requests gathered by the pre-pass decide what the publication below creates.
    SkinEngine::ISkinModelExposure& requests = factory.GetTopModel().GetExposureRequests();
    // No MIDI edit listeners are connected for a model document.
    ExposePluginObjects(connections, model, &requests, stateChanged, valueChanged, nullptr, nullptr);
    if (otherModel != nullptr)
        ExposeModelObjects(model, *otherModel, &requests);
    // Second pass, with the constants defined anew; its result is the load's result.
    return ParseWithPluginConstants(connections, parser, [&] { return factory.RunModelPass(path, true); });
}

void GetStemChannelCounts(const DSP::IProcessInfo& info, unsigned& inputs, unsigned& outputs)
{
    const int inputCount = info.GetInputInfos().GetCount();
    const int outputCount = info.GetOutputInfos().GetCount();
    // Negative counts clamp to zero before the fallbacks. E.g. 0 inputs and 6 outputs give 6 and
    // 6, and -1 and 0 give 2 and 2.
    inputs = inputCount > 0 ? unsigned(inputCount) : 0u;
    outputs = outputCount > 0 ? unsigned(outputCount) : 0u;
    if (inputs == 0)
        inputs = outputs;
    if (outputs == 0)
        outputs = inputs;
    if (inputs == 0 && outputs == 0)
        inputs = outputs = 2;
}

bool CPluginSkinLoader::LoadPluginSkin(const char* path, SkinEngine::CSkinModel& model,
                                       const IPluginGUIConnections& connections, Core::IMessageLog& log,
                                       Core::ICommand* stateChanged, Core::ICommand* valueChanged,
                                       SkinEngine::CSkinModel* otherModel)
{
    // The qualified name selects the free function rather than this member, so the call does not
    // recurse.
    return Audio::Plugin::LoadPluginSkin(path, model, connections, log, stateChanged, valueChanged, otherModel);
}

}  // namespace Zephal::Audio::Plugin
