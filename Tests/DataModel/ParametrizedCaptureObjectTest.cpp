/*
 * Typed and plain test cases check the parametrized capture objects for a constant, a curve and a
 * surface. Each object takes a compiled formula, binds its named constant, function and
 * binary-function parameters to other model objects, and recomputes and announces when a bound
 * source changes. The tests also check that the capture gestures of the sources merge into one
 * announced gesture, while the object itself never reads as captured. MakeParam, MakeCurve and
 * MakeSurface build the sources, and CRecorder writes each announcement to a journal. The Kind
 * structs give each object type a formula and a reader, so one typed test body covers all three
 * objects.
 */
#include "DataModel/ParametrizedCaptureObject.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureSurface.h"

#include "Support/EventRecorders.h"

#include "Math/FormulaBuilders.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;
using Zephal::Core::CEventProvider;
using Zephal::Core::IEventProvider;
using Zephal::Math::IBinaryFunction;
using Zephal::Math::IFunction;
using Zephal::Math::TIParametrizedFunction;
using Zephal::TestSupport::CChangeCounter;

using Journal = std::vector<std::string>;

// A parameter of the data model with a range wide enough for every value set here.
std::unique_ptr<CCaptureParam> MakeParam(float value)
{
    auto param = std::make_unique<CCaptureParam>();
    // The range is set before the value, so Set runs against these bounds and not the default
    // ones; the values set in these tests run from -4 to 20.
    param->GetParamInfo().SetMin(-1000.0f);
    param->GetParamInfo().SetMax(1000.0f);
    param->Set(value);
    return param;
}

std::unique_ptr<CCaptureCurve> MakeCurve(const char* formula)
{
    auto curve = std::make_unique<CCaptureCurve>();
    // The formula is compiled with x as its only variable, and the unique_ptr releases the
    // compiled function when MakeCurve returns.
    std::unique_ptr<IFunction> function(CreateFunctionFromFormula(formula, "x"));
    curve->Set(*function);
    return curve;
}

std::unique_ptr<CCaptureSurface> MakeSurface(const char* formula)
{
    auto surface = std::make_unique<CCaptureSurface>();
    // Only the built binary function is handed to the surface, and the parametrized wrapper that
    // owns it is released on return.
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> built(
        CreateParametrizedBinaryFunctionFromFormula(formula, "x", "y"));
    surface->Set(*built->GetFunction());
    return surface;
}

// A source announcing a value change it did not make, as some model objects do.
void AnnounceWithoutChange(IEventProvider& event)
{
    // A reference dynamic_cast throws std::bad_cast if the provider is not a CEventProvider.
    // Notify then fires every listener while the value stays as it was.
    dynamic_cast<CEventProvider&>(event).Notify();
}

// Records what a captured object announces, one journal line per notification.
class CRecorder
{
public:
    // The capture and value interfaces are taken separately, and every test here passes the same
    // object for both. Each listener appends the prefix followed by "captured", "released" or
    // "value". The lambdas capture this, so the recorder must stay at the address where it was
    // built.
    CRecorder(Zephal::Core::IConstCapture& capture, Zephal::Core::IValueChangedEventProvider& value,
              const char* prefix = "")
        : m_Captured([this, prefix] { journal.push_back(std::string(prefix) + "captured"); }),
          m_Released([this, prefix] { journal.push_back(std::string(prefix) + "released"); }),
          m_Changed([this, prefix] { journal.push_back(std::string(prefix) + "value"); })
    {
        capture.GetBeginCaptureEvent().AddListener(&m_Captured);
        capture.GetEndCaptureEvent().AddListener(&m_Released);
        value.GetValueChangedEvent().AddListener(&m_Changed);
    }

    // Compares whole lines, so a recorder built with a prefix needs that prefix in what, or it
    // counts nothing.
    int Count(const char* what) const
    {
        int count = 0;
        for (const std::string& line : journal)
            count += line == what ? 1 : 0;
        return count;
    }

    Journal journal;

private:
    CChangeCounter m_Captured;
    CChangeCounter m_Released;
    CChangeCounter m_Changed;
};

