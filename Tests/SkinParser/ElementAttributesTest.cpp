#include "SkinParser/ElementAttributes.h"

#include "Core/AttributeReaders.h"
#include "Core/CharString.h"
#include "SkinParser/XercesText.h"
#include "support/ParserFixture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Containers::CNamedAttributes;
using Zephal::SkinEngine::CElementAttributes;

struct CExpansionCase
{
    const char* m_Text;
    const char* m_Expected;
};

// The dispatch's own expansion must give what the shared one gives, reference by reference.
TEST(ElementAttributesTest, SubstitutionMatchesTheSharedExpansion)
{
    CNamedAttributes variables;
    variables.SetValue("a", "1");
    variables.SetValue("long_name", "a value longer than the short string buffer");
    variables.SetValue("nested", "$a$");
    variables.SetValue("", "empty");
    const CExpansionCase cases[] = {
        {"plain", "plain"},
        {"$a$", "1"},
        {"x$a$y$a$z", "x1y1z"},
        {"$long_name$/$a$", "a value longer than the short string buffer/1"},
        {"$unknown$a$", "$unknown1"},
        {"$a$$a$", "11"},
        {"$$", "empty"},
        {"$nested$", "$a$"},
        {"$a", "$a"},
        {"a$", "a$"},
        {"$", "$"},
        {"$x$y$a$", "$x$y1"},
    };
    for (const CExpansionCase& test : cases) {
        CElementAttributes attributes;
        attributes.SetValue("v", test.m_Text);
        attributes.SetValue("w", "untouched");
        attributes.SubstituteVariables(variables, '$');
        Zephal::Core::CCharString shared(test.m_Text);
        Zephal::Containers::ExpandVariables(variables, shared, '$');
        EXPECT_STREQ(attributes.GetValue("v"), test.m_Expected) << test.m_Text;
        EXPECT_STREQ(attributes.GetValue("v"), shared.GetString()) << test.m_Text;
        EXPECT_STREQ(attributes.GetValue("w"), "untouched");
    }
}

// Short lists are searched in place, long ones through an index: both must find, replace and
// forget the same entries, also after removals and when the storage is reused.
std::string NameOf(int index)
{
    std::string name = "n";
    return name.append(std::to_string(index));
}

TEST(ElementAttributesTest, LookupsHoldForShortAndLongListsAcrossRemovalsAndReuse)
{
    CElementAttributes attributes;
    for (const int count : {3, 40, 5, 200}) {
        attributes.Clear();
        for (int i = 0; i < count; ++i)
            attributes.SetValue(NameOf(i).c_str(), std::to_string(i).c_str());
        attributes.SetValue("n1", "replaced");
        attributes.Remove("n0");
        attributes.Remove("absent");
        attributes.SetValue(NameOf(count).c_str(), "added");
        ASSERT_EQ(attributes.GetCount(), count) << count;
        EXPECT_EQ(attributes.GetValue("n0"), nullptr) << count;
        EXPECT_STREQ(attributes.GetValue("n1"), "replaced") << count;
        for (int i = 2; i < count; ++i)
            ASSERT_STREQ(attributes.GetValue(NameOf(i).c_str()), std::to_string(i).c_str()) << count;
        EXPECT_STREQ(attributes.GetValue(NameOf(count).c_str()), "added") << count;
        EXPECT_EQ(attributes.GetValue(nullptr), nullptr);
    }
    attributes.Clear();
    EXPECT_EQ(attributes.GetCount(), 0);
    EXPECT_EQ(attributes.GetValue("n1"), nullptr);
}

// Most names asked of an element are absent and ruled out by a quick test of their length and a few
// of their bytes: names that agree in those, or differ by one byte or in length, must still be told
// apart, present or absent, before and after removals and reuse.
TEST(ElementAttributesTest, NamesAlikeInLengthAndEndsAreToldApart)
{
    struct CLookup
    {
        const char* name;
        const char* expected;  // null: absent
    };
    const CLookup lookups[] = {
        {"text_h_align", "h"},
        {"text_v_align", nullptr},
        {"text_h_alig", nullptr},
        {"text_h_alignn", nullptr},
        {"width", "w"},
        {"widtH", nullptr},
        {"wi_th", nullptr},
        {"w", nullptr},
        {"", "empty"},
        {"x", "x"},
        {"y", nullptr},
        {"X", nullptr},
        {"abcba", nullptr},
        {"abcda", "d"},
    };
    CElementAttributes attributes;
    for (int round = 0; round < 2; ++round) {
        attributes.Clear();
        for (const CLookup& lookup : lookups)
            if (lookup.expected != nullptr)
                attributes.SetValue(lookup.name, lookup.expected);
        for (const CLookup& lookup : lookups) {
            const char* value = attributes.GetValue(lookup.name);
            if (lookup.expected == nullptr)
                EXPECT_EQ(value, nullptr) << "\"" << lookup.name << "\" round " << round;
            else
                EXPECT_STREQ(value, lookup.expected) << "\"" << lookup.name << "\" round " << round;
        }
    }
    // A removed name is absent; the others found as before.
    attributes.Remove("width");
    EXPECT_EQ(attributes.GetValue("width"), nullptr);
    EXPECT_STREQ(attributes.GetValue("text_h_align"), "h");
    attributes.SetValue("widtH", "W");
    EXPECT_STREQ(attributes.GetValue("widtH"), "W");
    EXPECT_EQ(attributes.GetValue("width"), nullptr);
    // A set cleared and refilled knows only its new names.
    attributes.Clear();
    attributes.SetValue("other", "o");
    for (const CLookup& lookup : lookups)
        EXPECT_EQ(attributes.GetValue(lookup.name), nullptr) << lookup.name;
    EXPECT_STREQ(attributes.GetValue("other"), "o");
}

