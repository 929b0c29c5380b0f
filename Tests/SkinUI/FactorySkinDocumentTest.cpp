// The factory skin as a document: it reads cleanly with the skin parser, uses only the skin language's
// elements and attributes in their value formats, names exactly the plug-in objects it shows and edits,
// and ships in the built module's data folder. Hostile copies of it fail with a located XML error.
#include "Core/MemMessageLog.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginDataPath.h"
#include "SkinParser/AttributeWalk.h"
#include "SkinParser/ObjectLookup.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/FactorySkinTesting.h"
#include "SkinUI/PluginObjectsTesting.h"
#include "Support/FakeThreading.h"
#include "Support/TestFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Containers::IConstNamedAttributes;
using Zephal::CoreUtilities::CMemMessageLog;
using Zephal::SkinEngine::CSkinParser;
using Zephal::TestSupport::CScratchFolder;
using Zephal::TestSupport::ReadTestFile;
using Names = std::set<std::string>;

Names Joined(std::initializer_list<Names> sets)
{
    Names all;
    for (const Names& set : sets)
        all.insert(set.begin(), set.end());
    return all;
}

// The axis attributes of one viewer configuration under a prefix.
Names ViewerAttributes(const std::string& prefix)
{
    Names names;
    for (const char* key :
         {"positions_count", "response_curve", "reverse", "zoom", "offset", "zoom_positions", "scale", "max_zoom"})
        names.insert(prefix + key);
    return names;
}

const Names kTextStyle = {"font_face",  "font_size",    "font_height", "font_width",     "font_weight",
                          "font_style", "font_quality", "text_color",  "text_decoration"};
const Names kLayout = {"id",           "width",        "height",      "margin",           "h_margin",
                       "v_margin",     "spacing",      "layout_type", "internal_h_align", "internal_v_align",
                       "display",      "min_spacing",  "max_spacing", "min_h_margin",     "max_h_margin",
                       "min_v_margin", "max_v_margin", "h_align",     "v_align",          "h_position",
                       "v_position",   "flex"};
const Names kWidget = {"visible", "enabled", "mouse_sensitive", "cursor", "opacity"};
const Names kTextDrawer = {"multiline", "word_break", "text_h_align", "text_v_align"};
const Names kValueFormat = {"value_format", "content", "value_suffix", "significant_digits"};
const Names kParamControl = Joined({{"param_id", "fine_ratio"}, ViewerAttributes("")});
const Names kCurveViewer = Joined({{"curve_id", "orientation"}, ViewerAttributes("x_"), ViewerAttributes("y_")});
const Names kWidgetBase = Joined({kTextStyle, kLayout, kWidget});

// The skin language's elements that a window of spectra and parameter controls is made of, each with
// the attributes its handler reads (besides those every element of its kind reads).
const std::map<std::string, Names>& LanguageElements()
{
    static const std::map<std::string, Names> elements = {
        {"SKIN", Joined({kWidgetBase,
                         {"show_info", "show_warnings", "name", "author", "comment", "language_version",
                          "refresh_priority", "background_image", "repeat", "stretch", "background_color", "light_mode",
                          "system_widget", "window.opacity"}})},
        {"COLUMN", Joined({kTextStyle, kLayout})},
        {"ROW", Joined({kTextStyle, kLayout})},
        {"CELL", Joined({kTextStyle, kLayout})},
        {"LAYER_STACK", Joined({kTextStyle, kLayout})},
        {"TABLE", Joined({kTextStyle, kLayout, {"h_spacing", "v_spacing"}})},
        {"TABLE_ROW", Joined({kTextStyle, {"height"}})},
        {"CURVE_GRAPH",
         Joined({kWidgetBase, kCurveViewer, {"color", "pen_style", "graph_style", "anti_alias", "sample_rate"}})},
        {"CURVE_GRID", Joined({kWidgetBase,
                               kCurveViewer,
                               {"origin_color", "origin_pen_style", "color", "pen_style", "subdiv_color",
                                "subdiv_pen_style", "x_subdiv_count", "y_subdiv_count"}})},
        {"CURVE_XSCALE", Joined({kWidgetBase, kCurveViewer, kValueFormat, {"color", "text_h_align"}})},
        {"CURVE_YSCALE", Joined({kWidgetBase, kCurveViewer, kValueFormat, {"color", "text_v_align"}})},
        {"TEXT", Joined({kWidgetBase, kTextDrawer, {"value", "string_id"}})},
        {"IMAGE", Joined({kWidgetBase, {"image", "repeat", "stretch"}})},
        {"PARAM_TEXT", Joined({kWidgetBase, kTextDrawer, kValueFormat, {"param_id"}})},
        {"PARAM_TEXT_CONTROL", Joined({kWidgetBase,
                                       kTextDrawer,
                                       kValueFormat,
                                       kParamControl,
                                       {"text_color_disabled", "text_color_hover", "text_color_focus",
                                        "text_color_pushed", "pixel_range", "orientation"}})},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", Joined({kWidgetBase, kParamControl})},
        {"INVISIBLE_PARAM_MENU_BUTTON", Joined({kWidgetBase, kParamControl, kValueFormat})},
    };
    return elements;
}