// The three kinds, each with the formula 2a + b in its own form and its value read at a point where
// that formula gives 2a + b.
struct CParamKind
{
    using Object = CParametrizedCaptureParam;
    static constexpr const char* kLinear = "a*2 + b";
    // No parameter names appear in any of the kConstantOnly formulas, and the curve and surface
    // forms multiply their variables by zero, so every kind reads 7 at any point.
    static constexpr const char* kConstantOnly = "3 + 4";
    // Returns a raw pointer, which each test hands straight to the object's constructor and never
    // deletes itself.
    static Object::IFormula* Compile(const char* text) { return CreateParametrizedConstantFromFormula(text); }
    static float Read(const Object& object) { return object.Get(); }
};

struct CCurveKind
{
    using Object = CParametrizedCaptureCurve;
    static constexpr const char* kLinear = "a*x + b";
    static constexpr const char* kConstantOnly = "x*0 + 7";
    static Object::IFormula* Compile(const char* text) { return CreateParametrizedFunctionFromFormula(text, "x"); }
    // At x = 2, a*x + b gives 2a + b.
    static float Read(const Object& object) { return object.Get().Evaluate(2.0f); }
};

struct CSurfaceKind
{
    using Object = CParametrizedCaptureSurface;
    static constexpr const char* kLinear = "a*x + b*y";
    static constexpr const char* kConstantOnly = "x*0 + y*0 + 7";
    static Object::IFormula* Compile(const char* text)
    {
        return CreateParametrizedBinaryFunctionFromFormula(text, "x", "y");
    }
    // At (2, 1), a*x + b*y gives 2a + b.
    static float Read(const Object& object) { return object.Get().Evaluate(2.0f, 1.0f); }
};

template <class Kind>
class ParametrizedCaptureObjectKindTest : public testing::Test
{
};

using Kinds = testing::Types<CParamKind, CCurveKind, CSurfaceKind>;
// Each TYPED_TEST below runs once per kind, with TypeParam set to CParamKind, CCurveKind or
// CSurfaceKind.
TYPED_TEST_SUITE(ParametrizedCaptureObjectKindTest, Kinds);

TYPED_TEST(ParametrizedCaptureObjectKindTest, FollowsTwoBoundParameters)
{
    // Bound sources outlive the formula object's bindings: here they are made first.
    auto a = MakeParam(2.0f);
    auto b = MakeParam(1.0f);
    typename TypeParam::Object formula(TypeParam::Compile(TypeParam::kLinear));
    // The formula object is passed twice, once as the capture interface and once as the
    // value-changed provider.
    CRecorder recorder(formula, formula);
    EXPECT_EQ(TypeParam::Read(formula), 0.0f);  // unbound names read 0

    EXPECT_TRUE(formula.ConnectConstantParameter("a", a.get()));
    EXPECT_EQ(recorder.Count("value"), 1);  // each binding announces the value it sets
    // Binding a = 2 while b still reads 0 gives 2*2 + 0 = 4.
    EXPECT_EQ(TypeParam::Read(formula), 4.0f);
    EXPECT_TRUE(formula.ConnectConstantParameter("b", b.get()));
    EXPECT_EQ(recorder.Count("value"), 2);
    // With b = 1, the formula reads 2*2 + 1 = 5.
    EXPECT_EQ(TypeParam::Read(formula), 5.0f);

    a->Set(3.0f);
    // Each Set on a bound source is heard once. The count goes from 2 to 3, and the formula reads
    // 3*2 + 1 = 7.
    EXPECT_EQ(recorder.Count("value"), 3);
    EXPECT_EQ(TypeParam::Read(formula), 7.0f);
    b->Set(-4.0f);
    EXPECT_EQ(recorder.Count("value"), 4);
    // 3*2 + (-4) = 2.
    EXPECT_EQ(TypeParam::Read(formula), 2.0f);
    AnnounceWithoutChange(b->GetValueChangedEvent());  // announced again, value or not
    EXPECT_EQ(recorder.Count("value"), 5);
    EXPECT_EQ(TypeParam::Read(formula), 2.0f);
    // Set outside a gesture produces only value announcements and no captured or released lines.
    EXPECT_EQ(recorder.Count("captured") + recorder.Count("released"), 0);

    formula.Disconnect();
    a->Set(10.0f);
    // After Disconnect, the change of a to 10 is no longer heard.
    EXPECT_EQ(recorder.Count("value"), 5);
    EXPECT_EQ(TypeParam::Read(formula), 2.0f);  // the formula keeps the values it received
}

