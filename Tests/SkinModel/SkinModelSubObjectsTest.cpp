/*
 * Checks the entries CSkinModel derives from a registered object: a parameter's .default, .min,
 * .max and .info entries, and the axis descriptions of curves and surfaces. A writable parameter's
 * bounds are themselves writable parameters whose changes rewrite the parent's description, while
 * a read-only parameter's bounds are pinned to their value. Names and change events follow the
 * parent. The last tests show that a failing sub-entry fails the registration but keeps whatever
 * was already made.
 */
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureSurface.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/SkinModel.h"
#include "SkinModel/support/ModelTestSupport.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureSurface;
using TestSupport::CChangeCounter;

class SkinModelSubObjectsTest : public ::testing::Test
{
protected:
    SkinModelSubObjectsTest() { Testing::SetUpParam(m_Gain, 0.0f, 10.0f, 5.0f); }
    ~SkinModelSubObjectsTest() override { m_Model.Clear(); }

    // Both lookups pass false, so a miss returns nullptr without logging.
    IConstCaptureParam* Const(const char* id)
    {
        return FindObject<IConstCaptureParam>(&m_Model.GetObjects(), id, false);
    }
    ICaptureParam* Writable(const char* id) { return FindParameter(&m_Model.GetObjects(), id, false); }

    CoreUtilities::CMemMessageLog m_Log;
    CCaptureParam m_Gain;
    CSkinModel m_Model{nullptr, nullptr, &m_Log};
};

TEST_F(SkinModelSubObjectsTest, TheMaximumOfAWritableParameterIsAWritableParameterOfItsOwn)
{
    ASSERT_TRUE(m_Model.RegisterParam("gain", &m_Gain, 31, 0));
    ICaptureParam* max = Writable("gain.max");
    ASSERT_NE(max, nullptr);
    // The max entry's value is the parent's maximum of 10, its range is unbounded, and its default
    // is that same 10.
    EXPECT_EQ(max->Get(), 10.0f);
    EXPECT_STREQ(max->GetInfo().GetName(), "Gain Max");
    EXPECT_EQ(max->GetInfo().GetMin(), -FLT_MAX);
    EXPECT_EQ(max->GetInfo().GetMax(), FLT_MAX);
    EXPECT_EQ(max->GetInfo().GetDefault(), 10.0f);
    EXPECT_EQ(Writable("gain.min")->GetInfo().GetDefault(), 0.0f);
    EXPECT_EQ(Writable("gain.default")->Get(), 5.0f);

    CChangeCounter changed;
    max->GetValueChangedEvent().AddListener(&changed);
    // Setting it to 20 rewrites the parent's maximum and raises one change event.
    max->Set(20.0f);
    EXPECT_EQ(m_Gain.GetInfo().GetMax(), 20.0f);
    EXPECT_EQ(max->Get(), 20.0f);
    EXPECT_EQ(changed.GetCount(), 1);
    max->Set(20.0f);  // the description announces real changes only
    EXPECT_EQ(changed.GetCount(), 1);
    const auto* info = FindObject<DataModel::Objects::IConstParamInfo>(&m_Model.GetObjects(), "gain.info", false);
    EXPECT_EQ(info, &m_Gain.GetInfo());  // the parameter's own description
}

