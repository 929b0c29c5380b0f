/*
 * Tests the text views of a CCaptureParam. CParamTextViewer shows the value and unit and follows
 * changes to the value, the description and its own formatter. CParamTextControl also reads typed
 * text back into the parameter. MakeParam builds a parameter around a copied description, and
 * Expected builds the reference text from the description's formatter plus a blank and the unit.
 * The tests record announcements with CEventSequence. They check that text is announced only when
 * it changes and formatted once per change, and that Connect moves every listener to the new
 * parameter. They also check that capture calls pass through and that typed numbers are read in
 * the C locale and clamped.
 */
#include "DataModel/ParamTextViewer.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/ParamTextControl.h"

#include "Support/CommaLocale.h"
#include "Support/EventRecorders.h"

#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::DataModel::Controls::CParamTextControl;
using Zephal::DataModel::Controls::CParamTextViewer;
using Zephal::TestSupport::CEventSequence;
using Zephal::TestSupport::Names;

// The description is built with the default equal to the minimum and copied into the parameter
// with CopyFrom. The value is set afterwards, so it is stored under the final range.
std::unique_ptr<CCaptureParam> MakeParam(int type, float min, float max, float value, const char* unit = "dB")
{
    auto param = std::make_unique<CCaptureParam>();
    param->GetParamInfo().CopyFrom(CParamInfo(type, min, max, min, "Param", unit, nullptr, nullptr, 0));
    param->Set(value);
    return param;
}

// What the description's own formatter makes of a value, followed by a blank and the unit.
std::string Expected(CCaptureParam& param, float value, const std::string& unit = "dB")
{
    char* text = nullptr;
    // The text is allocated with new[] and freed here with delete[] after being copied.
    param.GetInfo().GetValueToText()->ValueToText(value, &text);
    std::string result = text;
    delete[] text;
    return result + " " + unit;
}

