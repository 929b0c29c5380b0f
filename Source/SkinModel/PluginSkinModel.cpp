#include "SkinModel/PluginSkinModel.h"

#include "Plugin/AudioPluginDataPath.h"
#include "SkinModel/SkinModelFactory.h"
#include "SkinParser/SkinParser.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace Zephal::SkinEngine {

namespace {

// Names of the plug-in's own objects (outputs, inputs, MIDI objects) as skins refer to them.
bool IsPluginObjectName(const char* id)
{
    return id != nullptr && std::strchr(id, '*') == nullptr &&
           (std::strncmp(id, "dsp.", 4) == 0 || std::strncmp(id, "midi.", 5) == 0);
}

// Forwards the document's exposure requests to the model and logs, with the file and line that name
// it, every plug-in object the document asks for: those are not exposed to model documents yet, so
// the link that needs one fails, and without this message the model would vanish unexplained.
class CPluginObjectsReport : public ISkinModelExposure
{
public:
    CPluginObjectsReport(ISkinModelExposure& requests, const CSkinParser& parser, Core::IMessageLog& log)
        : m_Requests(requests), m_Parser(parser), m_Log(log)
    {
    }

    void Request(const char* id) override
    {
        m_Requests.Request(id);
        if (!IsPluginObjectName(id) || !m_Reported.insert(id).second)
            return;
        const std::string message = std::string(m_Parser.GetCurrentFile()) + ", line " +
                                    std::to_string(m_Parser.GetCurrentLine()) + ": " + id +
                                    ": objects of the plug-in are not exposed to model documents.";
        m_Log.Log(Core::IMessageLog::kError, message.c_str(), 0);
    }
    int GetRequestedParts(const char* id) override { return m_Requests.GetRequestedParts(id); }
    int GetRequestedSubParts(const char* id, const char* prefix, const char* property) override
    {
        return m_Requests.GetRequestedSubParts(id, prefix, property);
    }
    int GetRequestedObjectParts(const char* id) override { return m_Requests.GetRequestedObjectParts(id); }
    int GetRequestedCurveParts(const char* id) override { return m_Requests.GetRequestedCurveParts(id); }
    int GetRequestedSurfaceParts(const char* id) override { return m_Requests.GetRequestedSurfaceParts(id); }
    bool IsRequested(const char* id) override { return m_Requests.IsRequested(id); }

private:
    ISkinModelExposure& m_Requests;
    const CSkinParser& m_Parser;
    Core::IMessageLog& m_Log;
    std::set<std::string> m_Reported;
};

}  // namespace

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

void CPluginSkinModel::NotifyStateChanged()
{
    dynamic_cast<Core::INotify&>(m_Model.GetStateChangedEventProvider()).Notify();
}

void CPluginSkinModel::NotifyChange()
{
    dynamic_cast<Core::INotify&>(m_Model.GetPersistentValueChangedEventProvider()).Notify();
}

// With connections and a skin loader the document sees the plug-in's own objects and the shared
// model's exposed ones. Without a skin loader only the shared model's are published: a document
// naming a plug-in object then gets an error that says where.
std::unique_ptr<Audio::Plugin::IPluginSkinModel>
CPluginModelLoader::LoadModel(const char* path, System::ITimerProvider& timers, System::IThreadInvoker& invoker,
                              const Audio::Plugin::IPluginGUIConnections* connections,
                              Audio::Plugin::IPluginSkinModel* otherModel, Core::IMessageLog& log)
{
    auto loaded = std::make_unique<CPluginSkinModel>(timers, invoker, &log);
    CSkinModel& model = loaded->GetModel();
    auto* other = dynamic_cast<CPluginSkinModel*>(otherModel);
    if (connections != nullptr && m_SkinLoader != nullptr) {
        const bool done =
            m_SkinLoader->LoadPluginSkin(path, model, *connections, log, &loaded->GetStateChangedNotifier(),
                                         &loaded->GetChangeNotifier(), other != nullptr ? &other->GetModel() : nullptr);
        if (!done)
            log.Log(Core::IMessageLog::kError, "Fatal error: model parsing failed", 0);
        model.SetMessageLog(nullptr);
        return loaded;
    }
    {
        CSkinParser parser(&log);
        // Model documents may include files from anywhere in the plug-in's data folder.
        char* dataFolder = nullptr;
        Audio::Plugin::GetPluginDataFolder(dataFolder);
        parser.SetDataFolder(dataFolder);
        delete[] dataFolder;
        CSkinModelFactory factory(&log, &parser, &model, nullptr);
        CPluginObjectsReport report(model.GetExposureRequests(), parser, log);
        factory.SetExposure(report);
        if (factory.RunPreParsePass(path)) {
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