TEST_F(SkinModelSubObjectsTest, TheBoundsOfAReadOnlyParameterArePinnedToTheirValue)
{
    ASSERT_TRUE(m_Model.RegisterParam("gain", static_cast<IConstCaptureParam*>(&m_Gain), 31, 0));
    // A read-only parameter offers no writable bound.
    EXPECT_EQ(Writable("gain.min"), nullptr);
    const IConstCaptureParam* min = Const("gain.min");
    const IConstCaptureParam* max = Const("gain.max");
    const IConstCaptureParam* defaultValue = Const("gain.default");
    ASSERT_NE(min, nullptr);
    // min's range and default collapse to its value of 0, and max's to 10.
    EXPECT_EQ(min->GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(min->GetInfo().GetMax(), 0.0f);
    EXPECT_EQ(min->GetInfo().GetDefault(), 0.0f);
    EXPECT_EQ(max->GetInfo().GetMin(), 10.0f);
    EXPECT_EQ(max->GetInfo().GetMax(), 10.0f);
    EXPECT_EQ(defaultValue->GetInfo().GetMax(), 10.0f);  // unchanged from the parameter
    EXPECT_EQ(defaultValue->Get(), 5.0f);
}

TEST_F(SkinModelSubObjectsTest, SubObjectNamesFollowTheParameterAndEveryDescriptionChangeIsAnnounced)
{
    m_Gain.GetParamInfo().SetName(nullptr);
    ASSERT_TRUE(m_Model.RegisterParam("gain", &m_Gain, 31, 0));
    // With no parameter name, each entry's name is its suffix with a leading space.
    EXPECT_STREQ(Const("gain.default")->GetInfo().GetName(), " Default");
    EXPECT_STREQ(Const("gain.min")->GetInfo().GetName(), " Min");
    EXPECT_STREQ(Const("gain.max")->GetInfo().GetName(), " Max");

    CChangeCounter defaultChanged, minChanged, maxChanged;
    Writable("gain.default")->GetValueChangedEvent().AddListener(&defaultChanged);
    Writable("gain.min")->GetValueChangedEvent().AddListener(&minChanged);
    Writable("gain.max")->GetValueChangedEvent().AddListener(&maxChanged);
    // One unit change on the parent's description raises one event on each of the three entries.
    m_Gain.GetParamInfo().SetUnit("dB");
    EXPECT_EQ(defaultChanged.GetCount(), 1);
    EXPECT_EQ(minChanged.GetCount(), 1);
    EXPECT_EQ(maxChanged.GetCount(), 1);
}

TEST_F(SkinModelSubObjectsTest, AxisDescriptionsComeTogetherAndAFailedAxisStopsTheChain)
{
    CCaptureCurve curve;
    curve.GetCurveInfo().SetXInfo(DataModel::Objects::CParamInfo(2, 10.0f, 22000.0f, 10.0f, "Hz", "", "", nullptr, 1));
    m_Model.GetExposureRequests().Request("k.y_info");
    // Requesting k.y_info makes the requested parts for k equal 2.
    const int parts = m_Model.GetExposureRequests().GetRequestedCurveParts("k");
    ASSERT_EQ(parts, 2);
    EXPECT_TRUE(m_Model.RegisterCurve("k", static_cast<ICaptureCurve*>(&curve), parts, 0));
    // Parts 2 adds both axis descriptions, x and y, but not the curve itself.
    EXPECT_EQ(FindCurve(&m_Model.GetObjects(), "k", false), nullptr);
    auto* xInfo = FindObject<DataModel::Objects::IConstParamInfo>(&m_Model.GetObjects(), "k.x_info", false);
    ASSERT_NE(xInfo, nullptr);
    EXPECT_EQ(xInfo->GetMax(), 22000.0f);
    EXPECT_NE(m_Model.GetObjects().Find("k.y_info"), nullptr);

    CCaptureSurface surface;
    CCaptureParam blocker;
    // Occupies s.x_info, so the surface's first axis entry fails.
    m_Model.RegisterParam("s.x_info", &blocker, 1, 0);
    EXPECT_FALSE(m_Model.RegisterSurface("s", static_cast<IConstCaptureSurface*>(&surface), 3, 0));
    // The surface itself stays registered, and its y and z entries are never made.
    EXPECT_NE(m_Model.GetObjects().Find("s"), nullptr);
    EXPECT_EQ(m_Model.GetObjects().Find("s.y_info"), nullptr);
    EXPECT_EQ(m_Model.GetObjects().Find("s.z_info"), nullptr);
    m_Model.Clear();
}

TEST_F(SkinModelSubObjectsTest, AFailedSubObjectFailsTheRegistrationButKeepsTheObject)
{
    CCaptureParam taken;
    // Takes gain.min before gain registers.
    m_Model.RegisterParam("gain.min", &taken, 1, 0);
    EXPECT_FALSE(m_Model.RegisterParam("gain", &m_Gain, 31, 0));
    EXPECT_NE(Writable("gain"), nullptr);
    EXPECT_NE(Writable("gain.default"), nullptr);
    EXPECT_NE(Writable("gain.max"), nullptr);  // each value sub-object is tried
    // The earlier object keeps the id, and exactly one error is logged.
    EXPECT_EQ(Writable("gain.min"), &taken);
    EXPECT_EQ(m_Log.GetMessagesCount(Core::IMessageLog::kError), 1);
    m_Model.Clear();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