// Attributes whose value names an object of the plug-in's model.
const Names kModelReferences = {"curve_id",  "param_id",   "string_id",  "param_info_id", "surface_id", "action",
                                "action_id", "x_param_id", "y_param_id", "z_param_id",    "x_curve_id", "y_curve_id"};

struct TElement
{
    std::string name;
    std::map<std::string, std::string> attributes;
    int line = 0;
};

class CElementRecorder : public CSkinParser::COpenHandler
{
public:
    CElementRecorder(const CSkinParser& parser, std::string name, std::vector<TElement>& elements)
        : m_Parser(parser), m_Name(std::move(name)), m_Elements(elements)
    {
    }
    bool Execute(const IConstNamedAttributes& attributes) override
    {
        TElement element{m_Name, {}, m_Parser.GetCurrentLine()};
        Zephal::SkinEngine::ForEachAttribute(
            attributes, [&element](const char* name, const char* value) { element.attributes[name] = value; });
        m_Elements.push_back(std::move(element));
        return true;
    }

private:
    const CSkinParser& m_Parser;
    std::string m_Name;
    std::vector<TElement>& m_Elements;
};

// A skin parser with a recorder for every language element; anything else is logged as unknown.
class CRecordingParse
{
public:
    CRecordingParse()
    {
        m_Parser.SetRootElementName("SKIN");
        for (const auto& [name, attributes] : LanguageElements())
            m_Parser.RegisterStartElementHandler(name.c_str(), new CElementRecorder(m_Parser, name, m_Elements));
    }
    bool Parse(const std::string& path) { return m_Parser.Parse(path.c_str()); }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < m_Log.GetAllMessagesCount(); ++i)
            texts.push_back(m_Log.GetEntry(i).text.GetString());
        return texts;
    }

    CMemMessageLog m_Log;
    CSkinParser m_Parser{&m_Log};
    std::vector<TElement> m_Elements;
};

class FactorySkinDocumentTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Parse = std::make_unique<CRecordingParse>();
        s_Parsed = s_Parse->Parse(ZEPHAL_FACTORY_SKIN);
    }
    static void TearDownTestSuite() { s_Parse.reset(); }

    static const std::vector<TElement>& Elements() { return s_Parse->m_Elements; }
    static std::vector<const TElement*> ElementsNamed(const std::string& name)
    {
        std::vector<const TElement*> found;
        for (const TElement& element : Elements())
            if (element.name == name)
                found.push_back(&element);
        return found;
    }
    // Every (attribute, value) of the document whose attribute names a model object.
    static std::vector<std::string> ModelReferences()
    {
        std::vector<std::string> identifiers;
        for (const TElement& element : Elements())
            for (const auto& [name, value] : element.attributes)
                if (kModelReferences.count(name) != 0)
                    identifiers.push_back(value);
        return identifiers;
    }

    static inline std::unique_ptr<CRecordingParse> s_Parse;
    static inline bool s_Parsed = false;
};