TYPED_TEST(ParametrizedCaptureObjectKindTest, FormulaWithoutNamesNeverChanges)
{
    typename TypeParam::Object formula(TypeParam::Compile(TypeParam::kConstantOnly));
    CRecorder recorder(formula, formula);
    auto param = MakeParam(5.0f);
    auto curve = MakeCurve("x");
    auto surface = MakeSurface("x");
    // In the curve and surface kinds, x is the formula's own variable, not a parameter name, so
    // binding it fails for every kind.
    EXPECT_FALSE(formula.ConnectConstantParameter("x", param.get()));
    EXPECT_FALSE(formula.ConnectFunctionParameter("x", curve.get()));
    EXPECT_FALSE(formula.ConnectBinaryFunctionParameter("x", surface.get()));
    // A full gesture on the rejected source must leave the journal empty.
    param->BeginCapture();
    param->Set(6.0f);
    param->EndCapture();
    EXPECT_TRUE(recorder.journal.empty());
    EXPECT_EQ(TypeParam::Read(formula), 7.0f);
}

// The published object is the formula's own built object, and every face of the formula object
// shares one captured-object base.
TYPED_TEST(ParametrizedCaptureObjectKindTest, OneObjectBehindEveryFace)
{
    using Object = typename TypeParam::Object;
    using ValueType = typename Object::ValueType;
    using Info = typename Object::InfoType;
    using IConstObject = TIConstCaptureObject<ValueType, Info>;
    using IWrapper = TIConstCaptureObjectWrapper<ValueType, Info>;

    auto* compiled = TypeParam::Compile(TypeParam::kLinear);
    // The built object is taken before the compiled formula is given to the constructor, so it can
    // be compared afterwards.
    auto* built = compiled->GetFunction();
    Object formula(compiled);
    // For the curve and surface, Get must return the built function itself, compared by address.
    // For the parameter kind, ValueType is float, so the values are compared instead.
    if constexpr (!std::is_same_v<ValueType, float>) {
        EXPECT_EQ(&formula.Get(), built);
    } else {
        EXPECT_EQ(formula.Get(), built->Evaluate());
    }

    IWrapper& wrapper = formula;
    IConstObject& throughWrapper = wrapper;
    IConstObject& throughBase = formula;
    // Equal addresses show that the conversion through the wrapper interface and the direct
    // conversion reach the same base subobject.
    EXPECT_EQ(&throughWrapper, &throughBase);
    Zephal::Core::IConstCapture& captureThroughWrapper = wrapper;
    Zephal::Core::IConstCapture& captureThroughBase = throughBase;
    EXPECT_EQ(&captureThroughWrapper, &captureThroughBase);
    // Both paths yield the same value-changed provider, so a listener added through either one
    // hears the same notifications.
    EXPECT_EQ(&wrapper.GetValueChangedEvent(), &throughBase.GetValueChangedEvent());

    auto a = MakeParam(1.0f);
    // The binding's own announcement comes before the counter is registered, so the count starts
    // at 0.
    formula.ConnectConstantParameter("a", a.get());
    CChangeCounter changed;
    throughBase.GetValueChangedEvent().AddListener(&changed);
    Zephal::Core::IDisconnect& disconnect = formula;
    disconnect.Disconnect();  // reaches the formula object's own Disconnect
    a->Set(2.0f);
    EXPECT_EQ(changed.GetCount(), 0);
}

TEST(ParametrizedCaptureObjectTest, FunctionParameterBoundToCurve)
{
    auto square = MakeCurve("x*x");
    CParametrizedCaptureCurve formula(CreateParametrizedFunctionFromFormula("f(x) + 1", "x"));
    CParametrizedCaptureParam atPoint(CreateParametrizedConstantFromFormula("f(3)"));
    // Unbound, f(x) + 1 evaluated at 3 gives 3 + 1 = 4, and f(3) gives 3.
    EXPECT_EQ(formula.Get().Evaluate(3.0f), 4.0f);  // unbound: the identity
    EXPECT_EQ(atPoint.Get(), 3.0f);
    CRecorder recorder(formula, formula);

    EXPECT_TRUE(formula.ConnectFunctionParameter("f", square.get()));
    EXPECT_TRUE(atPoint.ConnectFunctionParameter("f", square.get()));
    // After binding f to x*x: 9 + 1 = 10 at 3, and f(3) = 9.
    EXPECT_EQ(formula.Get().Evaluate(3.0f), 10.0f);
    EXPECT_EQ(atPoint.Get(), 9.0f);

    std::unique_ptr<IFunction> cube(CreateFunctionFromFormula("x*x*x", "x"));
    square->Set(*cube);
    // After the source switches to x*x*x: 27 + 1 = 28, and 27.
    EXPECT_EQ(formula.Get().Evaluate(3.0f), 28.0f);
    EXPECT_EQ(atPoint.Get(), 27.0f);
    // Only the formula curve is recorded: one announcement for its binding and one for the
    // source's Set.
    EXPECT_EQ(recorder.Count("value"), 2);

    // The formula holds copies: the source may go once it is unbound.
    formula.Disconnect();
    atPoint.Disconnect();
    square.reset();
    cube.reset();
    // After the sources are gone, the formula still evaluates 2*2*2 + 1 = 9 with the cube it last
    // received.
    EXPECT_EQ(formula.Get().Evaluate(2.0f), 9.0f);
    EXPECT_EQ(atPoint.Get(), 27.0f);
}