TEST(ParamTextViewerTest, ShowsTheValueTextAndUnitWithAFormatPerKind)
{
    struct Case
    {
        const char* name;
        int type;
        float value;
        const char* format;
    };
    const Case cases[] = {
        {"real", kParamReal, 2.5f, "%.1f"},
        {"integer", kParamInteger, 3.0f, "%.0f"},
        {"boolean", kParamBoolean, 1.0f, "%.0f"},
        {"trigger", kParamTrigger, 1.0f, "%.0f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The range 0..10 holds every test value, so no clamping changes the expected text.
        auto param = MakeParam(c.type, 0, 10, c.value);
        CParamTextViewer viewer(*param);
        EXPECT_EQ(viewer.Get(), Expected(*param, c.value));
        // The viewer's own formatter starts with one decimal for real and none for the other
        // kinds.
        EXPECT_STREQ(viewer.GetValueToText().GetFormat(), c.format);
        EXPECT_EQ(&viewer.GetParam(), param.get());
    }
    auto param = MakeParam(kParamReal, 0, 10, 2.5f);
    CParamTextViewer viewer(*param);
    // While its template is untouched, the viewer shows the description's two-decimal text
    // ("2.50") rather than its own "%.1f" format.
    EXPECT_EQ(std::string(viewer.Get()), "2.50 dB");
}

TEST(ParamTextViewerTest, AnnouncesOnlyTextThatChanges)
{
    auto param = MakeParam(kParamReal, 0, 10, 2.5f);
    CParamTextViewer viewer(*param);
    CEventSequence events;
    events.Listen(viewer.GetValueChangedEvent(), "text");

    // 2.501 formats as "2.50 dB", the same as 2.5, so no announcement is made.
    param->Set(2.501f);  // formats as before
    EXPECT_TRUE(events.GetNames().empty());
    param->Set(3.0f);
    EXPECT_EQ(viewer.Get(), Expected(*param, 3.0f));
    EXPECT_EQ(events.Count("text"), 1);

    // A change of the description reaches the text once.
    events.Clear();
    // Only the unit changes. The value text stays and the suffix becomes "Hz".
    param->GetParamInfo().SetUnit("Hz");
    EXPECT_EQ(viewer.Get(), Expected(*param, 3.0f, "Hz"));
    EXPECT_EQ(events.Count("text"), 1);

    // So does a change of the viewer's own formatter.
    events.Clear();
    // With the template set to "{value}" the viewer's own "%.1f" applies, giving "3.0". The format
    // change then gives "3.000". Each change is announced once.
    viewer.GetValueToText().SetTemplate("{value}");
    EXPECT_EQ(std::string(viewer.Get()), "3.0");
    viewer.GetValueToText().SetFormat("%.3f");
    EXPECT_EQ(std::string(viewer.Get()), "3.000");
    EXPECT_EQ(events.Count("text"), 2);
}

TEST(ParamTextViewerTest, CaptureIsTheParameters)
{
    auto param = MakeParam(kParamReal, 0, 10, 2.5f);
    CParamTextViewer viewer(*param);
    CEventSequence events;
    events.Listen(viewer.GetBeginCaptureEvent(), "begin");
    events.Listen(viewer.GetEndCaptureEvent(), "end");
    // The viewer has no capture state of its own. It reports the parameter's state and passes on
    // its begin and end events in order.
    param->BeginCapture();
    EXPECT_TRUE(viewer.IsCaptured());
    param->EndCapture();
    EXPECT_FALSE(viewer.IsCaptured());
    EXPECT_EQ(events.GetNames(), (Names{"begin", "end"}));
}

TEST(ParamTextViewerTest, ConnectMovesEveryListener)
{
    auto first = MakeParam(kParamReal, 0, 10, 2.5f);
    auto second = MakeParam(kParamReal, 0, 10, 7.0f, "Hz");
    auto viewer = std::make_unique<CParamTextViewer>(*first);
    {
        CEventSequence events;
        events.Listen(viewer->GetValueChangedEvent(), "text");
        events.Listen(viewer->GetBeginCaptureEvent(), "begin");
        // Connecting switches the text to the second parameter's value and unit and announces it
        // once.
        viewer->Connect(*second);
        EXPECT_EQ(viewer->Get(), Expected(*second, 7.0f, "Hz"));
        EXPECT_EQ(events.Count("text"), 1);

        events.Clear();
        // After Connect, changes to the first parameter, its description and its capture must
        // reach no listener of the viewer.
        first->Set(1);
        first->GetParamInfo().SetUnit("s");
        first->BeginCapture();
        EXPECT_TRUE(events.GetNames().empty());
        EXPECT_FALSE(viewer->IsCaptured());
    }
    // Under AddressSanitizer: the old parameter, then the viewer, may go before the new one.
    first.reset();
    // These calls on the second parameter run after the viewer is gone. They only stay within live
    // memory if the viewer has removed its listeners from both parameters.
    viewer.reset();
    second->Set(1);
    second->GetParamInfo().SetUnit("s");
    second->BeginCapture();
}

// Counts the formattings: each change the viewer hears formats its text once, not once per path
// that reaches it.
class CCountingViewer : public CParamTextViewer
{
public:
    using CParamTextViewer::CParamTextViewer;
    // Counts every formatting, then formats as usual. Each case below expects exactly one, even
    // when a change reaches the viewer by more than one path.
    bool UpdateText() override
    {
        ++formatted;
        return CParamTextViewer::UpdateText();
    }
    int formatted = 0;
};

TEST(ParamTextViewerTest, EachChangeFormatsTheTextOnce)
{
    auto first = MakeParam(kParamReal, 0, 10, 2.5f);
    auto second = MakeParam(kParamReal, 0, 10, 7.0f, "Hz");
    CCountingViewer viewer(*first);
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::string text;
    };
    // Reconnecting the same parameter still formats once. The last case uses the viewer's own
    // "%.1f" template, so 4.0 shows as "4.0".
    const Case cases[] = {
        {"connect", [&] { viewer.Connect(*second); }, Expected(*second, 7.0f, "Hz")},
        {"same parameter again", [&] { viewer.Connect(*second); }, Expected(*second, 7.0f, "Hz")},
        {"description", [&] { second->GetParamInfo().SetUnit("s"); }, Expected(*second, 7.0f, "s")},
        {"value", [&] { second->Set(4.0f); }, Expected(*second, 4.0f, "s")},
        {"formatter setting", [&] { viewer.GetValueToText().SetTemplate("{value}"); }, "4.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is reset before each case, so each count covers only that case's change.
        viewer.formatted = 0;
        c.change();
        EXPECT_EQ(viewer.formatted, 1);
        EXPECT_EQ(viewer.Get(), c.text);
    }
}

TEST(ParamTextControlTest, TypedTextIsReadAsANumberAndClamped)
{
    struct Case
    {
        const char* name;
        float min, max;
        const char* typed;
        float expected;
    };
    // The leading number is read and any text after it, such as a unit, is ignored. The value is
    // then clamped to the range: 150 in 0..100 gives 100 and -50 gives 0.
    const Case cases[] = {
        {"number and unit", -20, 20, "12 dB", 12.0f},
        {"exponent", 0, 2000, "1e3", 1000.0f},
        {"negative with unit", -10, 0, "-3.5 dB", -3.5f},
        {"leading blanks", 0, 10, "  7", 7.0f},
        {"above the range", 0, 100, "150", 100.0f},
        {"below the range", 0, 100, "-50", 0.0f},
        {"decimal point", 0, 10, "2.5", 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at min+1 makes every expected value a real change from the start.
        auto param = MakeParam(kParamReal, c.min, c.max, c.min + 1);
        CParamTextControl control(*param);
        control.Set(c.typed);
        EXPECT_FLOAT_EQ(param->Get(), c.expected);
        // The typed text gives way to the formatted value.
        EXPECT_EQ(control.Get(), Expected(*param, c.expected));
    }
}

TEST(ParamTextControlTest, TextWithoutAUsableNumberChangesNothing)
{
    // 400 nines overflow a float, like "1e999".
    const std::string manyDigits(400, '9');
    // None of these starts with a finite number that fits a float. This covers text, null, a
    // number after a unit, NaN and infinity, overflow in either direction, a lone sign, point or
    // exponent, and printf directives.
    const char* hostile[] = {
        "abc",
        "",
        nullptr,
        "dB 12",
        "nan",
        "NaN",
        "-nan",
        "inf",
        "-infinity",
        "1e999",
        "-1e999",
        "1e300",  // a double, but beyond any float
        manyDigits.c_str(),
        "%s%n",
        ".",
        "-",
        "e5",
    };
    for (const char* typed : hostile) {
        SCOPED_TRACE(typed != nullptr ? typed : "(null)");
        auto param = MakeParam(kParamReal, 0, 10, 4);
        CParamTextControl control(*param);
        std::vector<std::string> seen;
        CEventSequence events;
        events.Listen(param->GetValueChangedEvent(), "param");
        // Records the control's text at each announcement, so the test can see both the typed text
        // and the formatted text that replaces it.
        struct CTextProbe : Zephal::Core::ICommand
        {
            CParamTextControl* control;
            std::vector<std::string>* seen;
            void Execute() override { seen->push_back(control->Get()); }
        } probe;
        probe.control = &control;
        probe.seen = &seen;
        control.GetValueChangedEvent().AddListener(&probe);

        control.Set(typed);
        // The probe is declared after the control and destroyed before it, so it is removed here
        // before the control could call it again.
        control.GetValueChangedEvent().RemoveListener(&probe);
        EXPECT_FLOAT_EQ(param->Get(), 4.0f);
        EXPECT_EQ(events.Count("param"), 0);
        // Listeners see the typed text, then the formatted value again.
        const std::string formatted = Expected(*param, 4.0f);
        // A null input is announced as empty text.
        EXPECT_EQ(seen, (std::vector<std::string>{typed != nullptr ? typed : "", formatted}));
        EXPECT_EQ(control.Get(), formatted);
    }
}

TEST(ParamTextControlTest, TypingTheFormattedTextAnnouncesOnce)
{
    auto param = MakeParam(kParamReal, 0, 10, 4);
    CParamTextControl control(*param);
    const std::string formatted = Expected(*param, 6.0f);
    CEventSequence events;
    events.Listen(control.GetValueChangedEvent(), "text");
    // Typing exactly the text the control will show announces once, because the text ends where it
    // began.
    control.Set(formatted.c_str());
    EXPECT_FLOAT_EQ(param->Get(), 6.0f);
    EXPECT_EQ(control.Get(), formatted);
    EXPECT_EQ(events.Count("text"), 1);

    // Typed text beyond the range is announced, and then the formatted maximum.
    events.Clear();
    // 150 is announced as typed and then again as the formatted maximum 10, which makes two
    // announcements.
    control.Set("150");
    EXPECT_FLOAT_EQ(param->Get(), 10.0f);
    EXPECT_EQ(events.Count("text"), 2);
}

TEST(ParamTextControlTest, ReadsNumbersInTheCLocaleWhateverTheProcessLocale)
{
    auto param = MakeParam(kParamReal, 0, 10, 4);
    CParamTextControl control(*param);
    float afterPoint = 0.0f;
    float afterComma = 0.0f;
    {
        // The process switches to a decimal-comma locale for this block only. Results are copied
        // out before the locale goes back.
        const Zephal::TestSupport::CCommaLocale comma;
        if (!comma.IsActive())
            GTEST_SKIP() << "no locale with a decimal comma can be had here";
        control.Set("2.5");
        afterPoint = param->Get();
        control.Set("3,5");
        afterComma = param->Get();
    }
    EXPECT_FLOAT_EQ(afterPoint, 2.5f);
    // Reading stays in the C locale, so "3,5" stops at the comma and gives 3.
    EXPECT_FLOAT_EQ(afterComma, 3.0f);  // the comma ends the number
}

TEST(ParamTextControlTest, CaptureCallsGoToTheParameter)
{
    auto first = MakeParam(kParamReal, 0, 10, 4);
    auto second = MakeParam(kParamReal, 0, 10, 4);
    CParamTextControl control(*first);
    // After Connect, capture calls and typed values go only to the second parameter; the first
    // keeps 4 and is never captured.
    control.Connect(*second);
    EXPECT_EQ(&control.GetParam(), second.get());
    CEventSequence events;
    events.Listen(control.GetBeginCaptureEvent(), "begin");
    events.Listen(control.GetEndCaptureEvent(), "end");
    control.BeginCapture();
    EXPECT_TRUE(second->IsCaptured());
    EXPECT_TRUE(control.IsCaptured());
    control.Set("8");
    control.EndCapture();
    EXPECT_FALSE(second->IsCaptured());
    EXPECT_FLOAT_EQ(second->Get(), 8.0f);
    EXPECT_FLOAT_EQ(first->Get(), 4.0f);
    EXPECT_FALSE(first->IsCaptured());
    EXPECT_EQ(events.GetNames(), (Names{"begin", "end"}));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