TEST(ElementAttributesTest, AssignCopiesEveryPairAndIteratorsWalkTheLiveEntriesOnly)
{
    CNamedAttributes source;
    source.SetValue("a", "1");
    source.SetValue("b", "");
    CElementAttributes attributes;
    attributes.SetValue("stale", "x");
    attributes.SetValue("a", nullptr);
    attributes.Assign(source);
    attributes.Assign(attributes);
    EXPECT_EQ(ZephalTest::Describe("E", attributes), "<E a=1 b=>");
    attributes.Clear();
    attributes.SetValue("c", "3");
    EXPECT_EQ(ZephalTest::Describe("E", attributes), "<E c=3>");
}

TEST(ElementAttributesTest, DefaultsAddOnlyMissingNamesAndCountTheirBytes)
{
    CElementAttributes attributes;
    attributes.SetValue("x", "1");
    EXPECT_EQ(attributes.AddDefault("x", "default"), 0u);
    EXPECT_EQ(attributes.AddDefault("size", "12"), 6u);
    EXPECT_EQ(attributes.AddDefault("size", "13"), 0u);
    EXPECT_EQ(attributes.AddDefault("empty", ""), 5u);
    EXPECT_EQ(ZephalTest::Describe("E", attributes), "<E empty= size=12 x=1>");
}

// Names the reader's table numbered are found by number, names set without one by their text, in
// short and long lists; the set refers to the kept texts, also in storage reused by Clear and
// moved by Remove.
TEST(ElementAttributesTest, NumberedNamesAreFoundByNumberOrTextAndNameTheirEntries)
{
    std::vector<std::string> kept;
    for (int i = 0; i < 24; ++i)
        kept.push_back(NameOf(i));
    CElementAttributes attributes;
    for (const int count : {3, 24}) {
        attributes.Clear();
        attributes.SetValue("n1", "text");
        for (int i = 0; i < count; ++i)
            attributes.ValueFor(kept[size_t(i)], std::uint32_t(i)) = std::to_string(i);
        attributes.ValueFor(kept[0], 0) = "again";
        EXPECT_EQ(attributes.AddDefault(kept[2], 2, "default"), 0u) << count;
        EXPECT_EQ(attributes.AddDefault(kept[0], 0, "default"), 0u) << count;
        ASSERT_EQ(attributes.GetCount(), count) << count;
        EXPECT_STREQ(attributes.GetValue("n0"), "again") << count;
        EXPECT_STREQ(attributes.GetValue("n1"), "1") << count;
        EXPECT_STREQ(attributes.GetValue(NameOf(count - 1).c_str()), std::to_string(count - 1).c_str()) << count;
    }
    attributes.Remove("n0");
    attributes.Remove("n5");
    EXPECT_EQ(attributes.GetValue("n0"), nullptr);
    EXPECT_STREQ(attributes.GetValue("n6"), "6");
    attributes.Clear();
    const std::string unnumbered = "free";
    attributes.ValueFor(kept[7], 7) = "7";
    attributes.ValueFor(unnumbered, CElementAttributes::kUnnumbered) = "f";
    EXPECT_EQ(attributes.AddDefault(kept[9], 9, "nine"), 6u);
    EXPECT_EQ(attributes.AddDefault(unnumbered, CElementAttributes::kUnnumbered, "g"), 0u);
    EXPECT_EQ(ZephalTest::Describe("E", attributes), "<E free=f n7=7 n9=nine>");
}