TEST(ParametrizedCaptureObjectTest, BinaryFunctionParameterBoundToSurface)
{
    auto difference = MakeSurface("x - y");
    CParametrizedCaptureSurface formula(CreateParametrizedBinaryFunctionFromFormula("g(x, y) * 2", "x", "y"));
    CParametrizedCaptureCurve slice(CreateParametrizedFunctionFromFormula("g(x, 3)", "x"));
    // Unbound, g(5, 1) is (5 + 1)/2 = 3, doubled to 6. The slice's g(5, 3) is 4.
    EXPECT_EQ(formula.Get().Evaluate(5.0f, 1.0f), 6.0f);  // unbound: the average
    EXPECT_EQ(slice.Get().Evaluate(5.0f), 4.0f);
    CRecorder recorder(slice, slice);

    EXPECT_TRUE(formula.ConnectBinaryFunctionParameter("g", difference.get()));
    EXPECT_TRUE(slice.ConnectBinaryFunctionParameter("g", difference.get()));
    // Bound to x - y: (5 - 1)*2 = 8, and the slice gives 5 - 3 = 2.
    EXPECT_EQ(formula.Get().Evaluate(5.0f, 1.0f), 8.0f);
    EXPECT_EQ(slice.Get().Evaluate(5.0f), 2.0f);
    // Only the slice is recorded, so its binding is the single announcement so far.
    EXPECT_EQ(recorder.Count("value"), 1);

    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> product(
        CreateParametrizedBinaryFunctionFromFormula("x * y", "x", "y"));
    difference->Set(*product->GetFunction());
    // With x * y: 5*2*2 = 20, and the slice gives 5*3 = 15.
    EXPECT_EQ(formula.Get().Evaluate(5.0f, 2.0f), 20.0f);
    EXPECT_EQ(slice.Get().Evaluate(5.0f), 15.0f);
    EXPECT_EQ(recorder.Count("value"), 2);
}

TEST(ParametrizedCaptureObjectTest, OneNameOfTwoKindsBindsTwice)
{
    auto param = MakeParam(10.0f);
    auto curve = MakeCurve("x*2");
    CParametrizedCaptureCurve formula(CreateParametrizedFunctionFromFormula("a + a(x)", "x"));
    // The constant name a and the function name a bind separately, and both calls succeed.
    EXPECT_TRUE(formula.ConnectConstantParameter("a", param.get()));
    EXPECT_TRUE(formula.ConnectFunctionParameter("a", curve.get()));
    // a = 10 and a(1) = 1*2 = 2, so the formula reads 12.
    EXPECT_EQ(formula.Get().Evaluate(1.0f), 12.0f);
    // Neither binding replaced the other.
    param->Set(20.0f);
    // 20 + 2 = 22, so the constant binding still follows its source.
    EXPECT_EQ(formula.Get().Evaluate(1.0f), 22.0f);
}

