/*
 * Checks how one skin model's exposed objects are published into another under the name of the
 * model, a dot and the id. Publication is filtered by requests and takes one of two paths:
 * ExposeModelObjects publishes the source's own objects, and ExposeModelObjectsMT publishes
 * cross-thread proxies. Each test builds a fresh CModels pair, registers and exposes objects in
 * the source, runs one of the two calls and inspects the target's dictionary by id or by typed
 * lookup. Further tests check that a second exposure is refused and keeps the first, that
 * RemoveExposedObjects drops only ids the other model also holds, and that LoadSkinModel builds a
 * document's objects or logs a fatal message.
 */
#include "GUIHost/ModelObjectsExposure.h"
#include "Core/MemMessageLog.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureString.h"
#include "DataModel/CaptureSurface.h"
#include "SkinParser/ObjectLookup.h"

#include "Support/FakeThreading.h"
#include "Support/TestFiles.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::Audio::Plugin;
using namespace Zephal::DataModel::Objects;
using namespace Zephal::SkinEngine;
using Zephal::TestSupport::CQueueInvoker;

// A source model on one invoker and a target model on another. Both are queue invokers of the test's
// thread: a send runs at once, a post waits until the test runs the target's queue.
struct CModels
{
    // The name becomes the prefix of every published id; an empty name gives bare ids, as the
    // first test's second case shows.
    explicit CModels(const char* sourceName = "M") { source.SetName(sourceName); }

    // Registers a writable parameter (0 to 10) in the source and exposes it.
    CCaptureParam& AddParam(const char* id, int ownership = 1)
    {
        // The source receives the raw pointer; the caller gets a reference so it can write the
        // parameter and watch the target's side.
        auto* param = new CCaptureParam();
        // The minimum is 0 and the maximum 10, so the values 3 and 4 that later tests write fall
        // inside the range.
        param->GetParamInfo().SetMax(10.0f);
        // The 7 is the parts mask the cross-thread tests expect without requests: the parameter,
        // its .default and its .info.
        source.RegisterParam(id, param, 7, ownership);
        // Only exposed ids are published; an id that is registered but not exposed stays out of
        // the target, as the second test checks.
        source.Expose(id);
        return *param;
    }
    bool Has(const char* id) { return target.GetObjects().Find(id) != nullptr; }
    // Returns every id in the target's dictionary, sorted so that comparisons do not depend on the
    // iteration order; for example "M.X" sorts before "M.X.default", which sorts before
    // "M.X.info".
    std::vector<std::string> TargetIds()
    {
        std::vector<std::string> ids;
        // CreateIdIterator hands its iterator to the caller, so unique_ptr deletes it when the
        // function returns.
        std::unique_ptr<Containers::IConstValueIterator<const char*>> walk(target.GetObjects().CreateIdIterator());
        for (walk->First(); !walk->IsDone(); walk->Next())
            ids.emplace_back(walk->GetValue());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    CQueueInvoker sourceThread;
    CQueueInvoker targetThread;
    // Only the target logs, so the refusals in the second-exposure test are counted here.
    CoreUtilities::CMemMessageLog log;
    // The target goes first: its proxies unhook themselves from the source's objects.
    CSkinModel source{nullptr, &sourceThread, nullptr};
    CSkinModel target{nullptr, &targetThread, &log};
};

// Each case runs both variants. The cross-thread variant also publishes .default and .info, and
// these sort after the bare name, so front() is always the parameter itself.
TEST(ModelObjectsExposureTest, PublishedNamesAreTheModelNameADotAndTheIdOrTheBareId)
{
    struct CCase
    {
        std::string modelName;
        std::string id;
        std::string published;
    };
    // A 200-character id checks that a long name is published whole after "M.".
    const std::string longId(200, 'a');
    const CCase cases[] = {
        {"M", "X", "M.X"},
        {"", "X", "X"},
        {"plugin", "out.gain", "plugin.out.gain"},
        // Ids are names, never formats.
        {"M", "%n%s%d", "M.%n%s%d"},
        {"M", longId, "M." + longId},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.published);
        for (bool crossThread : {false, true}) {
            // Each variant gets a fresh pair, because a second exposure into the same target would
            // be refused.
            CModels models(test.modelName.c_str());
            models.AddParam(test.id.c_str());
            const bool exposed = crossThread ? ExposeModelObjectsMT(models.target, models.source, nullptr)
                                             : ExposeModelObjects(models.target, models.source, nullptr);
            EXPECT_TRUE(exposed);
            // The parameter first, then (cross-thread, without requests) its ".default" and ".info".
            ASSERT_EQ(models.TargetIds().size(), crossThread ? 3u : 1u);
            EXPECT_EQ(models.TargetIds().front(), test.published);
            // FindConstParameter finds both the shared object and a proxy, so the same check holds
            // for either variant.
            EXPECT_NE(FindConstParameter(&models.target.GetObjects(), test.published.c_str(), false), nullptr);
        }
    }
}