bool IsColour(const std::string& value)
{
    return value.size() == 7 && value[0] == '#' && std::all_of(value.begin() + 1, value.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

bool IsInteger(const std::string& value)
{
    const size_t digits = !value.empty() && value[0] == '-' ? 1 : 0;
    return value.size() > digits &&
           std::all_of(value.begin() + digits, value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The line number of the first message that reports an XML error with its line, 0 when none does.
long ReportedErrorLine(const std::vector<std::string>& messages)
{
    static const std::string kLocated = "error line ";
    for (const std::string& text : messages) {
        const size_t at = text.find(kLocated);
        if (at != std::string::npos)
            return std::strtol(text.c_str() + at + kLocated.size(), nullptr, 10);
    }
    return 0;
}

// The attribute's value, "" when the element does not have it.
std::string Value(const TElement& element, const std::string& name)
{
    const auto found = element.attributes.find(name);
    return found != element.attributes.end() ? found->second : std::string();
}

std::string Where(const TElement& element, const std::string& attribute = "")
{
    return element.name + (attribute.empty() ? "" : "." + attribute) + " at line " + std::to_string(element.line);
}

TEST_F(FactorySkinDocumentTest, ParsesWithoutAnyMessage)
{
    EXPECT_TRUE(s_Parsed);
    EXPECT_EQ(s_Parse->Messages(), std::vector<std::string>{});
    ASSERT_FALSE(Elements().empty());
    EXPECT_EQ(Elements().front().name, "SKIN");
}

TEST_F(FactorySkinDocumentTest, ElementsAndAttributesAreTheLanguagesOwn)
{
    for (const TElement& element : Elements()) {
        const auto known = LanguageElements().find(element.name);
        ASSERT_NE(known, LanguageElements().end()) << Where(element);
        for (const auto& [name, value] : element.attributes)
            EXPECT_EQ(known->second.count(name), 1u) << Where(element, name);
    }
}

const Names kPenStyles = {"solid", "dash", "dot", "dash_dot", "dash_dot_dot"};
const std::map<std::string, Names> kKeywords = {
    {"pen_style", kPenStyles},
    {"subdiv_pen_style", kPenStyles},
    {"origin_pen_style", kPenStyles},
    {"x_scale", {"log", "linear"}},
    {"y_scale", {"log", "linear"}},
    {"text_h_align", {"left", "center", "right"}},
    {"text_v_align", {"top", "center", "bottom"}},
    {"value_suffix", {"true", "false"}},
    {"language_version", {"1.8"}},
};
const Names kIntegers = {"width",   "height",    "margin",         "h_margin",       "v_margin",
                         "spacing", "font_size", "x_subdiv_count", "y_subdiv_count", "pixel_range"};

// Whether the value has the form its handler reads; anything else silently falls back to a default.
bool HasItsFormat(const std::string& name, const std::string& value)
{
    const bool colour = name.find("color") != std::string::npos;
    if (colour)
        return IsColour(value);
    if (kIntegers.count(name) != 0)
        return IsInteger(value);
    if (kKeywords.count(name) != 0)
        return kKeywords.at(name).count(value) != 0;
    if (name == "value_format")
        return !value.empty() && std::string(".+- 0123456789").find(value[0]) != std::string::npos;
    return true;
}

TEST_F(FactorySkinDocumentTest, AttributeValuesHaveTheirFormats)
{
    for (const TElement& element : Elements())
        for (const auto& [name, value] : element.attributes)
            EXPECT_TRUE(HasItsFormat(name, value)) << Where(element, name) << " = " << value;
}

TEST_F(FactorySkinDocumentTest, RootDescribesAFixedSizeWindowWithItsImagesBesideIt)
{
    ASSERT_EQ(ElementsNamed("SKIN").size(), 1u);
    const auto& root = ElementsNamed("SKIN").front()->attributes;
    for (const char* name : {"name", "author", "comment", "background_color", "text_color"})
        EXPECT_FALSE(root.count(name) == 0 || root.at(name).empty()) << name;
    EXPECT_EQ(root.at("language_version"), "1.8");
    EXPECT_EQ(root.count("refresh_priority"), 0u);
    const int width = std::stoi(root.at("width"));
    const int height = std::stoi(root.at("height"));
    EXPECT_TRUE(width >= 760 && width <= 840) << width;
    EXPECT_TRUE(height >= 520 && height <= 600) << height;
    // Every explicit widget size fits the window.
    for (const TElement& element : Elements()) {
        if (element.attributes.count("width") != 0) {
            EXPECT_LE(std::stoi(element.attributes.at("width")), width) << Where(element);
        }
        if (element.attributes.count("height") != 0) {
            EXPECT_LE(std::stoi(element.attributes.at("height")), height) << Where(element);
        }
        // Images only as the controls' frames and the legend's lines, each a file shipped in the skin's own folder (a
        // missing image draws nothing and is not reported, so it is checked here).
        for (const auto& [name, value] : element.attributes) {
            if (name.find("image") == std::string::npos)
                continue;
            EXPECT_EQ(element.name, "IMAGE") << Where(element, name);
            EXPECT_EQ(name, "image") << Where(element, name);
            EXPECT_TRUE(value.rfind("Images/", 0) == 0 && value.find("..") == std::string::npos) << value;
            const std::string folder = std::filesystem::path(ZEPHAL_FACTORY_SKIN).parent_path().string();
            EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + value)) << value;
        }
    }
}

// Each curve once, each analyser parameter at least once, nothing else; Bypass stays with the host.
TEST_F(FactorySkinDocumentTest, NamesExactlyThePluginsCurvesAndParameters)
{
    Names expected;
    for (int i = 1; i <= 12; ++i)
        expected.insert("dsp.input" + std::to_string(i));
    const std::vector<std::string> references = ModelReferences();
    std::map<std::string, int> curveUses;
    Names used;
    for (const std::string& identifier : references) {
        used.insert(identifier);
        if (identifier.rfind("dsp.output_curve", 0) == 0)
            ++curveUses[identifier];
    }
    for (int i = 0; i < 12; ++i)
        expected.insert("dsp.output_curve" + std::to_string(i));
    EXPECT_EQ(used, expected);
    EXPECT_EQ(used.count("dsp.input0"), 0u);
    // The grid and the rulers read the axes of curve 0; the graphs each show one curve.
    std::map<std::string, int> graphed;
    for (const TElement* graph : ElementsNamed("CURVE_GRAPH"))
        ++graphed[Value(*graph, "curve_id")];
    EXPECT_EQ(graphed.size(), 12u);
    for (const auto& [identifier, count] : graphed)
        EXPECT_EQ(count, 1) << identifier;
}

// The curves, their grids and any frequency ruler share one logarithmic frequency axis.
TEST_F(FactorySkinDocumentTest, TheFrequencyAxisIsLogarithmicThroughout)
{
    for (const char* kind : {"CURVE_GRAPH", "CURVE_GRID", "CURVE_XSCALE"}) {
        if (std::string(kind) != "CURVE_XSCALE") {
            ASSERT_FALSE(ElementsNamed(kind).empty()) << kind;
        }
        for (const TElement* element : ElementsNamed(kind))
            EXPECT_EQ(Value(*element, "x_scale"), "log") << Where(*element);
    }
    for (const TElement* ruler : ElementsNamed("CURVE_YSCALE"))
        EXPECT_EQ(Value(*ruler, "y_scale"), "") << Where(*ruler);
}

TEST_F(FactorySkinDocumentTest, EachParameterHasItsKindOfControl)
{
    std::map<std::string, Names> controls;
    for (const char* kind :
         {"PARAM_TEXT_CONTROL", "INVISIBLE_PARAM_TOGGLE_SWITCH", "INVISIBLE_PARAM_MENU_BUTTON", "PARAM_TEXT"})
        for (const TElement* element : ElementsNamed(kind))
            controls[Value(*element, "param_id")].insert(kind);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(controls["dsp.input" + std::to_string(i)], Names{"PARAM_TEXT_CONTROL"}) << i;
    EXPECT_EQ(controls["dsp.input10"], Names{"INVISIBLE_PARAM_TOGGLE_SWITCH"});
    EXPECT_EQ(controls["dsp.input11"], Names{"INVISIBLE_PARAM_TOGGLE_SWITCH"});
    EXPECT_EQ(controls["dsp.input12"], (Names{"INVISIBLE_PARAM_MENU_BUTTON", "PARAM_TEXT"}));
}

// One instance of the plug-in, its inputs and curves published into a skin model under the names
// skins use (as the plug-in window's host will).
class CExposedInstance
{
public:
    CExposedInstance()
    {
        m_Exposure = Zephal::SkinEngine::Testing::PublishInstanceObjects(m_Plugin.Connections(), *m_Model, nullptr);
    }
    // The model goes first, then the instance.
    ~CExposedInstance() { m_Model.reset(); }
    Zephal::SkinEngine::ISkinDynamicObjectsDictionary* Objects() { return &m_Model->GetObjects(); }

    Zephal::SkinEngine::Testing::CPluginInstance m_Plugin;
    CMemMessageLog m_Log;
    Zephal::TestSupport::CManualTimerProvider m_Timers;
    Zephal::TestSupport::CQueueInvoker m_Invoker;
    std::unique_ptr<Zephal::SkinEngine::CSkinModel> m_Model =
        std::make_unique<Zephal::SkinEngine::CSkinModel>(&m_Timers, &m_Invoker, &m_Log);
    Zephal::SkinEngine::Testing::CPublishedObjects m_Exposure;
};

// Every identifier finds an object of the kind its element binds to, and each control sits under the
// label of the parameter it edits.
TEST_F(FactorySkinDocumentTest, EachIdentifierFindsItsObjectInAnInstanceUnderItsOwnLabel)
{
    using namespace Zephal::SkinEngine;
    CExposedInstance instance;
    ASSERT_TRUE(instance.m_Exposure.registered);
    const std::string* label = nullptr;
    for (const TElement& element : Elements()) {
        SCOPED_TRACE(Where(element));
        if (element.name == "TEXT")
            label = &element.attributes.at("value");
        const std::string curve = Value(element, "curve_id");
        if (!curve.empty()) {
            EXPECT_NE(FindConstCurve(instance.Objects(), curve.c_str(), false), nullptr);
        }
        const std::string param = Value(element, "param_id");
        if (param.empty())
            continue;
        if (element.name == "PARAM_TEXT") {
            EXPECT_NE(FindConstParameter(instance.Objects(), param.c_str(), false), nullptr);
            continue;
        }
        CParameter* parameter = FindParameter(instance.Objects(), param.c_str(), false);
        ASSERT_NE(parameter, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(*label, std::string(parameter->GetInfo().GetName()));
    }
}

// The platform draws every pen solid, so the kinds of curve are told apart by what it draws: the
// curves of one channel group, "(1)" to "(Max)", share a hue; of one kind ("Instant", "Max",
// "Average") a brightness, the Instant curves the brightest, the Max curves the dimmest; the Max
// curves are drawn first and the Instant ones last (on top); in each kind the channels' own curves
// lie over the derived "(Avg)" and "(Max)" ones.
double Brightness(const std::string& colour)
{
    const unsigned long rgb = std::stoul(colour.substr(1), nullptr, 16);
    return 0.2126 * double((rgb >> 16) & 0xFF) + 0.7152 * double((rgb >> 8) & 0xFF) + 0.0722 * double(rgb & 0xFF);
}

// The colour's hue in degrees.
double Hue(const std::string& colour)
{
    const unsigned long rgb = std::stoul(colour.substr(1), nullptr, 16);
    const double r = double((rgb >> 16) & 0xFF), g = double((rgb >> 8) & 0xFF), b = double(rgb & 0xFF);
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high == low)
        return 0.0;
    double hue = high == r   ? (g - b) / (high - low)
                 : high == g ? 2.0 + (b - r) / (high - low)
                             : 4.0 + (r - g) / (high - low);
    hue *= 60.0;
    return hue < 0.0 ? hue + 360.0 : hue;
}

TEST_F(FactorySkinDocumentTest, CurveKindsDifferInBrightnessAndOrderAndGroupsInHue)
{
    using namespace Zephal::SkinEngine;
    CExposedInstance instance;
    struct CDrawn
    {
        std::string kind, group, colour;
    };
    std::vector<CDrawn> drawn;
    for (const TElement* graph : ElementsNamed("CURVE_GRAPH")) {
        const CConstCurve* curve = FindConstCurve(instance.Objects(), Value(*graph, "curve_id").c_str(), false);
        ASSERT_NE(curve, nullptr) << Where(*graph);
        const std::string name = curve->GetInfo().GetName();
        const size_t open = name.find('(');
        ASSERT_NE(open, std::string::npos) << name;
        drawn.push_back({name.substr(0, name.find(' ')), name.substr(open, name.find(')', open) + 1 - open),
                         Value(*graph, "color")});
        EXPECT_TRUE(Value(*graph, "pen_style").empty() || Value(*graph, "pen_style") == "solid") << Where(*graph);
    }
    ASSERT_EQ(drawn.size(), 12u);
    const std::vector<std::string> kindOrder = {"Max", "Average", "Instant"};
    const std::vector<std::string> groupOrder = {"(Max)", "(Avg)", "(2)", "(1)"};
    std::map<std::string, std::map<std::string, std::string>> colours;  // group, kind: colour
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(drawn[i].kind + " " + drawn[i].group);
        EXPECT_EQ(drawn[i].kind, kindOrder[i / 4]);
        EXPECT_EQ(drawn[i].group, groupOrder[i % 4]);
        colours[drawn[i].group][drawn[i].kind] = drawn[i].colour;
    }
    std::vector<double> hues;
    for (const auto& [group, kinds] : colours) {
        SCOPED_TRACE(group);
        ASSERT_EQ(kinds.size(), 3u);
        EXPECT_GT(Brightness(kinds.at("Instant")), 1.3 * Brightness(kinds.at("Average")));
        EXPECT_GT(Brightness(kinds.at("Average")), 1.3 * Brightness(kinds.at("Max")));
        for (const auto& [kind, colour] : kinds) {
            const double apart = std::fabs(Hue(colour) - Hue(kinds.at("Instant")));
            EXPECT_LT(std::min(apart, 360.0 - apart), 8.0) << kind;
        }
        hues.push_back(Hue(kinds.at("Instant")));
    }
    // Four groups, hues at least 25 degrees apart.
    std::sort(hues.begin(), hues.end());
    for (size_t i = 1; i < hues.size(); ++i)
        EXPECT_GT(hues[i] - hues[i - 1], 25.0);
}

// The built module's data folder holds the skin where the plug-in looks for its factory skin.
TEST(FactorySkinShipped, TheModulesDefaultSkinPathNamesTheFile)
{
    const Zephal::Audio::Plugin::CAudioPluginDllFilePaths paths(ZEPHAL_MODULE_PATH, "");
    const std::filesystem::path skin = paths.GetDefaultSkinFilePath();
    EXPECT_EQ(skin.parent_path().parent_path().filename(), "OrvaneMulti data");
    ASSERT_TRUE(std::filesystem::is_regular_file(skin)) << skin;
    EXPECT_EQ(ReadTestFile(skin.string()), ReadTestFile(ZEPHAL_FACTORY_SKIN));
}

// The line of the file that holds the last byte of the text.
long LastLine(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n') + 1;
}

// Damaged copies fail with the XML reader's error and its line, and nothing else goes wrong.
TEST(FactorySkinHostile, DamagedCopiesReportAnXmlErrorWithItsLine)
{
    const std::string intact = ReadTestFile(ZEPHAL_FACTORY_SKIN);
    ASSERT_GT(intact.size(), 100u);
    struct TCopy
    {
        std::string label;
        std::string content;
        long line;  // the line the error names; 0: any line of the file
    };
    std::vector<TCopy> copies;
    for (int eighth = 1; eighth <= 8; ++eighth) {
        // Eight cuts spread over the file, the last one inside the final closing tag: the reader
        // stops at the end of the copy, on its last line.
        const size_t at = eighth < 8 ? intact.size() * eighth / 8 : intact.rfind('>');
        const std::string cut = intact.substr(0, at);
        copies.push_back({"cut at " + std::to_string(at), cut, LastLine(cut)});
    }
    // A byte that is no UTF-8 any more: the reader decodes the file ahead of its scanner, so the line
    // it names need not be the byte's own.
    std::string flipped = intact;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x80);
    copies.push_back({"byte flipped in the middle", flipped, 0});

    CScratchFolder folder;
    for (const TCopy& copy : copies) {
        SCOPED_TRACE(copy.label);
        CRecordingParse parse;
        EXPECT_FALSE(parse.Parse(folder.Write("Skins/default.xml", copy.content)));
        const long line = ReportedErrorLine(parse.Messages());
        if (copy.line != 0) {
            EXPECT_EQ(line, copy.line) << ::testing::PrintToString(parse.Messages());
        } else {
            EXPECT_GE(line, 1) << ::testing::PrintToString(parse.Messages());
            EXPECT_LE(line, LastLine(intact));
        }
    }
    // The intact file still reads cleanly after the damaged ones.
    CRecordingParse parse;
    EXPECT_TRUE(parse.Parse(folder.Write("Skins/default.xml", intact)));
    EXPECT_EQ(parse.Messages(), std::vector<std::string>{});
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
