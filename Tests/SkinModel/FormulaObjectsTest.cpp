#include "DataModel/CaptureParam.h"
#include "Math/FormulaBuilders.h"
#include "SkinModel/FormulaConnections.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/SkinModel.h"
#include "SkinModel/support/ModelTestSupport.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CParametrizedCaptureCurve;
using DataModel::Objects::CParametrizedCaptureParam;
using Testing::Messages;
using TestSupport::CChangeCounter;

// A model with parameters and formula objects bound as the link pass binds them.
class FormulaObjectsTest : public ::testing::Test
{
protected:
    ~FormulaObjectsTest() override { m_Model.Clear(); }

    CCaptureParam& AddParam(const char* id, float value)
    {
        auto* param = new CCaptureParam;
        Testing::SetUpParam(*param, -100.0f, 100.0f, value);
        m_Model.RegisterParam(id, param, 1, 1);
        return *param;
    }
    CParametrizedCaptureCurve& AddCurve(const char* id, const char* text)
    {
        auto* formula = CreateParametrizedFunctionFromFormula(text, "x");
        const CFormulaNames names(*formula);
        auto* curve = new CParametrizedCaptureCurve(formula);
        m_Model.RegisterCurve(id, static_cast<CCurveKind::ConstWrapper*>(curve), 1, 1);
        QueueFormulaConnections(m_Links, &m_Model.GetObjects(), *curve, names);
        return *curve;
    }
    CParametrizedCaptureParam& AddFormulaParam(const char* id, const char* text)
    {
        auto* formula = CreateParametrizedConstantFromFormula(text);
        const CFormulaNames names(*formula);
        auto* param = new CParametrizedCaptureParam(formula);
        m_Model.RegisterParam(id, static_cast<CParamKind::ConstWrapper*>(param), 1, 1);
        QueueFormulaConnections(m_Links, &m_Model.GetObjects(), *param, names);
        return *param;
    }

    CoreUtilities::CMemMessageLog m_Log;
    CSkinModel m_Model{nullptr, nullptr, &m_Log};
    CConnectCommandQueue m_Links;
};

TEST_F(FormulaObjectsTest, ACurveFollowsItsParameterWithOneNotificationPerChange)
{
    CCaptureParam& k = AddParam("k", 2.0f);
    CParametrizedCaptureCurve& curve = AddCurve("curve", "x*k");
    ASSERT_TRUE(m_Links.RunAll());
    EXPECT_FLOAT_EQ(curve.Get().Evaluate(3.0f), 6.0f);

    CChangeCounter changed;
    curve.GetValueChangedEvent().AddListener(&changed);
    k.Set(3.0f);
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_FLOAT_EQ(curve.Get().Evaluate(3.0f), 9.0f);
}

TEST_F(FormulaObjectsTest, AMissingOrMistypedNameFailsTheLinkPassAndKeepsItsUnboundValue)
{
    AddParam("b", 1.0f);
    CParametrizedCaptureParam& sum = AddFormulaParam("sum", "a + 1");
    AddFormulaParam("twice", "b + b(2)");
    EXPECT_FALSE(m_Links.RunAll());
    EXPECT_FLOAT_EQ(sum.Get(), 1.0f);
    EXPECT_EQ(Messages(m_Log), (std::vector<std::string>{
                                   "0:a: Unknown identifier (object does not exist).",
                                   "0:b: Unknown read only curve identifier (wrong object type).",
                               }));
}

TEST_F(FormulaObjectsTest, CapturesOfTheSourcesMergeIntoOneGesture)
{
    CCaptureParam& a = AddParam("a", 1.0f);
    CCaptureParam& b = AddParam("b", 2.0f);
    CParametrizedCaptureParam& sum = AddFormulaParam("sum", "a + b");
    ASSERT_TRUE(m_Links.RunAll());
    CChangeCounter begun;
    CChangeCounter ended;
    sum.GetBeginCaptureEvent().AddListener(&begun);
    sum.GetEndCaptureEvent().AddListener(&ended);
    a.BeginCapture();
    b.BeginCapture();
    a.EndCapture();
    EXPECT_EQ(begun.GetCount(), 1);
    EXPECT_EQ(ended.GetCount(), 0);
    b.EndCapture();
    EXPECT_EQ(ended.GetCount(), 1);
}

TEST_F(FormulaObjectsTest, FormulasThatReadEachOtherStopAfterOnePassAroundTheCycle)
{
    CCaptureParam& seed = AddParam("seed", 1.0f);
    CParametrizedCaptureParam& first = AddFormulaParam("first", "second + seed");
    CParametrizedCaptureParam& second = AddFormulaParam("second", "first + 1");
    ASSERT_TRUE(m_Links.RunAll());
    CChangeCounter firstChanged;
    CChangeCounter secondChanged;
    first.GetValueChangedEvent().AddListener(&firstChanged);
    second.GetValueChangedEvent().AddListener(&secondChanged);
    // first -> second -> first again, whose listener that is still running is skipped: the change
    // returns to first once and goes no further.
    seed.Set(5.0f);
    EXPECT_EQ(firstChanged.GetCount(), 2);
    EXPECT_EQ(secondChanged.GetCount(), 1);
}

TEST_F(FormulaObjectsTest, DisconnectingTheModelCutsTheFormulasFromTheirSources)
{
    CCaptureParam& k = AddParam("k", 2.0f);
    CParametrizedCaptureCurve& curve = AddCurve("curve", "x*k");
    ASSERT_TRUE(m_Links.RunAll());
    CChangeCounter changed;
    curve.GetValueChangedEvent().AddListener(&changed);
    m_Model.DisconnectAll();
    k.Set(4.0f);
    EXPECT_EQ(changed.GetCount(), 0);
    EXPECT_FLOAT_EQ(curve.Get().Evaluate(3.0f), 6.0f);  // keeps the last value it was given
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