// With nothing exposed, nothing is published and both calls still return true.
TEST(ModelObjectsExposureTest, ASourceWithoutExposedObjectsPublishesNothingAndSucceeds)
{
    for (bool crossThread : {false, true}) {
        CModels models;
        // The id is registered but never passed to Expose.
        models.source.RegisterParam("hidden", new CCaptureParam(), 7, 1);
        EXPECT_TRUE(crossThread ? ExposeModelObjectsMT(models.target, models.source, nullptr)
                                : ExposeModelObjects(models.target, models.source, nullptr));
        EXPECT_EQ(models.TargetIds(), std::vector<std::string>{});
    }
}

// The parts a cross-thread parameter proxy is registered with: 7 without requests, else what the
// requests ask for.
TEST(ModelObjectsExposureTest, ParameterProxiesPublishTheRequestedParts)
{
    struct CCase
    {
        const char* name;
        std::vector<const char*> requests;  // empty: no requests at all
        std::vector<std::string> published;
    } cases[] = {
        {"without requests", {}, {"M.X", "M.X.default", "M.X.info"}},
        {"only the minimum", {"M.X.min"}, {"M.X.min"}},
        {"the parameter and its maximum", {"M.X", "M.X.max"}, {"M.X", "M.X.max"}},
        {"a pattern", {"M.*"}, {"M.X", "M.X.default", "M.X.info", "M.X.max", "M.X.min"}},
        {"another name", {"M.Y"}, {}},
    };
    // "M.*" also selects .min and .max, which the default mask leaves out. "M.Y" matches nothing,
    // so nothing is published, yet the call still succeeds.
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        CModels models;
        models.AddParam("X");
        CSkinModelExposure requests;
        for (const char* request : test.requests)
            requests.Request(request);
        // An empty request list is passed as nullptr rather than as an empty CSkinModelExposure;
        // nullptr is what gives the default parts.
        EXPECT_TRUE(ExposeModelObjectsMT(models.target, models.source, test.requests.empty() ? nullptr : &requests));
        EXPECT_EQ(models.TargetIds(), test.published);
    }
}

TEST(ModelObjectsExposureTest, AStringIsPublishedOnlyWhenItsOwnNameIsRequested)
{
    struct CCase
    {
        const char* request;
        bool published;
    } cases[] = {{nullptr, true}, {"M.S", true}, {"M.S.info", false}, {"M.T", false}};
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.request != nullptr ? test.request : "without requests");
        CModels models;
        auto* text = new CCaptureString();
        text->Set("hello");
        models.source.RegisterString("S", text, 7, 1);
        models.source.Expose("S");
        CSkinModelExposure requests;
        if (test.request != nullptr)
            requests.Request(test.request);
        // The return value is not checked here; the dictionary lookup below decides the case.
        ExposeModelObjectsMT(models.target, models.source, test.request != nullptr ? &requests : nullptr);
        CString* shown = FindString(&models.target.GetObjects(), "M.S", false);
        ASSERT_EQ(shown != nullptr, test.published);
        if (shown != nullptr) {
            // The value "hello" is visible through the target's entry without running the target's
            // queue.
            EXPECT_STREQ(shown->Get(), "hello");
        }
    }
}

