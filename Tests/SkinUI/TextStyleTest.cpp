// The inherited text style: font attributes applied to the font in force, text colours, the stacks
// following the elements, and the checked number readers.
#include "Core/MessageLog.h"
#include "SkinUI/support/SkinHost.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace Zephal::SkinEngine::Testing {
namespace {

using Attribute = std::pair<const char*, const char*>;

// Each pair is set on a fresh container in the order the list gives it, and the container is
// returned by value, so every call gives the element its own attributes.
Containers::CNamedAttributes Attributes(std::initializer_list<Attribute> pairs)
{
    Containers::CNamedAttributes attributes;
    for (auto [name, value] : pairs)
        attributes.SetValue(name, value);
    return attributes;
}

class TextStyleTest : public testing::Test
{
protected:
    // The handler is reached through the fixture window's factory on each call, so every test and
    // every Nested call works on the one handler that this window owns.
    CSkinUIElementsHandler& Handler() { return window.GetFactory().GetHandler(); }
    // The current font after an element with the attributes opens inside one with the parent's.
    const Graphics::CSharedFont& Nested(std::initializer_list<Attribute> parent, std::initializer_list<Attribute> own)
    {
        // Reset brings the handler back to its root state; without it the pushes of the earlier
        // cases would stay on the stack and each parent would inherit from them.
        Handler().Reset();
        Handler().PushTextStyle(Attributes(parent));
        Handler().PushTextStyle(Attributes(own));
        // The reference is to the handler's current font, and the callers in this file read it
        // before they call Nested again.
        return Handler().GetCurrentFont();
    }

    CGUISkinWindow window;
};

// One nesting case: the parent's and the element's own attributes, and the expected height and
// width; a width of -1 is not checked, and a height of -1 stands for the root font's height.
struct CFontCase
{
    std::initializer_list<Attribute> parent;
    std::initializer_list<Attribute> own;
    int height;
    int width;
};

TEST_F(TextStyleTest, FontSizesCombineWithTheInheritedFont)
{
    // The expected results for a parent of 12: "+2" gives 14, "-20" stops at 0, "150%" gives 18,
    // "+10%" gives 22, and "big" leaves 12. With font_height on 20, "-10%" gives 18 and "+10%"
    // gives 22. In the same element, font_height '50%' after font_size '24' gives 12, which is
    // half of 24.
    const CFontCase cases[] = {
        {{{"font_size", "12"}}, {{"font_size", "+2"}}, 14, 0},
        {{{"font_size", "12"}}, {{"font_size", "-20"}}, 0, 0},
        {{{"font_size", "12"}}, {{"font_size", "150%"}}, 18, 0},
        {{{"font_size", "12"}}, {{"font_size", "+10%"}}, 22, 0},
        {{{"font_size", "12"}}, {{"font_size", "big"}}, 12, 0},
        {{{"font_height", "20"}}, {{"font_height", "-10%"}}, 18, -1},
        {{{"font_height", "20"}}, {{"font_height", "+10%"}}, 22, -1},
        {{{"font_height", "20"}}, {{"font_height", "+5"}}, 25, -1},
        {{{"font_height", "20"}}, {{"font_height", "-30"}}, 0, -1},
        {{{"font_size", "12"}}, {{"font_size", "24"}, {"font_height", "50%"}}, 12, 0},
        {{{"font_width", "10"}}, {{"font_width", "+5"}}, -1, 15},
        // Wide arithmetic, kept within 0 to 1000 pixels.
        {{{"font_size", "1000"}}, {{"font_size", "2147483647%"}}, 1000, 0},
        {{{"font_size", "1000"}}, {{"font_size", "+2147483647"}}, 1000, 0},
        {{{"font_size", "1000"}}, {{"font_size", "-2147483648"}}, 0, 0},
        {{{"font_height", "900"}}, {{"font_height", "99999999999"}}, 1000, -1},
    };
    for (const CFontCase& c : cases) {
        const Graphics::CSharedFont& font = Nested(c.parent, c.own);
        // Failures are labelled with the element's first own attribute as name=value; every case
        // has at least one own attribute, which the begin() dereference needs.
        const std::string label = std::string(c.own.begin()->first) + "=" + c.own.begin()->second;
        // Only the font_width case has -1 for its height: its height must stay that of the root
        // state's font.
        EXPECT_EQ(font.GetHeight(), c.height == -1 ? Handler().GetHandlerState().GetFont().GetHeight() : c.height)
            << label;
        if (c.width != -1) {
            EXPECT_EQ(font.GetWidth(), c.width) << label;
        }
    }
}

// 300% of 1000 would be 3000 pixels, which is above the 1000 bound, so exactly one warning is
// expected, and it must quote the attribute with its value.
TEST_F(TextStyleTest, HugeFontSizesAreReportedWithFileElementAttributeAndValue)
{
    // The log is cleared first so that the count covers only this Nested call.
    window.GetLog().Clear();
    Nested({{"font_size", "1000"}}, {{"font_size", "300%"}});
    const auto warnings = Messages(window.GetLog(), Core::IMessageLog::kWarning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"font_size\" = \"300%\""), std::string::npos) << warnings[0];
}

