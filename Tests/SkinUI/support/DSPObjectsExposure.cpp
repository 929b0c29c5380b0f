/*
 * Publishes each input parameter and output curve of the connections into the model under a name
 * built from a pattern and its index, wrapping each in a timer proxy that shares the model's timer
 * provider. For every name, the requests decide which parts to register, and a name asked for with
 * no parts is skipped. The result counts the proxies created of each kind and reports whether
 * every registration succeeded.
 */
#include "DSPObjectsExposure.h"

#include "DataModel/CaptureParamTimerProxy.h"
#include "DataModel/ConstCaptureObjectTimerProxy.h"

#include <cstdio>

namespace Zephal::SkinEngine::Testing {

namespace {

// Without requests: the object, its description and its default.
constexpr int kUnrequestedParts = 7;

using PartsQuery = int (ISkinModelExposure::*)(const char* id);

// Creates and registers one proxy per source whose name (pattern with the index) the requests ask
// for; returns how many it created, and clears registered when a registration fails.
template <class Sources, class CreateAndRegister>
int ExposeEach(Sources* sources, const char* pattern, ISkinModelExposure* requests, PartsQuery partsOf,
               CreateAndRegister createAndRegister, bool& registered)
{
    // With no sources of this kind, nothing is created and registered keeps its value.
    if (sources == nullptr)
        return 0;
    int created = 0;
    for (int index = 0; index < sources->GetCount(); ++index) {
        char name[50];
        std::snprintf(name, sizeof name, pattern, index);
        // The member pointer picks the request query for this kind of object; null requests fall
        // back to the default mask.
        const int parts = requests != nullptr ? (requests->*partsOf)(name) : kUnrequestedParts;
        if (parts == 0)
            continue;
        // The call comes before the && so every later source is still registered after one
        // failure. A failed registration is still counted as created.
        registered = createAndRegister(name, sources->GetAt(index), parts) && registered;
        ++created;
    }
    return created;
}

}  // namespace

CDSPExposure ExposeDSPObjects(const Audio::Plugin::IPluginGUIConnections& connections, ISkinModel& model,
                              ISkinModelExposure* requests)
{
    CDSPExposure exposure;
    // Fetched once and shared by the proxies of both kinds.
    System::ITimerProvider* timers = model.GetTimerProvider();
    exposure.inputs = ExposeEach(
        connections.GetInputParams(), "dsp.input%d", requests, &ISkinModelExposure::GetRequestedParts,
        [&](const char* name, ICaptureParam& param, int parts) {
            auto* proxy = new DataModel::Objects::CCaptureParamTimerProxy(param, timers);
            // The cast to the kind's proxy interface selects the registration overload for
            // writable parameters.
            return model.RegisterParam(name, static_cast<CParamKind::TimerProxy*>(proxy), parts, 1);
        },
        exposure.registered);
    exposure.curves = ExposeEach(
        connections.GetOutputCurves(), "dsp.output_curve%d", requests, &ISkinModelExposure::GetRequestedCurveParts,
        [&](const char* name, auto& holder, int parts) {
            auto* proxy = new DataModel::Objects::CConstCaptureCurveTimerProxy(holder, timers);
            // Curves register through their read-only proxy interface, so the model holds no
            // writable face for them.
            return model.RegisterCurve(name, static_cast<CCurveKind::ConstTimerProxy*>(proxy), parts, 1);
        },
        exposure.registered);
    return exposure;
}

}  // namespace Zephal::SkinEngine::Testing
