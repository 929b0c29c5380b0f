#pragma once
// The plug-in's objects published into a skin model as the plug-in window's host publishes them,
// between a skin's pre-parse and its build, and what of them the model then holds.
#include "GUIHost/PluginObjectsExposure.h"
#include "Plugin/GUIConnections.h"
#include "SkinModel/SkinModel.h"

#include <string>

namespace Zephal::SkinEngine::Testing {

// How many "dsp.input%d" and "dsp.output_curve%d" names the model holds after the publication, and
// whether every registration succeeded (a name the model already holds fails).
struct CPublishedObjects
{
    int inputs = 0;
    int curves = 0;
    bool registered = true;
};

// Publishes with the product's exposure (no change listeners) the names requests asks for (every
// name, mask 7, when null). The model owns what is made; clear or destroy it before the instance.
inline CPublishedObjects PublishInstanceObjects(const Audio::Plugin::IPluginGUIConnections& connections,
                                                ISkinModel& model, ISkinModelExposure* requests)
{
    CPublishedObjects published;
    published.registered =
        Audio::Plugin::ExposePluginObjects(connections, model, requests, nullptr, nullptr, nullptr, nullptr);
    auto count = [&model](const char* prefix, const auto* collection) {
        int found = 0;
        for (int i = 0; collection != nullptr && i < collection->GetCount(); ++i)
            found += model.GetObjects().Find((prefix + std::to_string(i)).c_str()) != nullptr ? 1 : 0;
        return found;
    };
    published.inputs = count("dsp.input", connections.GetInputParams());
    published.curves = count("dsp.output_curve", connections.GetOutputCurves());
    return published;
}

}  // namespace Zephal::SkinEngine::Testing