TEST_F(TextStyleTest, KeywordsAndColours)
{
    // The number 600 is expected to leave the weight at 400, while the keywords below give 700 for
    // "bold" and 400 for "normal".
    const Graphics::CSharedFont& plain = Nested({}, {{"font_weight", "600"}});
    EXPECT_EQ(plain.GetWeight(), 400);
    EXPECT_EQ(Nested({{"font_weight", "bold"}}, {}).GetWeight(), 700);
    EXPECT_EQ(Nested({{"font_weight", "bold"}}, {{"font_weight", "normal"}}).GetWeight(), 400);
    // The keyword match is case-sensitive: "Bold" leaves the default weight.
    EXPECT_EQ(Nested({{"font_weight", "Bold"}}, {}).GetWeight(), 400);
    EXPECT_TRUE(Nested({{"text_decoration", "underline"}}, {}).GetUnderline());
    EXPECT_FALSE(Nested({{"text_decoration", "underline"}}, {{"text_decoration", "none"}}).GetUnderline());
    EXPECT_TRUE(Nested({{"font_style", "italic"}}, {}).GetItalic());
    EXPECT_EQ(Nested({}, {{"font_quality", "no_anti_alias"}}).GetQuality(), 3);
    // A "nan" escapement must come out as 0.0f; a NaN result would fail this equality, so the
    // check also shows that NaN is rejected.
    EXPECT_EQ(Nested({}, {{"font_escapement", "nan"}}).GetEscapement(), 0.0f);
    EXPECT_EQ(Nested({}, {{"font_face", "DejaVu Sans"}}).GetFaceName(), std::string("DejaVu Sans"));

    // "#FF8000" is read as the colour (255, 128, 0); the element's own "102030", which has no '#',
    // is expected to leave the inherited colour in force.
    Nested({{"text_color", "#FF8000"}}, {});
    EXPECT_EQ(Handler().GetCurrentTextColor(), Graphics::CColor(255, 128, 0));
    Nested({{"text_color", "#FF8000"}}, {{"text_color", "102030"}});
    EXPECT_EQ(Handler().GetCurrentTextColor(), Graphics::CColor(255, 128, 0));
}

// No Reset is called here, so this is the state the handler holds straight after the fixture
// window is built.
TEST_F(TextStyleTest, TheRootStateIsTheDefaultFontAtWeight400InBlack)
{
    const auto& state = Handler().GetHandlerState();
    EXPECT_EQ(state.GetFont().GetWeight(), 400);
    EXPECT_FALSE(state.GetFont().GetUnderline());
    EXPECT_EQ(state.textColor, Graphics::CColor(0, 0, 0));
    EXPECT_TRUE(state.lightMode);
    // At the root there is no current group.
    EXPECT_EQ(state.group, nullptr);
}

// ROW pushes the text style of its attributes when it opens and pops it when it closes. Each
// T_TEXT records the current font height: 200% of the skin's 10 gives 20 inside the row, and 10
// after the row has closed.
TEST_F(TextStyleTest, ARowsStyleEndsAtItsClose)
{
    CSkinHost host;
    CSkinHost::InstallTestRoot(window);
    std::vector<int> heights;
    Handler().AddElement(
        "ROW",
        [](CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes) {
            handler.PushTextStyle(attributes);
            return true;
        },
        [](CSkinUIElementsHandler& handler) {
            handler.PopTextStyle();
            return true;
        });
    Handler().AddElement(
        "T_TEXT",
        [&heights](CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes&) {
            heights.push_back(handler.GetCurrentFont().GetHeight());
            return true;
        },
        nullptr);
    const std::string path =
        host.Write("row.xml", "<SKIN font_size='10'><ROW font_size='200%'><T_TEXT/></ROW><T_TEXT/></SKIN>");
    ASSERT_TRUE(host.Open(window, path));
    EXPECT_EQ(heights, (std::vector<int>{20, 10}));
    // A depth of 0 after the parse shows that every style was popped, including the one from the
    // SKIN element's own font_size.
    EXPECT_EQ(Handler().GetTextStyleDepth(), 0);
}

// The int reader takes a default, a minimum and a maximum. "2147483648" does not fit in an int and
// gives the bound 1000, "-7" gives the bound 0, "x" and an absent name give the default 2. The
// float reader gives its default for "inf" and "nan".
TEST_F(TextStyleTest, CheckedReadersGiveTheDefaultOrTheBoundWithAWarning)
{
    window.GetLog().Clear();
    const auto attributes = Attributes({{"count", "2147483648"},
                                        {"low", "-7"},
                                        {"ok", "5"},
                                        {"junk", "x"},
                                        {"ratio", "inf"},
                                        {"nan", "nan"},
                                        {"fine", "2.5"}});
    EXPECT_EQ(Handler().ReadIntAttribute(attributes, "count", 2, 1, 1000), 1000);
    EXPECT_EQ(Handler().ReadIntAttribute(attributes, "low", 2, 0, 10), 0);
    EXPECT_EQ(Handler().ReadIntAttribute(attributes, "ok", 2, 0, 10), 5);
    EXPECT_EQ(Handler().ReadIntAttribute(attributes, "junk", 2, 0, 10), 2);
    EXPECT_EQ(Handler().ReadIntAttribute(attributes, "absent", 2, 0, 10), 2);
    EXPECT_EQ(Handler().ReadFloatAttribute(attributes, "ratio", 1.5f), 1.5f);
    EXPECT_EQ(Handler().ReadFloatAttribute(attributes, "nan", 1.5f), 1.5f);
    EXPECT_EQ(Handler().ReadFloatAttribute(attributes, "fine", 1.5f), 2.5f);
    // An absent attribute is not reported. Four warnings are expected, in the order of the reads:
    // "count" is the first and "ratio" the third.
    const auto warnings = Messages(window.GetLog(), Core::IMessageLog::kWarning);
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("\"count\" = \"2147483648\" is out of range"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[2].find("\"ratio\" = \"inf\""), std::string::npos) << warnings[2];
}

}  // namespace
}  // namespace Zephal::SkinEngine::Testing
