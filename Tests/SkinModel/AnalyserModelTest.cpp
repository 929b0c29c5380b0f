/*
 * Loads the analyser model, changes some of its parameters, a curve, a string and a collection
 * count, and saves it to XML. It then restores that XML into a second model freshly loaded from
 * the same file and checks that both models hold the same persistent values. PersistentValues
 * turns a model's saved state into sorted "name=value" lines so the two models can be compared as
 * text. The derived objects "ui.slope" and "max2.shown" are checked on both models, so values
 * computed from restored ones must follow the restore.
 */
#include "Core/XmlDataObject.h"
#include "Math/Constant.h"
#include "Math/FunctionClassesRegistration.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/SkinModelState.h"
#include "SkinModel/support/ModelDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using Testing::CModelDocument;

// Every persistent value of a model, as text, for comparing two models.
std::string PersistentValues(CSkinModel& model)
{
    CSkinModel::CState state;
    model.SaveState(state);
    // Keyed by name in a std::map, so the text comes out sorted by name whatever order the state
    // lists items in.
    std::map<std::string, std::string> values;
    for (const auto& item : state.GetParams())
        values[item.GetName().GetString()] = std::to_string(item.GetValue());
    // A curve is compared only by its values at 100 and 5000. Two curves that agree at those
    // points compare equal.
    for (const auto& item : state.GetCurves())
        values[item.GetName().GetString()] = std::to_string(item.GetObject()->Evaluate(100.0f)) + "," +
                                             std::to_string(item.GetObject()->Evaluate(5000.0f));
    for (const auto& item : state.GetStrings())
        values[item.GetName().GetString()] = item.GetValue().GetString();
    std::string text;
    for (const auto& [id, value] : values)
        text += id + "=" + value + "\n";
    return text;
}

TEST(AnalyserModel, LoadsSavesAndRestoresIntoAFreshModel)
{
    Math::RegisterFunctionClasses();
    CModelDocument first;
    ASSERT_TRUE(first.LoadFile("analyser.model", true)) << ::testing::PrintToString(first.AllMessages());
    EXPECT_EQ(first.m_Log.GetMessagesCount(Core::IMessageLog::kError), 0);
    EXPECT_EQ(first.m_Log.GetMessagesCount(Core::IMessageLog::kWarning), 0);
    EXPECT_STREQ(first.m_Model.GetName(), "analyser");

    first.Param("gain")->Set(6.0f);
    first.Param("slope")->Set(3.0f);
    first.Param("stereo_mode")->Set(2.0f);
    FindCurve(&first.m_Model.GetObjects(), "max2", false)->Set(Math::CConstantFunction(-42.0f));
    FindString(&first.m_Model.GetObjects(), "title", false)->Set("Mine");
    // The count is raised to 4 before the next line, because "inputs[3]" exists only once there
    // are at least four inputs.
    FindCollection(&first.m_Model.GetObjects(), "inputs", false)->SetCount(4);
    first.Param("inputs[3].gain")->Set(-6.0f);
    EXPECT_EQ(first.Param("ui.slope")->Get(), 3.0f);
    // Checked before saving, so the identical check on the restored model has a known value to
    // match.
    EXPECT_FLOAT_EQ(FindConstCurve(&first.m_Model.GetObjects(), "max2.shown", false)->Get().Evaluate(100.0f), -36.0f);

    Serialization::CXmlDataObject saved("Model");
    ASSERT_TRUE(first.m_Model.Serialize(saved));

    CModelDocument second;
    // The second model loads the same file first, so the saved data is applied onto the same set
    // of objects.
    ASSERT_TRUE(second.LoadFile("analyser.model", true));
    ASSERT_TRUE(second.m_Model.DeSerialize(saved));
    EXPECT_EQ(PersistentValues(second.m_Model), PersistentValues(first.m_Model));
    EXPECT_EQ(second.Param("ui.slope")->Get(), 3.0f);
    EXPECT_EQ(FindConstCollection(&second.m_Model.GetObjects(), "inputs", false)->GetCount(), 4);
    EXPECT_EQ(second.Param("inputs[3].trim")->Get(), -6.0f);
    EXPECT_FLOAT_EQ(FindConstCurve(&second.m_Model.GetObjects(), "max2.shown", false)->Get().Evaluate(100.0f), -36.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
