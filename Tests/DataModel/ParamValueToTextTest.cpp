/*
 * Tests the value formatters. CParamValueToText uses a printf-style format with optional SI prefix
 * scaling, significant-digit rounding and a "{value}" template. CParamDataToText fills template
 * tags from a CParamInfo it is given. CEnumToText maps a value to one of ';'-separated texts. Each
 * case formats through TextOf and compares the result. CChangeCounter checks that setters announce
 * only real changes. Invalid formats are refused in favour of the default or the format already in
 * force.
 */
#include "DataModel/ParamValueToText.h"
#include "DataModel/EnumToText.h"
#include "DataModel/ParamDataToText.h"

#include "Support/EventRecorders.h"

#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::TestSupport::CChangeCounter;

// Besides freeing the new[] buffer, this checks that a text is always produced.
std::string TextOf(IParamValueToText& formatter, float value)
{
    char* text = nullptr;
    formatter.ValueToText(value, &text);
    std::unique_ptr<char[]> owned(text);
    EXPECT_NE(text, nullptr);
    return owned.get();
}

struct NumberCase
{
    const char* format;
    bool siPrefix;
    int digits;
    float value;
    const char* text;
};

TEST(ParamValueToTextTest, NumbersAreRoundedScaledAndPrinted)
{
    // With an SI prefix, 1234.5678 gives "1.23k". Three significant digits round 1234.5678 to 1230
    // before "%.2f" prints "1230.00", and two digits turn -1234.5678 into -1200. "%.3g" prints
    // 1e16 as "1e+16" with no prefix.
    const NumberCase cases[] = {
        {"%.2f", false, -1, 1234.5678f, "1234.57"},
        {"%.2f", true, -1, 1234.5678f, "1.23k"},
        {"%.2f", false, 3, 1234.5678f, "1230.00"},
        {"%.2f", true, -1, 0.0005f, "0.50m"},
        {"%.2f", true, -1, 0.5f, "0.50"},
        {"%.2f", true, -1, 0.002f, "0.00"},
        {"%.2f", true, -1, 3e-6f, "0.00m"},
        {"%.2f", true, -1, 5e-7f, "0.50\xB5"},
        {"%.2f", true, -1, 5e-10f, "0.50n"},
        {"%.2f", true, -1, 1e6f, "1.00M"},
        {"%.2f", true, -1, 2.5e12f, "2.50T"},
        {"%.3g", true, -1, 1e16f, "1e+16"},
        {"%.2f", true, -1, -1234.0f, "-1234.00"},
        {"%.2f", true, -1, 0.0f, "0.00"},
        {"%.2f", false, 2, 0.0f, "0.00"},
        {"%.2f", false, 2, -1234.5678f, "-1200.00"},
        {"%.2f", false, 2, 0.0523f, "0.05"},
        {"%.2f", false, 2, std::numeric_limits<float>::infinity(), "inf"},
        {"%.2f", true, 2, std::numeric_limits<float>::quiet_NaN(), "nan"},
        // No text shows a negative zero; a negative value that does not round to zero keeps its sign.
        {"%.2f", false, -1, -0.0f, "0.00"},
        {"%.0f", false, -1, -0.3f, "0"},
        {"%.2f", true, -1, -0.004f, "0.00"},
        {"%+.1f", false, -1, -0.0f, "+0.0"},
        {"%.1e", false, -1, -0.0f, "0.0e+00"},
        {"%.2f", false, -1, -0.006f, "-0.01"},
        {"%.2f", false, 2, -std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const NumberCase& c : cases) {
        CParamValueToText formatter(c.format, c.siPrefix, "{value}");
        formatter.SetSignificantDigits(c.digits);
        EXPECT_EQ(TextOf(formatter, c.value), c.text) << c.value << " si " << c.siPrefix << " digits " << c.digits;
    }
}

// Only the exact tag "{value}" is replaced. "{{" yields "{", so "{{value}}" leaves "{value}}".
// Unknown tags, unpaired braces and an unclosed "{value" stay as written.
TEST(ParamValueToTextTest, TemplatesReplaceOnlyTheValueTag)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Gain {value} dB", "Gain 0.5 dB"},
        {"{{value}}", "{value}}"},
        {"a{b", "a{b"},
        {"{foo} {value}", "{foo} 0.5"},
        {"{a{value}}", "{a{value}0.5}"},
        {"", ""},
        {"plain", "plain"},
        {"{value", "{value"},
        {"{value}{value}", "0.50.5"},
        {"{", "{"},
        {"{{", "{"},
        {"}{value}{", "}0.5{"},
    };
    for (const auto& [textTemplate, expected] : cases) {
        CParamValueToText formatter("%.1f", false, textTemplate);
        EXPECT_EQ(TextOf(formatter, 0.5f), expected) << "template \"" << textTemplate << "\"";
    }
}

