#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureParam.h"
#include "Math/Constant.h"
#include "Math/EvaluationCost.h"
#include "Math/FormulaBuilders.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsOperation.h"
#include "SkinModel/FormulaConnections.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/SkinModel.h"
#include "SkinModel/support/ModelDocument.h"
#include "SkinModel/support/ModelTestSupport.h"
#include "Support/EventRecorders.h"
#include "Support/HostileFormulas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CFormulaObjectsBudget;
using DataModel::Objects::CParametrizedCaptureCurve;
using DataModel::Objects::CParametrizedCaptureParam;
using DataModel::Objects::EBindingRefusal;
using Testing::Messages;
using TestSupport::CChangeCounter;

// A model with parameters and formula objects bound as the link pass binds them, the formula objects
// sharing the model's budget as the factory's do.
constexpr std::uint64_t kNoLimit = ~std::uint64_t(0);

// A sum of count constant functions: a function of count + 1 operations.
Math::IFunction* SumOfConstants(int count)
{
    auto* sum = new Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>(count, true);
    for (int i = 0; i < count; ++i)
        sum->SetAt(i, new Math::CConstantFunction(1.0f));
    return sum;
}

// depth proxies, each holding the next, around the identity.
Math::IFunction* NestedProxies(int depth)
{
    Math::IFunction* inner = new Math::CFunctionProxy(nullptr, false);
    for (int i = 1; i < depth; ++i)
        inner = new Math::CFunctionProxy(inner, true);
    return inner;
}

class FormulaObjectsTest : public ::testing::Test
{
protected:
    ~FormulaObjectsTest() override { m_Model.Clear(); }

    CFormulaObjectsBudget& Budget() { return *m_Model.GetFormulaObjectsBudget(); }