// A gesture on any bound source is one gesture of the formula object, however the gestures of
// several sources overlap.
TEST(ParametrizedCaptureObjectTest, OverlappingGesturesMergeIntoOne)
{
    struct CCase
    {
        const char* name;
        std::vector<std::string> steps;  // "+a" a begins, "-a" a ends, "=a" a changes
        Journal expected;
    };
    // Nested and crossed gestures give one captured/released pair that closes only when the last
    // open source ends. An EndCapture on a source with no open gesture is ignored. Value changes
    // during a gesture appear between the pair.
    const CCase cases[] = {
        {"one gesture", {"+a", "=a", "-a"}, {"captured", "value", "released"}},
        {"nested", {"+a", "+b", "-b", "-a"}, {"captured", "released"}},
        {"crossed", {"+a", "+b", "-a", "=b", "-b"}, {"captured", "value", "released"}},
        {"one after the other", {"+a", "-a", "+b", "-b"}, {"captured", "released", "captured", "released"}},
        {"release without capture", {"-a", "+b", "-b"}, {"captured", "released"}},
    };
    for (const CCase& c : cases) {
        // Fresh sources and a fresh formula for each case, so no gesture state carries over from
        // one case to the next.
        auto a = MakeParam(1.0f);
        auto b = MakeParam(2.0f);
        CParametrizedCaptureParam formula(CreateParametrizedConstantFromFormula("a + b"));
        formula.ConnectConstantParameter("a", a.get());
        formula.ConnectConstantParameter("b", b.get());
        // The recorder is built after both bindings, so the binding announcements are not in the
        // journal.
        CRecorder recorder(formula, formula);
        for (const std::string& step : c.steps) {
            // The second character of a step picks the source, and the first character picks the
            // action.
            CCaptureParam& source = step[1] == 'a' ? *a : *b;
            if (step[0] == '+') {
                source.BeginCapture();
                // Right after any source begins a gesture, the formula still does not read as
                // captured.
                EXPECT_FALSE(formula.IsCaptured()) << c.name << " " << step;
            } else if (step[0] == '-') {
                source.EndCapture();
            } else {
                // Adds 1, so the source's value really changes and is announced.
                source.Set(source.Get() + 1.0f);
            }
        }
        EXPECT_EQ(recorder.journal, c.expected) << c.name;
        EXPECT_FALSE(formula.IsCaptured()) << c.name;
    }
}

// The merged gesture is announced, but none of the three kinds of formula object ever reads as
// captured, neither during a source's gesture nor after it.
TEST(ParametrizedCaptureObjectTest, NeverReadsAsCapturedWhileASourceIs)
{
    auto a = MakeParam(1.0f);
    auto curve = MakeCurve("x*2");
    auto surface = MakeSurface("x+y");
    CParametrizedCaptureParam param(CreateParametrizedConstantFromFormula("a + 1"));
    CParametrizedCaptureCurve function(CreateParametrizedFunctionFromFormula("f(x) + a", "x"));
    CParametrizedCaptureSurface binary(CreateParametrizedBinaryFunctionFromFormula("g(x, y) * a", "x", "y"));
    param.ConnectConstantParameter("a", a.get());
    function.ConnectFunctionParameter("f", curve.get());
    function.ConnectConstantParameter("a", a.get());
    binary.ConnectBinaryFunctionParameter("g", surface.get());
    // The curve and surface objects each have two captured sources, while the parameter object has
    // one.
    binary.ConnectConstantParameter("a", a.get());
    const struct
    {
        const char* name;
        Zephal::Core::IConstCapture& object;
        Zephal::Core::IValueChangedEventProvider& value;
    } objects[] = {{"parameter", param, param}, {"curve", function, function}, {"surface", binary, binary}};
    std::vector<std::unique_ptr<CRecorder>> recorders;
    // The recorders are built after every binding, so only the gestures reach the journals.
    for (const auto& o : objects)
        recorders.push_back(std::make_unique<CRecorder>(o.object, o.value));

    a->BeginCapture();
    curve->BeginCapture();
    surface->BeginCapture();
    for (const auto& o : objects)
        EXPECT_FALSE(o.object.IsCaptured()) << o.name;
    a->EndCapture();
    curve->EndCapture();
    surface->EndCapture();
    for (size_t i = 0; i < recorders.size(); ++i) {
        EXPECT_FALSE(objects[i].object.IsCaptured()) << objects[i].name;
        // Three overlapping source gestures become exactly one captured/released pair per object.
        // No value line appears, because no source changed.
        EXPECT_EQ(recorders[i]->journal, (Journal{"captured", "released"})) << objects[i].name;
    }
}