// Each setter given the value already in force is silent. The four real changes count four.
TEST(ParamValueToTextTest, SettersAnnounceOnlyChanges)
{
    CParamValueToText formatter("%.2f", false, "{value}");
    CChangeCounter counter;
    formatter.GetChangedEvent().AddListener(&counter);
    formatter.SetFormat("%.2f");
    formatter.SetTemplate("{value}");
    formatter.SetSIPrefix(false);
    formatter.SetSignificantDigits(-1);
    EXPECT_EQ(counter.GetCount(), 0);
    formatter.SetFormat("%.1f");
    formatter.SetTemplate("{value} Hz");
    formatter.SetSIPrefix(true);
    formatter.SetSignificantDigits(3);
    EXPECT_EQ(counter.GetCount(), 4);
    // Three significant digits turn 22050 into 22100. The SI prefix then makes it 22.1 with "k",
    // and the template adds " Hz".
    EXPECT_EQ(TextOf(formatter, 22050.0f), "22.1k Hz");
}

TEST(ParamValueToTextTest, HostileFormatsFallBackToTheDefault)
{
    // Every format here is refused. It has a non-float conversion or %n, more than one conversion,
    // no conversion or an unfinished one, a * width or precision, a positional argument, a length
    // modifier other than l, a width or precision above 99, or it is null. The constructor then
    // uses "%.2f".
    const char* hostile[] = {
        "%n",   "%.2%nf", "%1%sf", "%s",  "%d",  "%.2f%s", "%f%f", "%.999f", "%999f", "%*f",
        "%.*f", "abc",    "%",     "%.2", "%ls", "%lf%n",  "%$f",  "%10$f",  nullptr,
    };
    for (const char* format : hostile) {
        EXPECT_FALSE(CParamValueToText::IsValidFormat(format)) << (format ? format : "(null)");
        CParamValueToText formatter(format, false, "{value}");
        EXPECT_STREQ(formatter.GetFormat(), "%.2f");
        EXPECT_EQ(TextOf(formatter, 0.5f), "0.50");
    }
}

// A refused format keeps the one in force (a display showing "1.5" goes on showing "1.5"), silently
// for the formatter's listeners.
TEST(ParamValueToTextTest, ARefusedFormatKeepsTheOneInForce)
{
    // A refused SetFormat leaves "%.1f" in place and announces nothing.
    for (const char* format : {"%s", "%n%f", "%.2%nf", "%d", static_cast<const char*>(nullptr)}) {
        CParamValueToText formatter("%.1f", false, "{value}");
        CChangeCounter counter;
        formatter.GetChangedEvent().AddListener(&counter);
        formatter.SetFormat(format);
        EXPECT_STREQ(formatter.GetFormat(), "%.1f") << (format ? format : "(null)");
        EXPECT_EQ(TextOf(formatter, 1.5f), "1.5");
        EXPECT_EQ(counter.GetCount(), 0);
    }
}

TEST(ParamValueToTextTest, AcceptedFormatsHaveOneFloatingConversion)
{
    // Accepted formats may add literal text and %% escapes. They may carry flags, a width and a
    // precision of up to 99, and use any of f, F, e or g in either case. In "%%%.1f%%", 12.25
    // prints as "%12.2%".
    const char* accepted[] = {"%.2f", "%f", "%+8.3e", "%-10g", "%%%.1f%%", "level %05.1f dB", "%#.0F", "%.99G"};
    for (const char* format : accepted)
        EXPECT_TRUE(CParamValueToText::IsValidFormat(format)) << format;
    CParamValueToText formatter("%%%.1f%%", false, "{value}");
    EXPECT_EQ(TextOf(formatter, 12.25f), "%12.2%");
}

TEST(ParamValueToTextTest, TheWidestAcceptedOutputFitsTheNumberBuffer)
{
    // Width 99 and precision 99 are the largest accepted.
    CParamValueToText formatter("%99.99f", false, "{value}");
    EXPECT_EQ(TextOf(formatter, 3.0e38f).size(), 139u);  // 39 digits, the point and 99 decimals
}

TEST(ParamValueToTextTest, ClonesAreIndependent)
{
    // The clone copies the format, SI prefix, digits and template. Changing the original's
    // template later does not reach it: 1234 rounds to 1200 and shows as "<1.2k>".
    CParamValueToText formatter("%.1f", true, "<{value}>");
    formatter.SetSignificantDigits(2);
    std::unique_ptr<IParamValueToText> clone(formatter.Clone());
    formatter.SetTemplate("{value}");
    EXPECT_EQ(TextOf(*clone, 1234.0f), "<1.2k>");
}

TEST(ParamDataToTextTest, TheTemplateShowsTheDescribedParameter)
{
    // {min} and {max} use this formatter's "%.0f", while {text_value} uses the parameter's own
    // formatter. The null unit gives an empty text, which leaves two blanks.
    CParamDataToText formatter("%.0f", false, "{name}: {text_value} {unit} [{min}..{max}]");
    CParamInfo precision(kParamInteger, 1, 10, 5, "Precision", nullptr, nullptr, nullptr, 0);
    CChangeCounter counter;
    formatter.GetChangedEvent().AddListener(&counter);
    formatter.SetParamInfo(precision);
    // Attaching a description counts as one change.
    EXPECT_EQ(counter.GetCount(), 1);
    EXPECT_EQ(TextOf(formatter, 5.0f), "Precision: 5  [1..10]");
}

