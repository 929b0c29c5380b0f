/*
 * Tests the capture objects of the data model: the begin/end capture pairing that all six
 * capturable types share, clamping and event order of float parameters, read-only and writable
 * interfaces that share one base, the ownership rule of the constant adapter, curves and surfaces
 * that keep their own copies, and the equality rules of strings and texts. CJournal merges the
 * notifications of several events into one ordered list, so a test can check both which events
 * fired and in what order.
 */
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureString.h"
#include "DataModel/CaptureSurface.h"
#include "DataModel/CaptureText.h"
#include "DataModel/ConstantToCaptureParamAdapter.h"

#include "Support/EventRecorders.h"

#include "Math/Constant.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;
using Zephal::Core::CCapture;
using Zephal::Core::ICapture;
using Zephal::TestSupport::CChangeCounter;

// Records the order of the notifications of several events into one journal.
class CJournal
{
public:
    CChangeCounter* Listener(const char* name)
    {
        // Each listener lives in its own heap object, so pointers handed to events stay valid as
        // the vector grows.
        m_Listeners.push_back(std::make_unique<CChangeCounter>([this, name] { m_Entries.push_back(name); }));
        return m_Listeners.back().get();
    }
    const std::vector<std::string>& Entries() const { return m_Entries; }
    void Clear() { m_Entries.clear(); }

private:
    std::vector<std::unique_ptr<CChangeCounter>> m_Listeners;
    std::vector<std::string> m_Entries;
};

using Entries = std::vector<std::string>;

// Capture pairing is the same for every capturable object: run one check over all of them.
void ExpectPairedCapture(ICapture& capture)
{
    CJournal journal;
    bool capturedInBegin = false;
    bool capturedInEnd = true;
    CChangeCounter begin([&] {
        capturedInBegin = capture.IsCaptured();
        // A BeginCapture inside the begin listener must add no second begin event.
        capture.BeginCapture();  // nested: no effect
    });
    CChangeCounter end([&] {
        capturedInEnd = capture.IsCaptured();
        capture.EndCapture();
    });
    capture.GetBeginCaptureEvent().AddListener(&begin);
    capture.GetEndCaptureEvent().AddListener(&end);

    EXPECT_FALSE(capture.IsCaptured());
    // An end without a begin is ignored and fires no event.
    capture.EndCapture();
    EXPECT_EQ(end.GetCount(), 0);
    capture.BeginCapture();
    capture.BeginCapture();
    // Two BeginCapture calls, plus the one from the listener, yield a single begin event.
    EXPECT_EQ(begin.GetCount(), 1);
    EXPECT_TRUE(capture.IsCaptured());
    // The captured flag is already set when begin listeners run.
    EXPECT_TRUE(capturedInBegin);
    capture.EndCapture();
    capture.EndCapture();
    EXPECT_EQ(end.GetCount(), 1);
    // The flag is already cleared when end listeners run, and the EndCapture from the listener
    // adds no second end event.
    EXPECT_FALSE(capturedInEnd);
    EXPECT_FALSE(capture.IsCaptured());
    capture.GetBeginCaptureEvent().RemoveListener(&begin);
    capture.GetEndCaptureEvent().RemoveListener(&end);
}

TEST(CaptureTest, EveryCapturableObjectPairsItsGestures)
{
    CCapture capture;
    CCaptureParam param;
    CCaptureCurve curve;
    CCaptureSurface surface;
    CCaptureString string;
    CCaptureText text;
    // Every object goes through the same ICapture interface, so the pairing rules are identical
    // for all six.
    for (ICapture* object : std::initializer_list<ICapture*>{&capture, &param, &curve, &surface, &string, &text})
        ExpectPairedCapture(*object);
}

