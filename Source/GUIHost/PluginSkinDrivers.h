#pragma once
// Loading a skin document with the plug-in's objects: the constants a document may name, the
// publication step of the window's skin load, the load of the plug-in's model documents, and the
// channel counts offered to the host's stem formats.

#include "Core/Command.h"
#include "Core/MessageLog.h"
#include "Core/Ownership.h"
#include "DSP/ProcessInfo.h"
#include "DataModel/Action.h"
#include "Plugin/GUIConnections.h"
#include "SkinModel/PluginSkinModel.h"
#include "SkinModel/SkinModel.h"
#include "SkinParser/SkinParser.h"

#include <utility>
#include <vector>

namespace Zephal::Audio::Plugin {

// Defines in parser, for its next parse, "PLUGIN_AUDIO_INPUTS_COUNT" and "PLUGIN_AUDIO_OUTPUTS_COUNT"
// (the raw channel counts, with process information), "PLUGIN_NAME" (with product information),
// "PLUGIN_INPUT_PARAMS_COUNT" and "PLUGIN_OUTPUT_PARAMS_COUNT" (with each parameter collection), in
// that order; numbers in decimal without grouping. A missing source leaves its define out.
// The parser's thread; allocates.
void DefinePluginSkinConstants(const IPluginGUIConnections& connections, SkinEngine::CSkinParser& parser);

// Runs one parse of parser (pass, a callable answering bool) with the plug-in's constants defined
// for it, and answers pass's result. The parser forgets its variables at the end of every parse, so
// every pass over a document (the pre-pass and the build or model pass) goes through here.
// The parser's thread; allocates.
template <class Pass>
bool ParseWithPluginConstants(const IPluginGUIConnections& connections, SkinEngine::CSkinParser& parser, Pass&& pass)
{
    DefinePluginSkinConstants(connections, parser);
    return pass();
}

// The change listeners the publication connects (each may be null).
struct CPluginSkinListeners
{
    Core::ICommand* stateChanged = nullptr;
    Core::ICommand* valueChanged = nullptr;
    Core::ICommand* midiInputEdited = nullptr;
    Core::ICommand* midiOutputEdited = nullptr;
};

using CNamedActions = std::vector<std::pair<const char*, DataModel::Objects::IConstAction*>>;
using CNamedObjects = std::vector<std::pair<const char*, Core::IDestroy*>>;

// The window's publication step, between the pre-parse and the build: the plug-in's objects
// (ExposePluginObjects), then each non-null action under its name (not owned: the caller keeps it),
// then each non-null object of objects (may be null) in a dynamic object of the model's dictionary,
// held without ownership under kLastMessageMemberName, then the exposed objects of each other model
// through cross-thread proxies (ExposeModelObjectsMT; each other model runs on its own thread).
// The model's thread; allocates.
void PublishPluginObjects(SkinEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                          SkinEngine::ISkinModelExposure* requests,
                          const std::vector<SkinEngine::ISkinModel*>& otherModels, const CNamedObjects* objects,
                          const CNamedActions& actions, const CPluginSkinListeners& listeners);

// Loads the document at path into model (both passes, the plug-in's objects published between them)
// with the plug-in's constants defined, and the exposed objects of otherModel (may be null) too.
// Reports through log only; false when the pre-parse (then nothing is published) or the model pass
// failed. The model's worker thread; allocates.
bool LoadPluginSkin(const char* path, SkinEngine::CSkinModel& model, const IPluginGUIConnections& connections,
                    Core::IMessageLog& log, Core::ICommand* stateChanged, Core::ICommand* valueChanged,
                    SkinEngine::CSkinModel* otherModel);

// The channel counts offered to the host: a side without channels takes the other's count, and an
// instance without any takes two of each.
void GetStemChannelCounts(const DSP::IProcessInfo& info, unsigned& inputs, unsigned& outputs);

// LoadPluginSkin for the plug-in model's loader of the skin model layer.
class CPluginSkinLoader : public SkinEngine::IPluginSkinLoader
{
public:
    bool LoadPluginSkin(const char* path, SkinEngine::CSkinModel& model, const IPluginGUIConnections& connections,
                        Core::IMessageLog& log, Core::ICommand* stateChanged, Core::ICommand* valueChanged,
                        SkinEngine::CSkinModel* otherModel) override;
};

}  // namespace Zephal::Audio::Plugin
