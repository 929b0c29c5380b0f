/*
 * Runs several skin models at once, each built, used and torn down entirely inside one worker
 * thread, and checks that none of them misbehaves. BuildAndUseAModel registers twenty persistent
 * parameters and a curve whose formula reads p0 and p1. It links the curve, writes p0 many times,
 * saves the state, overwrites p0, restores the state, and checks both p0 and the curve against the
 * last value written. The test registers the math function classes once on the main thread, then
 * starts four threads that each build five models with distinct seeds. It joins the threads before
 * reading their results.
 */
#include "Core/MemMessageLog.h"
#include "Core/XmlDataObject.h"
#include "DataModel/CaptureParam.h"
#include "Math/FormulaBuilders.h"
#include "Math/FunctionClassesRegistration.h"
#include "SkinModel/ControlSubParameters.h"
#include "SkinModel/FormulaConnections.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/SkinModelState.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CParametrizedCaptureCurve;

// Builds a model, links a formula, changes values, saves and restores its state and tears it down,
// all on the calling thread, as the plug-in's model thread does; true when every step behaved.
bool BuildAndUseAModel(int seed)
{
    CoreUtilities::CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    model.GetExposureRequests().Request("*");
    std::vector<std::string> ids;
    for (int i = 0; i < 20; ++i) {
        auto* param = new CCaptureParam;
        // The largest value written is 3*100 + 4 + 49 = 353 (thread 3, model 4, round 49), which
        // stays under this maximum.
        param->GetParamInfo().SetMax(1000.0f);
        const std::string id = std::string("p").append(std::to_string(i));
        model.RegisterParam(id.c_str(), param, 31, 1);
        model.MakePersistent(id.c_str(), true);
        ids.push_back(id);
    }
    auto* formula = CreateParametrizedFunctionFromFormula("x*p0 + p1", "x");
    const CFormulaNames names(*formula);
    auto* curve = new CParametrizedCaptureCurve(formula);
    model.RegisterCurve("curve", static_cast<CCurveKind::ConstWrapper*>(curve), 31, 1);
    CConnectCommandQueue links;
    QueueFormulaConnections(links, &model.GetObjects(), *curve, names);
    // With &&, PublishAlive is not called when linking already failed; either failure makes ok
    // false.
    bool ok = links.RunAll() && PublishAlive(model);
    model.SetEnabled(true);

    // After the loop, p0 holds seed + 49, the value written in the last round.
    for (int round = 0; round < 50; ++round)
        FindParameter(&model.GetObjects(), "p0", false)->Set(static_cast<float>(seed + round));
    Serialization::CXmlDataObject saved("Model");
    ok = model.Serialize(saved) && ok;
    // Zeroing p0 between Serialize and DeSerialize means the check below can only pass if the
    // restore really wrote the saved value back.
    FindParameter(&model.GetObjects(), "p0", false)->Set(0.0f);
    ok = model.DeSerialize(saved) && ok;
    ok = ok && FindParameter(&model.GetObjects(), "p0", false)->Get() == static_cast<float>(seed + 49);
    // At x = 1 the formula gives p0 + p1; it equals seed + 49 only because p1 is never written
    // here.
    ok = ok && curve->Get().Evaluate(1.0f) == static_cast<float>(seed + 49);
    model.DisconnectAll();
    model.Clear();
    // Any message in the log, of any type, counts as a failure.
    return ok && log.GetAllMessagesCount() == 0;
}

TEST(SkinModelThreads, ModelsLiveEntirelyOnTheirOwnThreads)
{
    // Done once, before any worker thread starts.
    Math::RegisterFunctionClasses();
    constexpr int kThreads = 4;
    // Each thread writes only its own slot, and the slots are read only after every join.
    bool results[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &results] {
            bool ok = true;
            for (int i = 0; i < 5; ++i)
                ok = BuildAndUseAModel(t * 100 + i) && ok;
            results[t] = ok;
        });
    for (std::thread& thread : threads)
        thread.join();
    for (bool ok : results)
        EXPECT_TRUE(ok);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