TEST(ParametrizedCaptureObjectTest, DisconnectEndsGestureSilently)
{
    auto a = MakeParam(2.0f);
    CParametrizedCaptureParam formula(CreateParametrizedConstantFromFormula("a * 3"));
    formula.ConnectConstantParameter("a", a.get());
    CRecorder recorder(formula, formula);
    // The binding opens the formula's gesture, so "captured" is journaled here.
    a->BeginCapture();
    formula.Disconnect();
    // Disconnect ends the merged gesture without announcing "released".
    EXPECT_FALSE(formula.IsCaptured());
    a->Set(5.0f);
    a->EndCapture();
    a->BeginCapture();
    EXPECT_EQ(recorder.journal, (Journal{"captured"}));
    // The change of a to 5, its EndCapture and the new BeginCapture all went unheard, so the
    // formula still reads 2*3 = 6.
    EXPECT_EQ(formula.Get(), 6.0f);

    // Bound again, the source's open gesture counts from the binding on.
    recorder.journal.clear();
    formula.ConnectConstantParameter("a", a.get());
    a->EndCapture();
    // Binding a source that is mid-gesture announces "captured" first and then the new value, and
    // the source's EndCapture then closes the gesture. The formula reads 5*3 = 15.
    EXPECT_EQ(recorder.journal, (Journal{"captured", "value", "released"}));
    EXPECT_EQ(formula.Get(), 15.0f);
}

// The formula object's listeners hear it in the order they registered, and a source whose three
// events are one provider shows the order in which a binding registers: captured, released, value.
TEST(ParametrizedCaptureObjectTest, RegistrationOrderIsNotificationOrder)
{
    class CSingleEventParam : public virtual IConstCaptureParam
    {
    public:
        const IConstParamInfo& GetInfo() override { return m_Info; }
        const IConstParamInfo& GetInfo() const override { return m_Info; }
        float Get() const override { return value; }
        IEventProvider& GetValueChangedEvent() override { return event; }
        // The begin, end and value events are all one provider, so a single Notify fires every
        // listener that the binding added to it.
        IEventProvider& GetBeginCaptureEvent() override { return event; }
        IEventProvider& GetEndCaptureEvent() override { return event; }
        // Although this reports not captured, the journal below shows the binding still reacting
        // to the begin event.
        bool IsCaptured() const override { return false; }

        float value = 1.0f;
        CEventProvider event;

    private:
        CParamInfo m_Info;
    };

    CSingleEventParam source;
    CParametrizedCaptureParam formula(CreateParametrizedConstantFromFormula("a + 1"));
    Journal journal;
    CChangeCounter first([&] { journal.push_back("first captured"); });
    CChangeCounter second([&] { journal.push_back("second captured"); });
    CChangeCounter third([&] { journal.push_back("third captured"); });
    CChangeCounter released([&] { journal.push_back("released"); });
    // The formula is read when the notification arrives, so the journal shows the value already
    // recomputed.
    CChangeCounter changed([&] { journal.push_back("value " + std::to_string(formula.Get())); });
    formula.GetBeginCaptureEvent().AddListener(&first);
    formula.GetBeginCaptureEvent().AddListener(&second);
    formula.GetBeginCaptureEvent().AddListener(&third);
    formula.GetEndCaptureEvent().AddListener(&released);
    formula.GetValueChangedEvent().AddListener(&changed);

    formula.ConnectConstantParameter("a", &source);
    // Drops whatever the binding announced while connecting.
    journal.clear();
    source.value = 4.0f;
    source.event.Notify();
    // The formula's listeners fire in the order they were added, and the value is 4 + 1 = 5.
    EXPECT_EQ(journal, (Journal{"first captured", "second captured", "third captured", "released", "value 5.000000"}));
}

