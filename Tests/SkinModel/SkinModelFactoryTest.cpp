/*
 * Tests of the model factory, driven through a CModelDocument: each test writes an element body,
 * loads it, then checks the objects created and the lines logged. Load(true) runs a pass that, as
 * the first test shows, creates only the parameters a link names and none of their sub-objects,
 * while Load(false) creates every element together with its sub-objects. A pre-parse pass run on
 * the same file before Load(true) also makes every element exist. CRecordingScriptEngine stands in
 * for the script engine, recording each script it is handed and counting the runs of the commands
 * it returns.
 */
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/support/ModelDocument.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::IMessageLog;
using Testing::CModelDocument;
using Strings = std::vector<std::string>;

// Three parameters and one link from a to c, so b is the only parameter that nothing else names.
const char* const TwoParamsAndALink = "<PARAM id='a' min='0' max='10' default='4'/>"
                                      "<PARAM id='b' min='0' max='10' default='1'/>"
                                      "<PARAM id='c' min='0' max='10' default='2'/>"
                                      "<PARAM_LINK from='a' to='c'/>";

TEST(SkinModelFactory, TheReferencedOnlyPassCreatesWhatTheDocumentNames)
{
    CModelDocument doc;
    doc.Write(TwoParamsAndALink);
    // True selects the referenced-only pass.
    ASSERT_TRUE(doc.Load(true));
    EXPECT_NE(doc.Param("a"), nullptr);
    // b is declared, but no link names it, so this pass never creates it.
    EXPECT_EQ(doc.Param("b"), nullptr);
    EXPECT_NE(doc.Param("c"), nullptr);
    EXPECT_EQ(doc.m_Model.GetObjects().Find("a.info"), nullptr);
    // The log lists every stage in order; this pass begins with the pre-parse stage.
    EXPECT_EQ(doc.Messages(IMessageLog::kInformation),
              (Strings{"Pre-Parsing the model...", "Parsing the model...",
                       "Pre-Linking objects (managing dynamic collections)...", "Setting up collections count...",
                       "Linking objects...", "Storing objects information...", "Cleaning..."}));
}

TEST(SkinModelFactory, TheFullPassCreatesEverythingWithItsSubObjects)
{
    CModelDocument doc;
    doc.Write(TwoParamsAndALink);
    ASSERT_TRUE(doc.Load(false));
    EXPECT_NE(doc.Param("b"), nullptr);
    EXPECT_NE(doc.m_Model.GetObjects().Find("b.info"), nullptr);
    EXPECT_NE(doc.m_Model.GetObjects().Find("b.max"), nullptr);
    // "alive" is never declared in the document, so the model creates it itself; it reads 1 once
    // loading succeeds.
    EXPECT_NE(doc.m_Model.GetObjects().Find("alive"), nullptr);
    // Unlike the referenced-only load, the full load logs no pre-parse stage before parsing.
    EXPECT_EQ(doc.Messages(IMessageLog::kInformation).front(), "Parsing the model...");
    EXPECT_TRUE(doc.m_Model.IsEnabled());
    EXPECT_EQ(doc.ConstParam("alive")->Get(), 1.0f);
}

TEST(SkinModelFactory, APreParsePassFirstThenTheModelPassAlsoCreatesEverything)
{
    CModelDocument doc;
    doc.Write(TwoParamsAndALink);
    // Pre-parsing the same file first is what lets the following Load(true) create b as well.
    ASSERT_TRUE(doc.m_Factory.RunPreParsePass(doc.GetPath()));
    ASSERT_TRUE(doc.Load(true));
    EXPECT_NE(doc.Param("b"), nullptr);
}

TEST(SkinModelFactory, BooleanAndEnumerationParametersGetTheirRange)
{
    CModelDocument doc;
    doc.Write("<PARAM id='on' type='boolean'/>"
              "<PARAM id='steps' type='integer' min='1' max='3' default='5'/>"
              "<PARAM id='mode' type='enumeration' min='0' enum_values='Stereo;Mono;Mid-Side' default='1'/>"
              "<PARAM id='wrong' type='enumeration' min='0' max='5' enum_values='a;b;c'/>"
              "<PARAM id='plain' type='integer' enum_values='a;b'/>");
    ASSERT_TRUE(doc.Load(false));
    // A boolean gets max 1 and type 0 without any min or max attribute.
    EXPECT_EQ(doc.Param("on")->GetInfo().GetMax(), 1.0f);
    EXPECT_EQ(doc.Param("on")->GetInfo().GetType(), 0);
    // The default of 5 lies outside 1..3, so the value is clamped to the max of 3.
    EXPECT_EQ(doc.Param("steps")->Get(), 3.0f);
    // Three enumeration names with min 0 give max 2, which is the count minus one.
    EXPECT_EQ(doc.Param("mode")->GetInfo().GetMax(), 2.0f);
    // ValueToText allocates the text with new[], so the test frees it with delete[].
    char* text = nullptr;
    doc.Param("mode")->GetInfo().GetValueToText()->ValueToText(1.0f, &text);
    EXPECT_STREQ(text, "Mono");
    delete[] text;
    // The list's three names override the declared max of 5, giving 2, and this mismatch is the
    // single warning below.
    EXPECT_EQ(doc.Param("wrong")->GetInfo().GetMax(), 2.0f);
    EXPECT_EQ(doc.Messages(IMessageLog::kWarning),
              (Strings{"the number of values in the enumeration list is different from specified min/max range"}));
    EXPECT_NE(FindString(&doc.m_Model.GetObjects(), "mode.enum_values", false), nullptr);
    // enum_values on an integer parameter creates no string sub-object.
    EXPECT_EQ(doc.m_Model.GetObjects().Find("plain.enum_values"), nullptr);

    // The text is looked up in the string object when ValueToText is called, so with four names
    // index 3 maps to "S".
    FindString(&doc.m_Model.GetObjects(), "mode.enum_values", false)->Set("L;R;M;S");
    doc.Param("mode")->GetInfo().GetValueToText()->ValueToText(3.0f, &text);
    EXPECT_STREQ(text, "S");
    delete[] text;
}