// Each kind is seen through the writable proxy when the source offers the writable interface, and
// through the read-only one otherwise.
TEST(ModelObjectsExposureTest, TheWritableProxyIsPreferredAndAReadOnlyObjectStaysReadOnly)
{
    CModels models;
    auto* param = new CCaptureParam();
    models.source.RegisterParam("param", param, 7, 1);
    auto* constParam = new CCaptureParam();
    // Registering through the const interface means the source offers only the read-only kind, so
    // FindParameter misses the entry and FindConstParameter finds it.
    models.source.RegisterParam("const_param", static_cast<IConstCaptureParam*>(constParam), 7, 1);
    auto* curve = new CCaptureCurve();
    models.source.RegisterCurve("curve", curve, 7, 1);
    auto* constCurve = new CCaptureCurve();
    models.source.RegisterCurve("const_curve", static_cast<IConstCaptureCurve*>(constCurve), 7, 1);
    auto* constSurface = new CCaptureSurface();
    models.source.RegisterSurface("const_surface", static_cast<IConstCaptureSurface*>(constSurface), 7, 1);
    auto* text = new CCaptureString();
    models.source.RegisterString("text", text, 7, 1);
    auto* constText = new CCaptureString();
    models.source.RegisterString("const_text", static_cast<IConstCaptureString*>(constText), 7, 1);
    // The action placeholder is registered as an action; actions get no cross-thread proxy, so
    // "M.action" stays absent.
    models.source.RegisterAction("action", models.source.GetActionPlaceholder(), 0);
    for (const char* id :
         {"param", "const_param", "curve", "const_curve", "const_surface", "text", "const_text", "action"})
        models.source.Expose(id);

    EXPECT_TRUE(ExposeModelObjectsMT(models.target, models.source, nullptr));
    ISkinDynamicObjectsDictionary* objects = &models.target.GetObjects();
    EXPECT_NE(FindParameter(objects, "M.param", false), nullptr);
    EXPECT_EQ(FindParameter(objects, "M.const_param", false), nullptr);
    EXPECT_NE(FindConstParameter(objects, "M.const_param", false), nullptr);
    EXPECT_NE(FindCurve(objects, "M.curve", false), nullptr);
    EXPECT_EQ(FindCurve(objects, "M.const_curve", false), nullptr);
    EXPECT_NE(FindConstCurve(objects, "M.const_curve", false), nullptr);
    EXPECT_NE(FindConstSurface(objects, "M.const_surface", false), nullptr);
    EXPECT_NE(FindString(objects, "M.text", false), nullptr);
    EXPECT_EQ(FindString(objects, "M.const_text", false), nullptr);
    EXPECT_NE(FindConstString(objects, "M.const_text", false), nullptr);
    EXPECT_FALSE(models.Has("M.action")) << "an action has no cross-thread proxy";

    // The proxies are not the source's objects: they carry a write over to the source.
    CParameter* shown = FindParameter(objects, "M.param", false);
    // Both sides are cast to void*, ICaptureParam* first for the source, to show that the
    // published object is a separate proxy and not the source's parameter.
    EXPECT_NE(static_cast<void*>(shown), static_cast<void*>(static_cast<ICaptureParam*>(param)));
    param->GetParamInfo().SetMax(10.0f);
    // The write through the proxy reaches the source at once, because a send on a queue invoker
    // runs immediately.
    shown->Set(4.0f);
    EXPECT_EQ(param->Get(), 4.0f);
}

TEST(ModelObjectsExposureTest, ASecondExposureRefusesEveryNameAndKeepsTheFirst)
{
    for (bool crossThread : {false, true}) {
        SCOPED_TRACE(crossThread ? "cross-thread" : "same thread");
        CModels models;
        CCaptureParam& x = models.AddParam("X");
        models.AddParam("Y");
        auto expose = [&] {
            return crossThread ? ExposeModelObjectsMT(models.target, models.source, nullptr)
                               : ExposeModelObjects(models.target, models.source, nullptr);
        };
        EXPECT_TRUE(expose());
        // Kept to confirm that the refused second exposure did not replace the object under "M.X".
        Runtime::IDynamicObject* first = models.target.GetObjects().Find("M.X");
        const std::vector<std::string> before = models.TargetIds();
        const int messages = models.log.GetAllMessagesCount();

        EXPECT_FALSE(expose());
        EXPECT_EQ(models.TargetIds(), before);
        EXPECT_EQ(models.target.GetObjects().Find("M.X"), first);
        // Both variants add exactly two messages, even though the cross-thread one publishes three
        // names per parameter.
        EXPECT_EQ(models.log.GetAllMessagesCount(), messages + 2) << "each refusal logged";

        // The first publication still works; the refused proxies are gone with the target (ASan).
        x.Set(3.0f);
        models.targetThread.RunPosted();
        EXPECT_EQ(FindConstParameter(&models.target.GetObjects(), "M.X", false)->Get(), 3.0f);
    }
}