// Connecting a name again, to the same or another source, leaves one binding; bad bindings fail
// and change nothing.
TEST(ParametrizedCaptureObjectTest, RebindingReplacesAndBadBindingsFail)
{
    auto first = MakeParam(1.0f);
    auto second = MakeParam(2.0f);
    auto curve = MakeCurve("x*5");
    CParametrizedCaptureParam formula(CreateParametrizedConstantFromFormula("a + f(1)"));
    CRecorder recorder(formula, formula);
    // With f unbound, f(1) is 1, so binding a = 1 gives 1 + 1 = 2.
    EXPECT_TRUE(formula.ConnectConstantParameter("a", first.get()));
    EXPECT_TRUE(formula.ConnectConstantParameter("a", first.get()));
    first->Set(3.0f);
    EXPECT_EQ(recorder.Count("value"), 3);  // two bindings announced, one change heard once

    EXPECT_TRUE(formula.ConnectConstantParameter("a", second.get()));
    // The new binding announces 2 + f(1) = 2 + 1 = 3.
    EXPECT_EQ(formula.Get(), 3.0f);
    first->Set(7.0f);
    first->BeginCapture();
    first->EndCapture();
    // The only new announcement since the count was 3 is the binding of second. The change and
    // gesture on first reach nothing.
    EXPECT_EQ(recorder.Count("value"), 4);
    EXPECT_EQ(recorder.Count("captured"), 0);
    second->Set(4.0f);
    // 4 + 1 = 5.
    EXPECT_EQ(formula.Get(), 5.0f);

    const struct
    {
        const char* what;
        bool connected;
    } failures[] = {
        {"name not in the formula", formula.ConnectConstantParameter("c", first.get())},
        {"name of another kind", formula.ConnectConstantParameter("f", first.get())},
        {"function name of another kind", formula.ConnectFunctionParameter("a", curve.get())},
        {"name differing in case", formula.ConnectConstantParameter("A", first.get())},
        {"null name", formula.ConnectConstantParameter(nullptr, first.get())},
        {"null source", formula.ConnectConstantParameter("a", nullptr)},
        {"null curve", formula.ConnectFunctionParameter("f", nullptr)},
        {"null surface", formula.ConnectBinaryFunctionParameter("g", nullptr)},
    };
    for (const auto& failure : failures)
        EXPECT_FALSE(failure.connected) << failure.what;
    // The failed calls announced nothing, so the count is still 5, the last announcement being
    // second's change to 4.
    EXPECT_EQ(recorder.Count("value"), 5);
    first->Set(8.0f);   // still unbound
    second->Set(6.0f);  // still bound
    EXPECT_EQ(recorder.Count("value"), 6);
    // first was not rebound by the failed calls, and 6 + 1 = 7.
    EXPECT_EQ(formula.Get(), 7.0f);
    curve->BeginCapture();
    // The curve never got bound, so its gesture does not reach the formula.
    EXPECT_FALSE(formula.IsCaptured());
}

// A binding dropped by a new binding of its name gives up its share of an open gesture; one taken
// over by the same source keeps the gesture open.
TEST(ParametrizedCaptureObjectTest, RebindingDuringGesture)
{
    auto first = MakeParam(1.0f);
    auto second = MakeParam(2.0f);
    CParametrizedCaptureParam formula(CreateParametrizedConstantFromFormula("a"));
    formula.ConnectConstantParameter("a", first.get());
    CRecorder recorder(formula, formula);

    first->BeginCapture();
    formula.ConnectConstantParameter("a", first.get());
    EXPECT_FALSE(formula.IsCaptured());
    first->EndCapture();
    // Rebinding to the same source keeps the gesture open. The binding announces its value, and
    // "released" waits for first's EndCapture.
    EXPECT_EQ(recorder.journal, (Journal{"captured", "value", "released"}));

    recorder.journal.clear();
    first->BeginCapture();
    formula.ConnectConstantParameter("a", second.get());
    EXPECT_FALSE(formula.IsCaptured());
    first->EndCapture();
    // Moving to another source releases the dropped binding's share before the new value is
    // announced. first's later EndCapture adds nothing.
    EXPECT_EQ(recorder.journal, (Journal{"captured", "released", "value"}));
}

// Formula objects are sources like any other; two that use each other stop after one pass around
// the cycle, since a listener that is running is not called again.
TEST(ParametrizedCaptureObjectTest, FormulasBoundToEachOtherSettle)
{
    CParametrizedCaptureParam plusOne(CreateParametrizedConstantFromFormula("b + 1"));
    CParametrizedCaptureParam twice(CreateParametrizedConstantFromFormula("a * 2"));
    CRecorder plusOneRecorder(plusOne, plusOne);
    CRecorder twiceRecorder(twice, twice);
    EXPECT_TRUE(plusOne.ConnectConstantParameter("b", &twice));
    EXPECT_TRUE(twice.ConnectConstantParameter("a", &plusOne));
    // plusOne reads 1; twice takes it (2) and announces; plusOne takes 2 (3) and announces; twice takes
    // 3 (6) and announces once more, which no longer reaches plusOne's running listener.
    EXPECT_EQ(plusOne.Get(), 3.0f);
    EXPECT_EQ(twice.Get(), 6.0f);
    EXPECT_EQ(plusOneRecorder.Count("value"), 2);
    EXPECT_EQ(twiceRecorder.Count("value"), 2);
    // Both are disconnected before either is destroyed, so neither is destroyed while still bound
    // to the other.
    twice.Disconnect();
    plusOne.Disconnect();
}