TEST(CaptureParamTest, NewParameterHasAnEmptyRange)
{
    CCaptureParam param;
    CJournal journal;
    param.GetValueChangedEvent().AddListener(journal.Listener("changed"));
    param.GetValueSetEvent().AddListener(journal.Listener("set"));
    EXPECT_EQ(param.Get(), 0.0f);
    EXPECT_EQ(param.GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(param.GetInfo().GetMax(), 0.0f);
    param.Set(5.0f);
    // The default range is 0..0, so 5 clamps to 0, the value already stored.
    EXPECT_EQ(param.Get(), 0.0f);
    // The set event fires on every Set; changed fires only when the stored value differs, so here
    // only "set".
    EXPECT_EQ(journal.Entries(), (Entries{"set"}));
}

TEST(CaptureParamTest, ClampingTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct SCase
    {
        float min, max, start, input, stored;
        Entries events;
    };
    // Where both fire, changed comes before set. NaN and +inf store the max and -inf the min; with
    // the inverted range 5..1 every input stores 1, equal to the start, so only "set" fires.
    const SCase cases[] = {
        {0, 10, 3, 3, 3, {"set"}},
        {0, 10, 3, 12, 10, {"changed", "set"}},
        {0, 10, 3, -1, 0, {"changed", "set"}},
        {0, 10, 3, 7.5f, 7.5f, {"changed", "set"}},
        {0, 10, 3, nan, 10, {"changed", "set"}},
        {0, 10, 3, inf, 10, {"changed", "set"}},
        {0, 10, 3, -inf, 0, {"changed", "set"}},
        {5, 1, 1, 3, 1, {"set"}},
        {5, 1, 1, 100, 1, {"set"}},
        {5, 1, 1, -100, 1, {"set"}},
    };
    for (const SCase& c : cases) {
        CCaptureParam param;
        // The range is first widened to include the start so that Set stores it unclamped, then
        // narrowed to the case's range.
        param.GetParamInfo().SetMin(std::min(c.min, c.start));
        param.GetParamInfo().SetMax(std::max(c.max, c.start));
        param.Set(c.start);
        param.GetParamInfo().SetMin(c.min);
        param.GetParamInfo().SetMax(c.max);
        // Narrowing the range does not move the stored value.
        ASSERT_EQ(param.Get(), c.start);

        CJournal journal;
        float seenInChanged = -999.0f;
        CChangeCounter reader([&] { seenInChanged = param.Get(); });
        param.GetValueChangedEvent().AddListener(journal.Listener("changed"));
        param.GetValueChangedEvent().AddListener(&reader);
        param.GetValueSetEvent().AddListener(journal.Listener("set"));
        param.Set(c.input);
        EXPECT_EQ(param.Get(), c.stored) << c.min << ".." << c.max << " <- " << c.input;
        EXPECT_EQ(journal.Entries(), c.events) << c.input;
        if (reader.GetCount() > 0) {
            EXPECT_EQ(seenInChanged, c.stored);  // stored before the listeners run
        }
    }
}

TEST(CaptureParamTest, ChangedRangeDoesNotReclamp)
{
    CCaptureParam param;
    param.GetParamInfo().SetMax(10.0f);
    param.Set(8.0f);
    CChangeCounter changed;
    param.GetValueChangedEvent().AddListener(&changed);
    param.GetParamInfo().SetMax(5.0f);
    // Lowering the max leaves 8 in place and announces nothing.
    EXPECT_EQ(param.Get(), 8.0f);
    EXPECT_EQ(changed.GetCount(), 0);
    param.Set(8.0f);
    // The next Set, even of the same 8, clamps to the new max of 5 and announces the change.
    EXPECT_EQ(param.Get(), 5.0f);
    EXPECT_EQ(changed.GetCount(), 1);
}

TEST(CaptureParamTest, ReadOnlyAndWritableFacesShareOneBase)
{
    CCaptureParam param;
    param.GetParamInfo().SetMax(1.0f);
    ICaptureParam& writable = param;
    IConstCaptureParam& readOnly = param;
    Zephal::Core::TIConstValue<float>& value = param;
    // Both faces return the same event and description objects, so a listener added through one
    // face hears changes made through the other.
    EXPECT_EQ(&writable.GetValueChangedEvent(), &readOnly.GetValueChangedEvent());
    EXPECT_EQ(&static_cast<Zephal::Core::IConstCapture&>(writable),
              &static_cast<Zephal::Core::IConstCapture&>(readOnly));
    EXPECT_EQ(&writable.GetInfo(), &readOnly.GetInfo());
    writable.Set(0.25f);
    EXPECT_EQ(value.Get(), 0.25f);
    writable.BeginCapture();
    EXPECT_TRUE(readOnly.IsCaptured());
    writable.EndCapture();
}

TEST(ConstantToCaptureParamAdapterTest, ReadsTheConstantLiveAndOwnsItOnlyWhenTold)
{
    CConstantToCaptureParamAdapter empty(nullptr, false);
    // An adapter without a constant reads 0 and is never captured.
    EXPECT_EQ(empty.Get(), 0.0f);
    EXPECT_FALSE(empty.IsCaptured());

    Zephal::Math::CConstant borrowed(2.5f);
    {
        CConstantToCaptureParamAdapter adapter(&borrowed, false);
        EXPECT_EQ(adapter.Get(), 2.5f);
        borrowed.SetValue(4.0f);
        EXPECT_EQ(adapter.Get(), 4.0f);  // evaluated on every read
    }
    EXPECT_EQ(borrowed.Evaluate(), 4.0f);  // not deleted (ASan would report it)

    // Passing true hands the new constant to the adapter, which deletes it when it is destroyed.
    CConstantToCaptureParamAdapter owning(new Zephal::Math::CConstant(1.0f), true);
    IConstCaptureParam& face = owning;
    EXPECT_EQ(face.Get(), 1.0f);
    EXPECT_EQ(&face.GetInfo(), &owning.GetParamInfo());
}

TEST(CaptureCurveTest, StartsAsIdentityAndAnnouncesEveryAssignmentOfAnOwnCopy)
{
    CCaptureCurve curve;
    // The default curve is the identity: 0.3 maps to 0.3.
    EXPECT_FLOAT_EQ(curve.Get().Evaluate(0.3f), 0.3f);
    CChangeCounter changed;
    curve.GetValueChangedEvent().AddListener(&changed);

    Zephal::Math::CConstantFunction function(2.0f);
    curve.Set(function);
    curve.Set(function);
    // Unlike CCaptureParam, assigning an equal function still announces, once per Set.
    EXPECT_EQ(changed.GetCount(), 2);
    // The curve keeps its own copy, so later changes to the argument do not reach it.
    EXPECT_NE(&curve.Get(), &function);
    function.SetValue(9.0f);
    EXPECT_FLOAT_EQ(curve.Get().Evaluate(0.0f), 2.0f);

    curve.Set(curve.Get());  // safe: cloned before the old one goes
    EXPECT_EQ(changed.GetCount(), 3);
    EXPECT_FLOAT_EQ(curve.Get().Evaluate(0.0f), 2.0f);

    ICaptureCurve& writable = curve;
    IConstCaptureCurve& readOnly = curve;
    EXPECT_EQ(&writable.GetInfo(), &readOnly.GetInfo());
    EXPECT_EQ(&readOnly.GetInfo(), &curve.GetCurveInfo());
}

TEST(CaptureCurveTest, ReadOnlyCurveOwnsOnlyWhatItIsGiven)
{
    Zephal::Math::CConstantFunction borrowed(3.0f);
    {
        CConstCaptureCurve curve(&borrowed, false);
        // A borrowed function is used in place, not copied, and is not deleted with the curve.
        EXPECT_EQ(&curve.Get(), &borrowed);
    }
    EXPECT_FLOAT_EQ(borrowed.Evaluate(0.0f), 3.0f);
    CConstCaptureCurve owning(new Zephal::Math::CConstantFunction(1.0f), true);
    EXPECT_FLOAT_EQ(owning.Get().Evaluate(5.0f), 1.0f);
    CConstCaptureCurve fallback(nullptr, false);
    // A null function falls back to the identity: 0.7 maps to 0.7.
    EXPECT_FLOAT_EQ(fallback.Get().Evaluate(0.7f), 0.7f);
}

TEST(CaptureSurfaceTest, StartsAsAverageAndKeepsCopies)
{
    CCaptureSurface surface;
    // The default surface averages its inputs: (1 + 3) / 2 = 2.
    EXPECT_FLOAT_EQ(surface.Get().Evaluate(1.0f, 3.0f), 2.0f);
    CChangeCounter changed;
    surface.GetValueChangedEvent().AddListener(&changed);
    Zephal::Math::CConstantBinaryFunction function(5.0f);
    surface.Set(function);
    // Assigning the surface its own function still announces, which gives the second count.
    surface.Set(surface.Get());
    EXPECT_EQ(changed.GetCount(), 2);
    EXPECT_FLOAT_EQ(surface.Get().Evaluate(0.0f, 0.0f), 5.0f);
    CConstCaptureSurface fallback(nullptr, false);
    // The fallback for a null function is the same average: (2 + 4) / 2 = 3.
    EXPECT_FLOAT_EQ(fallback.Get().Evaluate(2.0f, 4.0f), 3.0f);
    EXPECT_EQ(&static_cast<IConstCaptureSurface&>(surface).GetInfo(), &surface.GetSurfaceInfo());
}

// A string that records the texts its StoreValue sees and checks that listeners run after it.
class CRecordingString : public CCaptureString
{
public:
    std::vector<std::string> stored;

protected:
    void StoreValue(const char* text) override
    {
        CCaptureString::StoreValue(text);
        // Read after the base class stores the text, so each entry is what was actually stored.
        stored.push_back(Get());
    }
};

TEST(CaptureStringTest, EqualTextsAreSuppressedAndStoreValueRunsBeforeListeners)
{
    CRecordingString string;
    EXPECT_STREQ(string.Get(), "");
    std::vector<std::string> seen;
    CChangeCounter changed([&] {
        EXPECT_EQ(string.stored.size(), seen.size() + 1);  // StoreValue already ran
        seen.push_back(string.Get());
    });
    string.GetValueChangedEvent().AddListener(&changed);

    string.Set(nullptr);  // "" on "": nothing
    // Only a text different from the stored one reaches StoreValue; null counts as "", so of these
    // calls only "a" and the later nullptr store anything.
    string.Set("a");
    string.Set("a");
    string.Set(nullptr);
    string.Set("");
    EXPECT_EQ(string.stored, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(seen, (std::vector<std::string>{"a", ""}));
    EXPECT_STREQ(string.Get(), "");

    IConstCaptureString& readOnly = string;
    EXPECT_EQ(&readOnly.GetInfo(), &string.GetStringInfo());
}

TEST(CaptureTextTest, EveryAssignmentIsAnnounced)
{
    CCaptureText text(nullptr);
    EXPECT_STREQ(text.GetText(), "");
    CChangeCounter changed;
    text.GetValueChangedEvent().AddListener(&changed);
    // Every assignment announces, equal or not: SetText, Set and a reassignment of its own text
    // give three.
    text.SetText("a");
    text.Set("a");
    text.SetText(text.GetText());
    EXPECT_EQ(changed.GetCount(), 3);
    EXPECT_STREQ(text.Get(), "a");
    // A null text is stored as "" and is announced too.
    text.SetText(nullptr);
    EXPECT_STREQ(text.GetText(), "");
    EXPECT_EQ(changed.GetCount(), 4);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
