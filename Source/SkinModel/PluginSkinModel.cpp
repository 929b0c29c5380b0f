#include "SkinModel/PluginSkinModel.h"

#include "Plugin/AudioPluginDataPath.h"
#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/SkinParser.h"

#include <memory>

namespace Zephal::SkinEngine {

CPluginSkinModel::CPluginSkinModel(System::ITimerProvider& timers, System::IThreadInvoker& invoker,
                                   Core::IMessageLog* log)
    : m_Model(&timers, &invoker, log)
{
}

void CPluginModelLoader::ExposeObjectsOf(CSkinModel& other, CSkinModel& model)
{
    ISkinDynamicObjectsDictionary& exposed = other.GetExposedObjects();
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(exposed.CreateIdIterator());
    const std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject*>> entries(exposed.CreateIterator());
    for (ids->First(), entries->First(); !ids->IsDone() && !entries->IsDone(); ids->Next(), entries->Next()) {
        Core::CCharString name(other.GetName());
        if (name.GetLength() > 0)
            name.Append(".");
        name.Append(ids->GetValue());
        if (model.GetExposureRequests().IsRequested(name.GetString()))
            model.GetObjects().Register(name.GetString(), entries->GetCurrent(), false);
    }
}

// With connections the document sees the shared model's exposed objects; publishing the plug-in's
// own objects (parameters, outputs, MIDI) to a document is the window host's work, which the skin
// engine does not reach from here.
std::unique_ptr<Audio::Plugin::IPluginSkinModel>
CPluginModelLoader::LoadModel(const char* path, System::ITimerProvider& timers, System::IThreadInvoker& invoker,
                              const Audio::Plugin::IPluginGUIConnections* connections,
                              Audio::Plugin::IPluginSkinModel* otherModel, Core::IMessageLog& log)
{
    auto loaded = std::make_unique<CPluginSkinModel>(timers, invoker, &log);
    CSkinModel& model = loaded->GetModel();
    {
        CSkinParser parser(&log);
        // Model documents may include files from anywhere in the plug-in's data folder.
        char* dataFolder = nullptr;
        Audio::Plugin::GetPluginDataFolder(dataFolder);
        parser.SetDataFolder(dataFolder);
        delete[] dataFolder;
        CSkinModelFactory factory(&log, &parser, &model, nullptr);
        if (factory.RunPreParsePass(path)) {
            auto* other = dynamic_cast<CPluginSkinModel*>(otherModel);
            if (connections != nullptr && other != nullptr)
                ExposeObjectsOf(other->GetModel(), model);
            factory.RunModelPass(path, true);
        } else {
            log.Log(Core::IMessageLog::kError, "Fatal error: model parsing failed", 0);
        }
    }
    model.SetMessageLog(nullptr);  // the log is the caller's and may go now
    return loaded;
}

}  // namespace Zephal::SkinEngine