TEST(SkinModelFactory, AHistoryCurveHasItsDefaultsAndItsPausedSwitch)
{
    CModelDocument doc;
    doc.Write("<PARAM id='level'/>"
              "<CURVE_FROM_PARAM_OVER_TIME id='history' param_id='level' paused='true'/>"
              "<CURVE_FROM_PARAM_OVER_TIME id='running' param_id='level'/>");
    ASSERT_TRUE(doc.Load(false));
    const auto* history = FindConstCurve(&doc.m_Model.GetObjects(), "history", false);
    ASSERT_NE(history, nullptr);
    // No x range is given, so the history spans 5 units by default.
    EXPECT_EQ(history->GetInfo().GetXInfo().GetMax() - history->GetInfo().GetXInfo().GetMin(), 5.0f);
    // paused='true' starts the curve at 1; without the attribute, as in running, it is 0.
    EXPECT_EQ(doc.Param("history.paused")->Get(), 1.0f);
    EXPECT_EQ(doc.Param("running.paused")->Get(), 0.0f);
    EXPECT_NE(doc.Param("history.refresh_time_ms"), nullptr);
    // The refresh period is a sub-parameter measured in "ms".
    EXPECT_EQ(doc.Param("history.refresh_time_ms")->GetInfo().GetUnit(), std::string("ms"));
}

// A script engine that counts the runs of every script it is given a command for (none for an empty
// script), and remembers the model it was handed.
class CRecordingScriptEngine : public ISkinScriptEngine
{
public:
    // Records "id: script" on every call, even for an empty script, but hands back a command only
    // when the script is not empty.
    Core::ICommand* CreateCommand(const char* id, const char* script) override
    {
        m_Scripts.push_back(std::string(id) + ": " + script);
        if (*script == '\0')
            return nullptr;
        return &m_Runs.emplace_back();
    }
    void SetModel(ISkinModel* model) override { m_Model = model; }

    Strings m_Scripts;
    // A deque, so the counters already handed out keep their addresses when more are added.
    std::deque<TestSupport::CChangeCounter> m_Runs;
    ISkinModel* m_Model = nullptr;
};

TEST(SkinModelFactory, AValueChangedScriptRunsAtEveryChangeUntilTheModelDisconnects)
{
    CModelDocument doc;
    doc.Write("<PARAM id='a' min='0' max='10' on_value_changed_script='a changed'/>"
              "<PARAM id='b' min='0' max='10' on_value_changed_script=''/><PARAM id='c' min='0' max='10'/>");
    CRecordingScriptEngine engine;
    // Builds the factory directly so that the engine can be passed; the fourth argument stays
    // null.
    CSkinModelFactory scripted(&doc.m_Log, &doc.m_Parser, &doc.m_Model, nullptr, &engine);
    ASSERT_TRUE(scripted.RunModelPass(doc.GetPath(), false));
    // b's empty script still reaches CreateCommand but yields no command, which leaves a single
    // run counter.
    EXPECT_EQ(engine.m_Scripts, (Strings{"a: a changed", "b: "}));
    EXPECT_EQ(engine.m_Model, &doc.m_Model);

    ASSERT_EQ(engine.m_Runs.size(), 1u);
    doc.Param("a")->Set(3.0f);
    doc.Param("b")->Set(3.0f);
    // Setting a runs its script once; setting b runs nothing.
    EXPECT_EQ(engine.m_Runs.front().GetCount(), 1);
    doc.m_Model.DisconnectAll();
    doc.Param("a")->Set(5.0f);
    // After DisconnectAll, the change to a no longer runs the script.
    EXPECT_EQ(engine.m_Runs.front().GetCount(), 1);
}

TEST(SkinModelFactory, WithoutAScriptEngineAValueChangedScriptHasNoEffect)
{
    CModelDocument doc;
    doc.Write("<PARAM id='a' min='0' max='10' on_value_changed_script='a changed'/>");
    ASSERT_TRUE(doc.Load(false));
    // Without an engine, the script attribute is ignored and produces no warning or error.
    EXPECT_TRUE(doc.Messages(IMessageLog::kWarning).empty());
    EXPECT_TRUE(doc.Messages(IMessageLog::kError).empty());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