// Names are found again by their UTF-16 text with the same entry and number; names the table does
// not keep answer null, and entries stay in place while the table grows.
TEST(XercesTextTest, NameTableKeepsAsciiNamesUpToItsBound)
{
    Zephal::SkinEngine::CXercesNameTable table;
    const auto* width = table.Find(u"width");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->text, "width");
    EXPECT_EQ(width->number, 0u);
    EXPECT_EQ(table.Find(u"width"), width);
    EXPECT_EQ(table.Find(u"widtH")->number, 1u);
    EXPECT_EQ(table.Find(nullptr), nullptr);
    EXPECT_EQ(table.Find(u"h\u00e9"), nullptr);
    EXPECT_EQ(table.Find(std::u16string(Zephal::SkinEngine::CXercesNameTable::kMaxNameLength + 1, u'n').c_str()),
              nullptr);
    EXPECT_EQ(table.Find(std::u16string(Zephal::SkinEngine::CXercesNameTable::kMaxNameLength, u'n').c_str())->number,
              2u);
    const auto* empty = table.Find(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text, "");
    for (std::uint32_t i = 4; i < Zephal::SkinEngine::CXercesNameTable::kMaxNames; ++i) {
        const std::string digits = std::to_string(i);
        std::u16string name = u"a";
        name.append(digits.begin(), digits.end());
        ASSERT_EQ(table.Find(name.c_str())->number, i);
    }
    EXPECT_EQ(table.Find(u"one more"), nullptr);
    EXPECT_EQ(table.Find(u"width"), width);
    EXPECT_EQ(table.Find(u"a1000")->text, "a1000");
}

// A guess at a place is only a first try: names that differ from it, also by being its prefix or
// extending it, get their own entries, and any place gives the entry of the plain search.
TEST(XercesTextTest, NameTableGuessesAreCheckedBeforeUse)
{
    using Zephal::SkinEngine::CXercesNameTable;
    CXercesNameTable table;
    const auto* width = table.Find(u"width", 3);
    ASSERT_NE(width, nullptr);
    const char16_t* const names[] = {u"width", u"widt", u"widths", u"height", u"", u"width", u"w\u00e9"};
    for (const char16_t* name : names) {
        const auto* expected = table.Find(name);
        for (const size_t place : {size_t(3), size_t(7), CXercesNameTable::kPlaces - 1, CXercesNameTable::kPlaces})
            EXPECT_EQ(table.Find(name, place), expected) << place;
    }
    table.Expect(9, width->number);
    EXPECT_EQ(table.Find(u"widt", 9), table.Find(u"widt"));
    table.Expect(9, width->number);
    EXPECT_EQ(table.Find(u"width", 9), width);
    table.Expect(9, CXercesNameTable::kMaxNames + 5);
    EXPECT_EQ(table.Find(nullptr, 9), nullptr);
}

// A name arriving as UTF-8 text (a definition's base type) has the entry its UTF-16 form has; the
// table keeps the same names either way.
TEST(XercesTextTest, NameTableFindsUtf8TextsAsTheirUtf16Forms)
{
    Zephal::SkinEngine::CXercesNameTable table;
    const auto* knob = table.FindText("KNOB");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(table.Find(u"KNOB"), knob);
    EXPECT_EQ(table.FindText("KNOB"), knob);
    const auto* image = table.Find(u"IMAGE");
    EXPECT_EQ(table.FindText("IMAGE"), image);
    EXPECT_EQ(&table.At(image->number), image);
    EXPECT_EQ(table.FindText("h\xc3\xa9"), nullptr);
    EXPECT_EQ(table.FindText(std::string_view("a\0b", 3)), nullptr);
    EXPECT_EQ(table.FindText(std::string(Zephal::SkinEngine::CXercesNameTable::kMaxNameLength + 1, 'n')), nullptr);
    EXPECT_EQ(table.GetCount(), 2u);
}

struct CTranscodingCase
{
    std::u16string m_Text;
    std::string m_Utf8;
};

TEST(XercesTextTest, TextsBecomeUtf8AndLoneSurrogatesTheReplacementCharacter)
{
    const CTranscodingCase cases[] = {
        {u"", ""},
        {u"plain ascii", "plain ascii"},
        {u"caf\u00e9 \u20ac", "caf\xc3\xa9 \xe2\x82\xac"},
        {u"\U0001F600x", "\xf0\x9f\x98\x80x"},
        {std::u16string(1, u'\xd800').append(u"a"), "\xef\xbf\xbd"
                                                    "a"},
        {std::u16string(u"a").append(1, u'\xdc00'), "a\xef\xbf\xbd"},
        {std::u16string(300, u'z') + u"\u00e9", std::string(300, 'z') + "\xc3\xa9"},
        // ASCII runs of exactly one, two and more blocks, a pair split across a block's end.
        {std::u16string(256, u'a'), std::string(256, 'a')},
        {std::u16string(512, u'b') + u"\u00e9" + std::u16string(700, u'c'),
         std::string(512, 'b') + "\xc3\xa9" + std::string(700, 'c')},
        {std::u16string(255, u'd') + u"\U0001F600", std::string(255, 'd') + "\xf0\x9f\x98\x80"},
    };
    for (const CTranscodingCase& test : cases) {
        std::string out = "prefix:";
        Zephal::SkinEngine::AppendXercesText(test.m_Text.c_str(), out);
        EXPECT_EQ(out, "prefix:" + test.m_Utf8);
        EXPECT_EQ(Zephal::SkinEngine::CXercesText(test.m_Text.c_str()).Get(), test.m_Utf8);
    }
    std::string untouched = "kept";
    Zephal::SkinEngine::AppendXercesText(nullptr, untouched);
    EXPECT_EQ(untouched, "kept");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
