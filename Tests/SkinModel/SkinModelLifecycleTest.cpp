/*
 * Lifecycle tests for CSkinModel: Clear destroys the objects the model was handed in reverse order
 * of registration, and DisconnectAll detaches the model from sources it does not own. Once
 * DisconnectAll has run, those sources can change or be destroyed before Clear runs, without the
 * model or its wrappers being notified.
 */
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureParamLink.h"
#include "Math/FormulaBuilders.h"
#include "SkinModel/ControlSubParameters.h"
#include "SkinModel/FormulaConnections.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/SkinModel.h"
#include "SkinModel/support/ModelTestSupport.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CParametrizedCaptureCurve;
using Testing::CJournal;
using Testing::CTrackedParam;

// These tests are about what the sanitizers see: no wrapper touches a source after it is gone.

TEST(SkinModelLifecycle, OwnedObjectsGoNewestFirstSoSubObjectsLeaveBeforeTheirParameter)
{
    CJournal journal;
    auto model = std::make_unique<CSkinModel>(nullptr, nullptr, nullptr);
    model->GetExposureRequests().Request("*");
    auto* first = new CTrackedParam(journal, "first");
    auto* second = new CTrackedParam(journal, "second");
    // Registered this way, the model deletes both objects when Clear runs, and the journal records
    // each deletion.
    ASSERT_TRUE(model->RegisterParam("first", static_cast<CCaptureParam*>(first), 31, 1));
    ASSERT_TRUE(model->RegisterParam("second", static_cast<CCaptureParam*>(second), 31, 1));
    model->Clear();
    // The parameter registered last is destroyed first.
    EXPECT_EQ(journal, (CJournal{"second", "first"}));
    model.reset();
    // Destroying the model adds no entry, because Clear has already destroyed both objects.
    EXPECT_EQ(journal.size(), 2u);
}

TEST(SkinModelLifecycle, SourcesThatOutliveTheModelAreLeftWithoutListeners)
{
    CCaptureParam source;  // predates the model and outlives it
    Testing::SetUpParam(source, 0.0f, 10.0f, 1.0f);
    CCaptureParamLink link;
    TestSupport::CChangeCounter sourceListener;
    source.GetValueChangedEvent().AddListener(&sourceListener);
    {
        CSkinModel model(nullptr, nullptr, nullptr);
        model.GetExposureRequests().Request("*");
        // Unlike the first test, this source lives on the stack and must survive the model.
        model.RegisterParam("k", &source, 31, 0);
        auto* formula = CreateParametrizedFunctionFromFormula("x*k", "x");
        const CFormulaNames names(*formula);
        auto* curve = new CParametrizedCaptureCurve(formula);
        model.RegisterCurve("curve", static_cast<CCurveKind::ConstWrapper*>(curve), 1, 1);
        CConnectCommandQueue links;
        // Queues commands that connect the formula's names, such as k, to model objects; RunAll
        // makes those connections.
        QueueFormulaConnections(links, &model.GetObjects(), *curve, names);
        ASSERT_TRUE(links.RunAll());
        link.SetEnabled(true);
        ASSERT_TRUE(PublishEnabled(model, "lnk", nullptr, link));
        // DisconnectAll runs before Clear, so neither the curve nor the link is still listening to
        // the source when the model goes away.
        model.DisconnectAll();
        model.Clear();
    }
    source.Set(5.0f);
    source.GetParamInfo().SetMax(20.0f);
    link.SetEnabled(false);
    // Only the test's own listener remains on the source, so one change gives a count of 1.
    EXPECT_EQ(sourceListener.GetCount(), 1);
}

TEST(SkinModelLifecycle, ACallerMayDestroyItsObjectsBetweenDisconnectAllAndClear)
{
    auto source = std::make_unique<CCaptureParam>();
    auto link = std::make_unique<CCaptureParamLink>();
    CSkinModel model(nullptr, nullptr, nullptr);
    model.GetExposureRequests().Request("*");
    model.RegisterParam("plugin.gain", source.get(), 31, 0);
    ASSERT_TRUE(PublishEnabled(model, "lnk", nullptr, *link));
    model.DisconnectAll();
    // The caller's objects are destroyed after DisconnectAll but before Clear.
    source.reset();
    link.reset();
    // The max sub-object can still be read after its source is gone, and it reads 0.
    EXPECT_EQ(FindObject<IConstCaptureParam>(&model.GetObjects(), "plugin.gain.max", false)->Get(), 0.0f);
    model.Clear();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