    CCaptureParam& AddParam(const char* id, float value)
    {
        auto* param = new CCaptureParam;
        Testing::SetUpParam(*param, -100.0f, 100.0f, value);
        m_Model.RegisterParam(id, param, 1, 1);
        return *param;
    }
    // A plain curve holding function (taken).
    CCaptureCurve& AddPlainCurve(const char* id, Math::IFunction* function)
    {
        auto* curve = new CCaptureCurve;
        curve->Set(*function);
        delete function;
        m_Model.RegisterCurve(id, static_cast<ICaptureCurve*>(curve), 1, 1);
        return *curve;
    }
    CParametrizedCaptureCurve& AddCurve(const char* id, const char* text)
    {
        auto* formula = CreateParametrizedFunctionFromFormula(text, "x");
        const CFormulaNames names(*formula);
        auto* curve = new CParametrizedCaptureCurve(formula);
        curve->SetFormulaObjectsBudget(m_Model.GetFormulaObjectsBudget(), std::string("curve ") + id);
        m_Model.RegisterCurve(id, static_cast<CCurveKind::ConstWrapper*>(curve), 1, 1);
        QueueFormulaConnections(m_Links, &m_Model.GetObjects(), *curve, names);
        return *curve;
    }
    CParametrizedCaptureParam& AddFormulaParam(const char* id, const std::string& text)
    {
        auto* formula = CreateParametrizedConstantFromFormula(text.c_str());
        const CFormulaNames names(*formula);
        auto* param = new CParametrizedCaptureParam(formula);
        param->SetFormulaObjectsBudget(m_Model.GetFormulaObjectsBudget(), std::string("param ") + id);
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

// Each limit of one binding: past it the parameter reads as unbound (the identity) and the refusal
// is noted with the object's label; within it the curve is bound.
TEST_F(FormulaObjectsTest, ABindingPastItsLimitsIsLeftUnbound)
{
    const struct
    {
        const char* name;
        Math::IFunction* source;
        EBindingRefusal refusal;
        const char* report;
    } cases[] = {
        {"within", SumOfConstants(1000), EBindingRefusal::None, nullptr},
        {"too costly", SumOfConstants(int(CFormulaObjectsBudget::kMaxBindingOperations)), EBindingRefusal::TooCostly,
         "curve f: 'source' is left unbound: one evaluation of it passes 131072 operations"},
        {"too deep", NestedProxies(int(CFormulaObjectsBudget::kMaxBindingDepth) + 1), EBindingRefusal::TooDeep,
         "curve f: 'source' is left unbound: it nests deeper than 2048 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Model.Clear();
        AddPlainCurve("source", c.source);
        CParametrizedCaptureCurve& f = AddCurve("f", "source(x) + 0.5");
        ASSERT_TRUE(m_Links.RunAll());
        EXPECT_EQ(f.GetLastRefusal(), c.refusal);
        const std::vector<std::string> reports = Budget().TakeRefusalReports();
        if (c.report == nullptr) {
            EXPECT_EQ(f.Get().Evaluate(2.0f), 1000.5f);
            EXPECT_EQ(reports, std::vector<std::string>{});
            EXPECT_EQ(Budget().GetHeldOperations(), 1001u);
        } else {
            EXPECT_EQ(f.Get().Evaluate(2.0f), 2.5f);
            EXPECT_EQ(reports, std::vector<std::string>{c.report});
            EXPECT_EQ(Budget().GetHeldOperations(), 0u);
        }
    }
}

// Many formulas over one large curve each hold a copy of it: past the model's budget the rest are
// left unbound, and what a formula held comes back when it goes, for the next binding.
TEST_F(FormulaObjectsTest, TheModelsBindingsTogetherStayWithinItsBudget)
{
    constexpr int kOperations = 100000;  // the curve's weight, with the sum node
    AddPlainCurve("large", SumOfConstants(kOperations - 1));
    CParametrizedCaptureCurve& first = AddCurve("first", "large(x)");
    CParametrizedCaptureCurve& second = AddCurve("second", "large(x)");
    CParametrizedCaptureCurve& third = AddCurve("third", "large(x) * 2");
    ASSERT_TRUE(m_Links.RunAll());
    EXPECT_EQ(first.GetLastRefusal(), EBindingRefusal::None);
    EXPECT_EQ(second.GetLastRefusal(), EBindingRefusal::None);
    EXPECT_EQ(third.GetLastRefusal(), EBindingRefusal::ModelFull);
    EXPECT_EQ(Budget().GetHeldOperations(), 2u * kOperations);
    EXPECT_EQ(third.Get().Evaluate(3.0f), 6.0f);
    EXPECT_EQ(Budget().TakeRefusalReports(),
              std::vector<std::string>{"curve third: 'large' is left unbound: the model's formulas would hold more "
                                       "than 262144 operations of the curves and surfaces bound to them"});

    first.Disconnect();
    EXPECT_EQ(Budget().GetHeldOperations(), std::uint64_t(kOperations));
    CParametrizedCaptureCurve& fourth = AddCurve("fourth", "large(x)");
    ASSERT_TRUE(m_Links.RunAll());
    EXPECT_EQ(fourth.GetLastRefusal(), EBindingRefusal::None);
    EXPECT_EQ(fourth.Get().Evaluate(0.0f), float(kOperations - 1));
    EXPECT_EQ(Budget().GetHeldOperations(), 2u * kOperations);
}

// The refusals noted for one report are at most kMaxNotedRefusals, with a count of the others.
TEST_F(FormulaObjectsTest, ANoteOfRefusalsIsBounded)
{
    CFormulaObjectsBudget budget;
    for (std::size_t i = 0; i < CFormulaObjectsBudget::kMaxNotedRefusals + 5; ++i)
        budget.NoteRefusal(TestSupport::Numbered("f", int(i)), "g", EBindingRefusal::TooDeep);
    const std::vector<std::string> reports = budget.TakeRefusalReports();
    ASSERT_EQ(reports.size(), CFormulaObjectsBudget::kMaxNotedRefusals + 1);
    EXPECT_EQ(reports.front(), "f0: 'g' is left unbound: it nests deeper than 2048 levels");
    EXPECT_EQ(reports.back(), "(and 5 more function parameters left unbound)");
    EXPECT_EQ(budget.TakeRefusalReports(), std::vector<std::string>{});
}

// Layers of formulas that each read both of the layer below: a change of a0 reaches the top of n
// layers through 2^(n-1) paths, half through a1 and half through b1, each of which sets off a change
// of its own. A few layers announce every path, as before; many announce at most
// kMaxAnnouncementsPerChange times within each of the two.
TEST_F(FormulaObjectsTest, OneChangeIsPassedOnABoundedNumberOfTimes)
{
    for (const int layers : {3, 14}) {
        SCOPED_TRACE(layers);
        m_Model.Clear();
        CCaptureParam& a0 = AddParam("a0", 1.0f);
        AddParam("b0", 1.0f);
        CParametrizedCaptureParam* top = nullptr;
        for (int k = 1; k <= layers; ++k) {
            const std::string a = TestSupport::Numbered("a", k - 1);
            const std::string b = TestSupport::Numbered("b", k - 1);
            top = &AddFormulaParam(TestSupport::Numbered("a", k).c_str(), a + " + " + b);
            AddFormulaParam(TestSupport::Numbered("b", k).c_str(), a + " - " + b);
        }
        ASSERT_TRUE(m_Links.RunAll());
        CChangeCounter changed;
        top->GetValueChangedEvent().AddListener(&changed);
        const std::uint64_t before = Budget().GetAnnouncementCount();
        a0.Set(2.0f);
        const int paths = 1 << (layers - 1);  // b0 does not change
        EXPECT_EQ(changed.GetCount(), 2 * std::min(paths / 2, CFormulaObjectsBudget::kMaxAnnouncementsPerChange));
        // Each object announces at most the bound in each of the two.
        EXPECT_LE(Budget().GetAnnouncementCount() - before,
                  std::uint64_t(2 * 2 * layers * CFormulaObjectsBudget::kMaxAnnouncementsPerChange));
        if (layers == 3) {
            EXPECT_EQ(top->Get(), 6.0f);  // a1 = 3, b1 = 1, a2 = 4, b2 = 2
        }
        top->GetValueChangedEvent().RemoveListener(&changed);
    }
}

// A formula object weighs its formula once and keeps the cost until a function parameter takes a
// new value.
TEST_F(FormulaObjectsTest, AFormulaObjectKnowsItsCost)
{
    CCaptureCurve& source = AddPlainCurve("source", SumOfConstants(9));
    CParametrizedCaptureCurve& f = AddCurve("f", "source(x) + source(2*x)");
    ASSERT_TRUE(m_Links.RunAll());
    const std::uint64_t bound = Math::MeasureEvaluationCost(f.Get(), kNoLimit).operations;
    EXPECT_EQ(f.GetEvaluationCost(kNoLimit).operations, bound);
    EXPECT_EQ(f.GetEvaluationCost(3).operations, bound);  // kept whole
    source.Set(*std::unique_ptr<Math::IFunction>(SumOfConstants(99)));
    EXPECT_EQ(f.GetEvaluationCost(kNoLimit).operations, bound + 2 * 90);
    EXPECT_EQ(Math::MeasureEvaluationCost(f.Get(), kNoLimit).operations, bound + 2 * 90);
}

// What a model's formula objects refused after a load (a binding of a later change) is not the next
// load's to report.
TEST(FormulaObjectsReports, ARefusalAfterALoadIsNotTheNextLoads)
{
    Testing::CModelDocument doc;
    doc.Write("<FORMULA_CURVE id='c' formula='x'/><FORMULA_CURVE id='d' formula='c(x)'/>");
    ASSERT_TRUE(doc.Load(false));
    doc.m_Model.GetFormulaObjectsBudget()->NoteRefusal("d", "c", EBindingRefusal::TooDeep);
    doc.m_Model.Clear();
    ASSERT_TRUE(doc.Load(false));
    EXPECT_EQ(doc.Messages(Core::IMessageLog::kError), std::vector<std::string>{});
}

// Formulas declared from the end of their chain are bound sources first: every binding is made
// once, and the chain announces once per binding, however long it is.
TEST(FormulaObjectsLinkOrder, FormulasAreBoundAfterWhatTheyRead)
{
    constexpr int kLayers = 40;
    const std::string body =
        TestSupport::FormulaLayersFromTheTop(kLayers) +
        "<PARAM id='a0' min='0' max='10' default='1'/><PARAM id='b0' min='0' max='10' default='1'/>";
    Testing::CModelDocument doc;
    doc.Write(body);
    ASSERT_TRUE(doc.Load(false));
    EXPECT_EQ(doc.m_Model.GetFormulaObjectsBudget()->GetAnnouncementCount(), std::uint64_t(4 * kLayers));
    IConstCaptureParam* a2 = doc.ConstParam("a2");
    ASSERT_NE(a2, nullptr);
    EXPECT_EQ(a2->Get(), 2.0f);  // a1 = 2, b1 = 0
}

// A function parameter left unbound refuses the load, with the element and the line that declared
// the formula object that refused it.
TEST(FormulaObjectsReports, AParameterLeftUnboundIsReportedWithTheElementAndLine)
{
    const std::string doubling = "\n" + TestSupport::DoublingFormulaCurves(20, "x+1", "\n");
    const std::string copies =
        "\n" + TestSupport::CopiesOfOneFormulaCurve(TestSupport::BalancedFormula(11, "x*x"), 30, "\n");
    const std::string full = "' is left unbound: the model's formulas would hold more than 262144 operations of the "
                             "curves and surfaces bound to them";
    // Each copy of the large formula holds its 12,286 operations: 21 fit.
    std::vector<std::string> refusedCopies;
    for (int k = 21; k < 30; ++k)
        refusedCopies.push_back("@:" + std::to_string(k + 3) + ": FORMULA_CURVE 'copy" + std::to_string(k) +
                                "': 'large" + full);
    refusedCopies.push_back("Fatal error: model parsing failed");
    const struct
    {
        const char* name;
        std::string body;
        std::vector<std::string> errors;  // "@" stands for the document's path
    } cases[] = {
        // Each holds two copies of the one before: c1 to c14 hold 2^16 copies of c0 in all.
        {"formulas that double at every step",
         doubling,
         {"@:17: FORMULA_CURVE 'c15': 'c14" + full, "Fatal error: model parsing failed"}},
        {"copies of one large formula", copies, refusedCopies},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::CModelDocument doc;
        doc.Write(c.body);
        EXPECT_FALSE(doc.Load(false));
        std::vector<std::string> expected = c.errors;
        for (std::string& error : expected)
            if (const std::size_t at = error.find('@'); at != std::string::npos)
                error.replace(at, 1, doc.GetPath());
        EXPECT_EQ(doc.Messages(Core::IMessageLog::kError), expected);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
