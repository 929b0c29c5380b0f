/*
 * Tests for a set of named text attributes and for the free readers built on top of it.
 * CNamedAttributes maps each name to one string. The tests cover replacement, removal, copying and
 * its paired name and value iterators. The readers turn stored text into numbers, colours and
 * joined paths, returning a fallback or null when the text is absent or malformed. ExpandVariables
 * and ExpandAttributeVariables replace delimited references with values taken from a second set.
 * Make builds a set from literal pairs, and PairsOf flattens any set into a sorted std::map, so
 * comparisons do not depend on iteration order.
 */
#include "Core/NamedAttributes.h"
#include "Core/AttributeReaders.h"
#include "Core/CharString.h"

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Containers::CNamedAttributes;
using Zephal::Containers::IConstNamedAttributes;
using Zephal::Containers::IConstValueIterator;
using Zephal::Core::CCharString;
using Zephal::Graphics::CColor;

// The set's pairs, walked through its two iterators together.
std::map<std::string, std::string> PairsOf(const IConstNamedAttributes& attributes)
{
    // std::map keeps its keys sorted, so two sets holding the same pairs compare equal whatever
    // order their iterators yield entries in.
    std::map<std::string, std::string> pairs;
    std::unique_ptr<IConstValueIterator<const char*>> names(attributes.GetNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(attributes.GetValuesIterator());
    // Both iterators advance together, but only the names iterator ends the loop, so the values
    // iterator's end is checked inside and after the loop to prove both walks have the same
    // length.
    for (names->First(), values->First(); !names->IsDone(); names->Next(), values->Next()) {
        // Finishing values before names would mean a name without a value.
        EXPECT_FALSE(values->IsDone());
        pairs[names->GetValue()] = values->GetValue();
    }
    // Once names run out, values must also be done; an extra value fails here.
    EXPECT_TRUE(values->IsDone());
    return pairs;
}

// Pairs are applied in list order through SetValue, so a repeated name would keep its later value.
CNamedAttributes Make(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    CNamedAttributes attributes;
    for (const auto& [name, value] : pairs)
        attributes.SetValue(name, value);
    return attributes;
}

TEST(NamedAttributesTest, SetsReplacesAndRemoves)
{
    CNamedAttributes attributes;
    // An absent name reads as null, which is how it differs from a stored empty string (see the
    // null value below).
    EXPECT_EQ(attributes.GetValue("a"), nullptr);
    attributes.SetValue("a", "1");
    // Setting an existing name replaces its value rather than adding a second entry, so the count
    // stays 1.
    attributes.SetValue("a", "2");
    EXPECT_EQ(attributes.GetCount(), 1);
    EXPECT_STREQ(attributes.GetValue("a"), "2");
    // A null value is stored as an empty string, so the name exists and reads as "".
    attributes.SetValue("empty", nullptr);
    EXPECT_STREQ(attributes.GetValue("empty"), "");
    // A null name is ignored: the count stays 2, for "a" and "empty".
    attributes.SetValue(nullptr, "ignored");
    EXPECT_EQ(attributes.GetValue(nullptr), nullptr);
    EXPECT_EQ(attributes.GetCount(), 2);
    EXPECT_EQ(attributes.GetValue("A"), nullptr);  // names are case-sensitive

    attributes.Remove("a");
    // Removing an absent name or a null name does nothing and is not an error.
    attributes.Remove("absent");
    attributes.Remove(nullptr);
    EXPECT_EQ(attributes.GetValue("a"), nullptr);
    attributes.Clear();
    EXPECT_EQ(attributes.GetCount(), 0);
}

TEST(NamedAttributesTest, IteratorsWalkNamesAndValuesInStep)
{
    const CNamedAttributes attributes = Make({{"x", "1"}, {"y", "2"}, {"z", ""}});
    EXPECT_EQ(PairsOf(attributes), (std::map<std::string, std::string>{{"x", "1"}, {"y", "2"}, {"z", ""}}));

    std::unique_ptr<IConstValueIterator<const char*>> names(attributes.GetNamesIterator());
    // A new iterator sits before the first entry: it reports done and gives null until First is
    // called.
    EXPECT_TRUE(names->IsDone());  // before the first entry
    EXPECT_EQ(names->GetValue(), nullptr);
    names->First();
    EXPECT_FALSE(names->IsDone());
    const std::string first = names->GetValue();
    names->Next();
    // Reset puts the iterator back before the first entry, and First then yields the same name as
    // before, so the order is stable between walks.
    names->Reset();
    EXPECT_TRUE(names->IsDone());
    names->First();
    EXPECT_EQ(first, names->GetValue());

    const CNamedAttributes empty;
    std::unique_ptr<IConstValueIterator<const char*>> none(empty.GetValuesIterator());
    // On an empty set First leaves the iterator done, and Next past the end keeps it done.
    none->First();
    EXPECT_TRUE(none->IsDone());
    none->Next();
    EXPECT_TRUE(none->IsDone());
}

TEST(NamedAttributesTest, CopiesAreIndependentAndCopyFromOverwrites)
{
    CNamedAttributes source = Make({{"a", "1"}, {"b", "2"}});
    // Copy construction from the concrete class and from the read-only interface both give storage
    // of their own, so later changes to the source are not seen.
    CNamedAttributes copy(source);
    const CNamedAttributes fromInterface(static_cast<const IConstNamedAttributes&>(source));
    source.SetValue("a", "changed");
    EXPECT_STREQ(copy.GetValue("a"), "1");
    EXPECT_STREQ(fromInterface.GetValue("b"), "2");

    CNamedAttributes target = Make({{"a", "old"}, {"kept", "k"}});
    // CopyFrom merges: "a" is overwritten with "changed", "b" is added, and "kept", which the
    // source lacks, survives, giving 3 entries.
    target.CopyFrom(source);
    EXPECT_EQ(PairsOf(target), (std::map<std::string, std::string>{{"a", "changed"}, {"b", "2"}, {"kept", "k"}}));
    // Copying a set onto itself keeps its three entries.
    target.CopyFrom(target);
    EXPECT_EQ(target.GetCount(), 3);
}

TEST(AttributeReadersTest, IntegersAndFloats)
{
    const CNamedAttributes attributes = Make({{"px", "12px"},
                                              {"word", "px"},
                                              {"signed", "  -40"},
                                              {"empty", ""},
                                              {"small", "1e-3"},
                                              {"float", "2.5dB"},
                                              {"dot", "."}});
    // A leading number is read and trailing text ignored, so "12px" gives 12, while "px" has no
    // digits and gives the fallback 7.
    EXPECT_EQ(GetIntAttribute(attributes, "px", 7), 12);
    EXPECT_EQ(GetIntAttribute(attributes, "word", 7), 7);
    // Leading spaces and a minus sign are accepted, so "  -40" reads as -40.
    EXPECT_EQ(GetIntAttribute(attributes, "signed", 7), -40);
    // Empty text, an absent name and a null name all give the fallback.
    EXPECT_EQ(GetIntAttribute(attributes, "empty", 7), 7);
    EXPECT_EQ(GetIntAttribute(attributes, "absent", 7), 7);
    EXPECT_EQ(GetIntAttribute(attributes, nullptr, 7), 7);
    // Exponent notation is accepted and trailing units ignored: "1e-3" is 0.001 and "2.5dB" is
    // 2.5. A lone "." has no digits and gives the fallback 9.
    EXPECT_EQ(GetFloatAttribute(attributes, "small", 9.0f), 0.001f);
    EXPECT_EQ(GetFloatAttribute(attributes, "float", 9.0f), 2.5f);
    EXPECT_EQ(GetFloatAttribute(attributes, "dot", 9.0f), 9.0f);
    EXPECT_EQ(GetFloatAttribute(attributes, "word", 9.0f), 9.0f);
    EXPECT_EQ(GetFloatAttribute(attributes, "absent", 9.0f), 9.0f);
}

TEST(AttributeReadersTest, Colours)
{
    // The fallback is returned only for an absent name or text without a leading '#'. Once '#' is
    // there, unreadable hex gives black.
    const CColor fallback(1, 2, 3);
    const struct
    {
        const char* value;
        CColor expected;
    } cases[] = {
        {"#FF8000", CColor(255, 128, 0)},
        {"FF8000", fallback},              // no '#'
        {"#80FF0000", CColor(255, 0, 0)},  // bits above 23 ignored
        {"x#123", CColor(0, 0, 0)},        // read from the second character: '#123' is not hex
        {"#", CColor(0, 0, 0)},
        {"#zz", CColor(0, 0, 0)},
        {"#12", CColor(0, 0, 0x12)},
        {"#ffffffffffffffffffff", CColor(255, 255, 255)},  // beyond 32 bits: all ones
        {"#1FFFFFFFF", CColor(255, 255, 255)},
        {"#00ff00 trailing", CColor(0, 255, 0)},
    };
    // The hex digits after '#' form one number whose lowest byte is blue, the next is green and
    // the one above is red. For example, "#12" is 0x000012, which is blue 0x12, and "#80FF0000"
    // keeps only 0xFF0000. A value too large for 32 bits becomes all ones, that is white, and text
    // after the digits is ignored.
    for (const auto& c : cases) {
        const CNamedAttributes attributes = Make({{"colour", c.value}});
        const CColor colour = GetColorAttribute(attributes, "colour", fallback);
        EXPECT_EQ(colour.r, c.expected.r) << c.value;
        EXPECT_EQ(colour.g, c.expected.g) << c.value;
        EXPECT_EQ(colour.b, c.expected.b) << c.value;
    }
    // An absent name gives the fallback, here with red 1.
    const CColor absent = GetColorAttribute(CNamedAttributes(), "colour", fallback);
    EXPECT_EQ(absent.r, 1);
}

TEST(AttributeReadersTest, PathsAndEquality)
{
    const CNamedAttributes attributes = Make(
        {{"image", "img/a.png"}, {"absolute", "/abs/b.png"}, {"plain", "c.png"}, {"messy", "x\\\\y//z"}, {"e", ""}});
    const struct
    {
        const char* name;
        const char* base;
        const char* expected;
    } cases[] = {
        {"image", "skins", "skins/img/a.png"},
        {"absolute", "skins", "skins/abs/b.png"},
        {"plain", "", "c.png"},
        {"plain", nullptr, "c.png"},
        {"plain", "skins/", "skins/c.png"},
        {"messy", "/root//", "/root/x/y/z"},
        {"e", "", ""},
        {"e", "base", "base/"},
    };
    for (const auto& c : cases) {
        // Each result is taken into a unique_ptr<char[]>, which frees it with delete[].
        std::unique_ptr<char[]> path(GetPathAttribute(attributes, c.name, c.base));
        ASSERT_NE(path, nullptr) << c.name;
        // The base and value are joined with exactly one '/'. A leading '/' on the value does not
        // make it absolute ("skins/abs/b.png"), backslashes become '/', and runs of separators
        // collapse: "/root//" with x\\y//z gives "/root/x/y/z". An empty or null base leaves the
        // value as is, while an empty value under a base still gets the separator, as in "base/".
        EXPECT_STREQ(path.get(), c.expected) << c.name;
    }
    // An absent name gives null, not an empty path.
    EXPECT_EQ(GetPathAttribute(attributes, "absent", "skins"), nullptr);

    // The comparison is case-sensitive. It is false for an absent name even against "", false
    // against a null expected text, and true for a stored empty value against "".
    EXPECT_TRUE(IsAttributeEqual(attributes, "plain", "c.png"));
    EXPECT_FALSE(IsAttributeEqual(attributes, "plain", "C.png"));
    EXPECT_FALSE(IsAttributeEqual(attributes, "absent", ""));
    EXPECT_FALSE(IsAttributeEqual(attributes, "plain", nullptr));
    EXPECT_TRUE(IsAttributeEqual(attributes, "e", ""));
}

// A reference is a name between two delimiters. A known name replaces the whole reference,
// delimiters included, and the call returns true only if at least one replacement happened. An
// unknown name's closing delimiter is scanned again as an opening one, so "$c$a$" finds "$a$" and
// gives "$cX". A reference without a closing delimiter is left alone, so "p$a" stays unchanged.
// Because a replacement consumes its closing '$', "p$a$b$" resumes at "b$", finds only one '$',
// and gives "pXb$".
TEST(ExpandVariablesTest, ReplacesKnownReferences)
{
    const CNamedAttributes variables = Make({{"a", "X"}, {"b", "Y"}, {"", "E"}, {"long", "a much longer value"}});
    const struct
    {
        const char* text;
        bool changed;
        const char* expected;
    } cases[] = {
        {"p$a$q", true, "pXq"},
        {"p$zz$a$", true, "p$zzX"},  // an unknown name's closing '$' opens the next reference
        {"p$a", false, "p$a"},
        {"p$a$b$", true, "pXb$"},  // a replaced reference consumes its closing '$'
        {"$a$$b$", true, "XY"},
        {"$c$a$", true, "$cX"},
        {"$a$b", true, "Xb"},
        {"$a$$a$$a$", true, "XXX"},
        {"$$", true, "E"},  // the empty name is a name like any other
        {"$long$!", true, "a much longer value!"},
        {"no reference", false, "no reference"},
        {"", false, ""},
        {"$", false, "$"},
        {"$zz$", false, "$zz$"},
        {"$b$a", true, "Ya"},
        {"$$$", true, "E$"},
    };
    for (const auto& c : cases) {
        CCharString text(c.text);
        // The CCharString is rewritten in place, and the return value tells whether anything
        // changed.
        EXPECT_EQ(ExpandVariables(variables, text, '$'), c.changed) << c.text;
        EXPECT_STREQ(text.GetString(), c.expected) << c.text;
    }
}

TEST(ExpandVariablesTest, ReplacedTextIsNotScannedAgain)
{
    const CNamedAttributes variables = Make({{"a", "$b$"}, {"b", "never"}});
    CCharString text("<$a$>");
    // Inserted text is not scanned again, so "$b$" from the value of "a" stays literal even though
    // "b" is known.
    EXPECT_TRUE(ExpandVariables(variables, text, '$'));
    EXPECT_STREQ(text.GetString(), "<$b$>");

    CCharString other("%a%");
    // With '%' as the delimiter, the '$' characters in the inserted value are plain text.
    EXPECT_TRUE(ExpandVariables(variables, other, '%'));
    EXPECT_STREQ(other.GetString(), "$b$");
}

TEST(ExpandVariablesTest, ExpandsEveryAttribute)
{
    const CNamedAttributes variables = Make({{"w", "10"}, {"h", "20"}});
    CNamedAttributes target = Make({{"size", "$w$x$h$"}, {"name", "knob"}, {"unknown", "$q$"}});
    // Every value of the target is expanded in place, and the result is true if any value changed.
    // "$q$" names nothing, so it is kept.
    EXPECT_TRUE(ExpandAttributeVariables(variables, target, '$'));
    EXPECT_EQ(PairsOf(target),
              (std::map<std::string, std::string>{{"size", "10x20"}, {"name", "knob"}, {"unknown", "$q$"}}));
    // A second pass finds no known references left, so it returns false, as does a pass over an
    // empty target.
    EXPECT_FALSE(ExpandAttributeVariables(variables, target, '$'));
    CNamedAttributes empty;
    EXPECT_FALSE(ExpandAttributeVariables(variables, empty, '$'));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