TEST(ParamDataToTextTest, EveryTagOfTheDescription)
{
    // {comment} is the description text, and {default} and {value} use "%.1f", so 1.25 prints as
    // "1.2". {other} stays as written and "{{" becomes "{".
    CParamDataToText formatter("%.1f", false, "{comment}|{default}|{unit}|{value}|{other}|{{");
    CParamInfo gain(kParamReal, -6, 6, 0, "Gain", "dB", "output level", nullptr, 0);
    formatter.SetParamInfo(gain);
    EXPECT_EQ(TextOf(formatter, 1.25f), "output level|0.0|dB|1.2|{other}|{");
}

TEST(ParamDataToTextTest, TheValueTextComesFromTheParametersOwnFormatter)
{
    // {text_value} comes from the enumeration, so 1 gives "Mono". The null unit leaves a trailing
    // blank.
    CParamDataToText formatter("%.1f", false, "{text_value} {unit}");
    CParamInfo mode(kParamInteger, 0, 2, 0, "Stereo Mode", nullptr, nullptr, new CEnumToText("Stereo;Mono;Mid-Side", 0),
                    1);
    formatter.SetParamInfo(mode);
    EXPECT_EQ(TextOf(formatter, 1.0f), "Mono ");
}

TEST(ParamDataToTextTest, ACloneDescribesTheNeutralParameterAgain)
{
    // The clone does not carry the attached description, so {name} is empty and only "1.0"
    // remains.
    CParamDataToText formatter("%.1f", false, "{name}{value}");
    CParamInfo gain(kParamReal, -6, 6, 0, "Gain", "dB", nullptr, nullptr, 0);
    formatter.SetParamInfo(gain);
    std::unique_ptr<IParamValueToText> clone(formatter.Clone());
    EXPECT_EQ(TextOf(*clone, 1.0f), "1.0");
}

TEST(EnumToTextTest, ValuesMapToTextsFromTheBase)
{
    struct Case
    {
        const char* texts;
        int base;
        float value;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values round half up to an index counted from the base. 1.4 gives index 1 and 1.5 gives 2,
    // while 2.6 gives 3, past the three texts. Empty segments are empty texts, so "a;" has two
    // entries and ";" has two empty ones. Null or empty text has none.
    const Case cases[] = {
        {"Stereo;Mono;Mid-Side", 0, 0.0f, "Stereo"},
        {"Stereo;Mono;Mid-Side", 0, 1.4f, "Mono"},
        {"Stereo;Mono;Mid-Side", 0, 1.5f, "Mid-Side"},
        {"Stereo;Mono;Mid-Side", 0, 2.6f, "Out Of Bounds"},
        {"Stereo;Mono;Mid-Side", 0, -1.0f, "Stereo"},
        {"Stereo;Mono;Mid-Side", 0, -1.5f, "Out Of Bounds"},
        {"Stereo;Mono;Mid-Side", 0, 1e20f, "Out Of Bounds"},
        {"Stereo;Mono;Mid-Side", 0, -1e20f, "Out Of Bounds"},
        {"Stereo;Mono;Mid-Side", 0, nan, "Out Of Bounds"},
        {"Off;On", 1, 1.0f, "Off"},
        {"Off;On", 1, 2.0f, "On"},
        {"Off;On", 1, 0.0f, "Out Of Bounds"},
        {"", 0, 0.0f, "Out Of Bounds"},
        {nullptr, 0, 0.0f, "Out Of Bounds"},
        {"a;;b", 0, 1.0f, ""},
        {"a;;b", 0, 2.0f, "b"},
        {"a;", 0, 1.0f, ""},
        {"a;", 0, 2.0f, "Out Of Bounds"},
        {";", 0, 1.0f, ""},
    };
    for (const Case& c : cases) {
        CEnumToText formatter(c.texts, c.base);
        EXPECT_EQ(TextOf(formatter, c.value), c.text)
            << (c.texts ? c.texts : "(null)") << " base " << c.base << " value " << c.value;
    }
}

TEST(EnumToTextTest, SetTextsReplacesTheListAndClonesCopyIt)
{
    // The clone is taken before SetTexts, so it keeps "a;b;c" at base 0. The original now holds
    // one text at base 5.
    CEnumToText formatter("a;b;c", 0);
    EXPECT_EQ(formatter.GetCount(), 3);
    std::unique_ptr<IParamValueToText> clone(formatter.Clone());
    formatter.SetTexts("x", 5);
    EXPECT_EQ(formatter.GetCount(), 1);
    EXPECT_EQ(TextOf(formatter, 5.0f), "x");
    EXPECT_EQ(TextOf(*clone, 2.0f), "c");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