TEST(ParametrizedCaptureObjectTest, NullOrIncompleteFormula)
{
    auto a = MakeParam(1.0f);
    CParametrizedCaptureCurve none(nullptr);
    // With no formula, nothing can be bound.
    EXPECT_EQ(none.Get().Evaluate(3.0f), 3.0f);  // the curve's identity
    EXPECT_FALSE(none.ConnectConstantParameter("a", a.get()));

    CParametrizedCaptureSurface incomplete(new TParametrizedFunction<IBinaryFunction>());
    // An empty parametrized function has no names, so binding fails, as it does with no formula.
    EXPECT_EQ(incomplete.Get().Evaluate(1.0f, 3.0f), 2.0f);  // the surface's average
    EXPECT_FALSE(incomplete.ConnectConstantParameter("a", a.get()));
    incomplete.Disconnect();
    // Disconnect may be called repeatedly with nothing bound.
    incomplete.Disconnect();
}

// Every order of disconnection and destruction leaves no listener behind and frees the formula
// (checked by the address and leak sanitizers).
TEST(ParametrizedCaptureObjectTest, TeardownInEveryOrder)
{
    enum class EOrder
    {
        kFormulaFirst,                // destroyed while bound; the sources go on announcing
        kDisconnectThenSourcesFirst,  // the model's order: disconnect, then destroy anything
        kDisconnectFromOwnListener,   // a listener of the formula object disconnects it
        kRebindFromOwnListener,       // a listener rebinds the name whose binding is notifying
    };
    // Each order gets its own sources and formula.
    for (EOrder order : {EOrder::kFormulaFirst, EOrder::kDisconnectThenSourcesFirst, EOrder::kDisconnectFromOwnListener,
                         EOrder::kRebindFromOwnListener}) {
        auto a = MakeParam(1.0f);
        auto other = MakeParam(9.0f);
        auto f = MakeCurve("x + 1");
        auto g = MakeSurface("x * y");
        auto formula = std::make_unique<CParametrizedCaptureCurve>(
            CreateParametrizedFunctionFromFormula("a * f(x) + g(x, 2)", "x"));
        formula->ConnectConstantParameter("a", a.get());
        formula->ConnectFunctionParameter("f", f.get());
        formula->ConnectBinaryFunctionParameter("g", g.get());
        // At x = 1: a*f(1) + g(1, 2) = 1*2 + 1*2 = 4.
        EXPECT_EQ(formula->Get().Evaluate(1.0f), 4.0f);
        // The formula is captured by reference to the unique_ptr, so each call reaches the current
        // object.
        CChangeCounter reaction([&] {
            if (order == EOrder::kDisconnectFromOwnListener)
                formula->Disconnect();
            else if (order == EOrder::kRebindFromOwnListener)
                formula->ConnectConstantParameter("a", other.get());
        });
        formula->GetValueChangedEvent().AddListener(&reaction);
        a->BeginCapture();

        switch (order) {
        case EOrder::kFormulaFirst:
            // The formula is destroyed while bound and in the middle of a gesture. The sources
            // then change, end, and begin again, and none of this may reach a freed listener.
            formula.reset();
            a->Set(2.0f);
            a->EndCapture();
            // The temporary unique_ptr lives until the end of the full expression, after Set has
            // returned.
            f->Set(*std::unique_ptr<IFunction>(CreateFunctionFromFormula("x", "x")));
            g->BeginCapture();
            break;
        case EOrder::kDisconnectThenSourcesFirst:
            formula->Disconnect();
            a.reset();
            f.reset();
            g.reset();
            // After disconnecting and freeing every source, the formula keeps 4 from the values it
            // last received.
            EXPECT_EQ(formula->Get().Evaluate(1.0f), 4.0f);
            formula.reset();
            break;
        case EOrder::kDisconnectFromOwnListener:
        case EOrder::kRebindFromOwnListener:
            // The first change makes the listener disconnect or rebind, so the second change to 3
            // goes unheard.
            a->Set(2.0f);
            a->Set(3.0f);
            a->EndCapture();
            EXPECT_FALSE(formula->IsCaptured());
            // Rebinding a to other gives 9*2 + 2 = 20, since a was moved to other before the
            // change to 3. A plain disconnect keeps a = 2, giving 2*2 + 2 = 6.
            EXPECT_EQ(formula->Get().Evaluate(1.0f), order == EOrder::kRebindFromOwnListener ? 20.0f : 6.0f);
            formula->GetValueChangedEvent().RemoveListener(&reaction);
            formula.reset();
            break;
        }
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