// The same-thread exposure asks the curve-parts question for every kind and publishes the source's
// own object, without sub-objects.
TEST(ModelObjectsExposureTest, TheSameThreadExposureFiltersByTheCurvePartsAndSharesTheObject)
{
    struct CCase
    {
        const char* request;
        bool published;
    } cases[] = {{"M.X", true},       {"M.X.x_info", true}, {"M.X.y_info", true}, {"M.X.min", false},
                 {"M.X.info", false}, {"M.*", true},        {"N.X", false}};
    // A parameter is filtered by curve parts here: "M.X.x_info" and "M.X.y_info" publish it, while
    // "M.X.min" and "M.X.info" do not.
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.request);
        CModels models;
        models.AddParam("X");
        CSkinModelExposure requests;
        requests.Request(test.request);
        EXPECT_TRUE(ExposeModelObjects(models.target, models.source, &requests));
        EXPECT_EQ(models.TargetIds(), test.published ? std::vector<std::string>{"M.X"} : std::vector<std::string>{});
        if (test.published) {
            // The same-thread path shares the object: the target's entry is the very pointer the
            // source exposes under "X".
            EXPECT_EQ(models.target.GetObjects().Find("M.X"), models.source.GetExposedObjects().Find("X"));
        }
    }
}

TEST(ModelObjectsExposureTest, RemoveExposedObjectsRemovesTheOtherModelsIdsOnly)
{
    CModels models;
    // These are the target's own ids; RemoveExposedObjects takes out of the target the ids that
    // the source holds.
    models.target.RegisterParam("own", new CCaptureParam(), 1, 1);
    models.target.RegisterParam("shared", new CCaptureParam(), 1, 1);
    // A source id the target lacks is ignored, and the source's ids need not be exposed.
    models.source.RegisterParam("unknown.to.target", new CCaptureParam(), 1, 1);

    RemoveExposedObjects(models.target, models.source);
    EXPECT_EQ(models.TargetIds(), (std::vector<std::string>{"own", "shared"})) << "unknown ids change nothing";

    // Once the source also holds "shared", even though it is only registered, removal takes it
    // from the target and leaves "own".
    models.source.RegisterParam("shared", new CCaptureParam(), 1, 1);
    RemoveExposedObjects(models.target, models.source);
    EXPECT_EQ(models.TargetIds(), std::vector<std::string>{"own"});

    // A model emptied of its own ids.
    RemoveExposedObjects(models.target, models.target);
    EXPECT_EQ(models.TargetIds(), std::vector<std::string>{});
}

TEST(ModelObjectsExposureTest, LoadSkinModelBuildsTheDocumentsObjectsOrReportsTheFailure)
{
    TestSupport::CScratchFolder folder;
    struct CCase
    {
        const char* name;
        const char* document;
        bool loaded;
    } cases[] = {
        // The pre-pass runs: only what the document names is built.
        {"a model",
         R"(<MODEL id="shared"><PARAM id="gain" min="0" max="4" default="2"/><PARAM id="shown" max="4"/>)"
         R"(<PARAM_LINK from="gain" to="shown"/><PARAM id="unnamed"/></MODEL>)",
         true},
        {"not a document", "<MODEL id=\"shared\"><PARAM", false},
        {"no file", nullptr, false},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The missing-file case points at a path never written, so the load fails on the file
        // rather than on the parse.
        const std::string path =
            test.document != nullptr ? folder.Write("shared.model", test.document) : folder.Path("missing.model");
        CQueueInvoker thread;
        CSkinModel model(nullptr, &thread, nullptr);
        CoreUtilities::CMemMessageLog log;
        EXPECT_EQ(LoadSkinModel(path.c_str(), model, &log), test.loaded);
        // "shown" is linked from "gain" and so reads gain's default of 2. "unnamed" is declared
        // but used by no link, so the pre-pass leaves it unbuilt.
        if (test.loaded) {
            EXPECT_STREQ(model.GetName(), "shared");
            ASSERT_NE(FindConstParameter(&model.GetObjects(), "gain", false), nullptr);
            EXPECT_EQ(FindConstParameter(&model.GetObjects(), "shown", false)->Get(), 2.0f);
            EXPECT_EQ(model.GetObjects().Find("unnamed"), nullptr);
        } else {
            // The truncated document and the missing file must both log this exact fatal text
            // somewhere among the log's entries.
            bool fatal = false;
            for (int i = 0; i < log.GetAllMessagesCount(); ++i)
                fatal = fatal || std::string(log.GetEntry(i).text.GetString()) == "Fatal error: model parsing failed";
            EXPECT_TRUE(fatal);
        }
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
