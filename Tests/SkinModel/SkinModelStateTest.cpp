/*
 * Checks how CSkinModel writes its persistent objects into an XML record, reads such a record
 * back, and applies a CSkinModel::CState to the registered objects. The fixture registers a
 * parameter, a curve, a string, a collection and a parameter proxy, and marks them persistent. It
 * also adds a link the model can pause; the surface is registered with no parts, so it never
 * appears. Serialize is checked against exact text, DeSerialize against a round trip, and
 * RestoreState against hand-built states that show defaults, ordering, skipping and clamping. A
 * parameterized suite feeds damaged records straight to CState::DeSerialize.
 */
#include "SkinModel/SkinModelState.h"
#include "Core/XmlDataObject.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureString.h"
#include "DataModel/CaptureSurface.h"
#include "Math/Constant.h"
#include "Math/FunctionClassesRegistration.h"
#include "SkinModel/ControlSubParameters.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/support/FakeModelObjects.h"
#include "SkinModel/support/ModelTestSupport.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::CCaptureSurface;
using Serialization::CXmlDataObject;
using Testing::CFakeCollection;
using Testing::CFakeLink;
using Testing::CFakeParamProxy;

std::string SavedText(const CXmlDataObject& object)
{
    char* text = nullptr;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void, and this helper returns a string.
    EXPECT_TRUE(object.SaveToMemory(text));
    // The buffer SaveToMemory hands back is released with delete[] when owned leaves scope, which
    // happens only after the return value has copied the text.
    const std::unique_ptr<char[]> owned(text);
    return text != nullptr ? std::string(text) : std::string();
}

// A model with one persistent object of each kind and a link and a proxy to pause and update.
class SkinModelStateTest : public ::testing::Test
{
protected:
    SkinModelStateTest()
    {
        // Curve values are stored with the type name of their function (see curveContent below),
        // so the function classes are registered before any test writes or reads a curve.
        Math::RegisterFunctionClasses();
        // Range 0 to 10 with default 5: the empty-state test expects 5 back, and the clamping test
        // expects a stored 30 to land on 10.
        Testing::SetUpParam(m_Gain, 0.0f, 10.0f, 5.0f);
        // The string's default, which the empty-state test expects to be restored.
        m_Text.GetStringInfo().SetDefault("default");
        // Parts 1 creates only the id's own entry, and ownership 0 leaves the object with the
        // fixture, so Clear deletes none of these members.
        m_Model.RegisterParam("gain", &m_Gain, 1, 0);
        m_Model.RegisterCurve("k", static_cast<ICaptureCurve*>(&m_Curve), 1, 0);
        // Registered with no parts and no object, so no entry exists and the record's surface list
        // has a count of 0.
        m_Model.RegisterSurface("s", static_cast<CSurfaceKind::Proxy*>(nullptr), 0, 0);
        m_Model.RegisterString("t", static_cast<ICaptureString*>(&m_Text), 1, 0);
        m_Model.RegisterCollection("c", static_cast<DataModel::ICollection*>(&m_Collection), 0);
        m_Model.RegisterParam("p", static_cast<CParamKind::Proxy*>(&m_Proxy), 1, 0);
        // Ownership 0 again; the store test passes 1 instead, which hands the link to the model
        // for Clear to delete.
        m_Model.AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(&m_Link), 0);
        // The surface id is left out because it has no entry to make persistent.
        for (const char* id : {"gain", "k", "t", "c", "p"})
            m_Model.MakePersistent(id, true);
    }
    // Empties the model while the objects registered in it still exist.
    ~SkinModelStateTest() override { m_Model.Clear(); }

    CCaptureParam m_Gain;
    CCaptureCurve m_Curve;
    CCaptureString m_Text;
    CFakeCollection m_Collection;
    CFakeParamProxy m_Proxy;
    CFakeLink m_Link;
    // Declared last, so it is destroyed before the objects registered in it.
    CSkinModel m_Model{nullptr, nullptr, nullptr};
};

TEST_F(SkinModelStateTest, TheModelWritesItsStateAsTheStoredRecord)
{
    m_Gain.Set(7.5f);
    m_Text.Set("hi");
    m_Collection.SetCount(2);
    // Removes the proxy, so the stored parameter list holds gain alone.
    m_Model.Unregister("p");
    CXmlDataObject saved("Model");
    ASSERT_TRUE(m_Model.Serialize(saved));
    // The curve is written with its function's type name and an empty content element; taking the
    // name from the curve keeps the expectation independent of it.
    const std::string curveContent =
        "<value><isNull>0</isNull><type>" + std::string(m_Curve.Get().GetTypeName()) + "</type><content /></value>";
    // The collection's count is stored under the id c.count, and version 2 is the format whose
    // reading requires this count list (see the damaged-record cases).
    EXPECT_EQ(
        SavedText(saved),
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Model><state><version>2</version>"
        "<paramStates><paramCount>1</paramCount><param0><name>gain</name><value>7.5</value></param0></paramStates>"
        "<curveStates><curveCount>1</curveCount><curve0><name>k</name>" +
            curveContent +
            "</curve0></curveStates>"
            "<surfaceStates><surfaceCount>0</surfaceCount></surfaceStates>"
            "<stringStates><stringCount>1</stringCount><string0><name>t</name><value>hi</value></string0>"
            "</stringStates>"
            "<collectionCountStates><collectionCount>1</collectionCount><collection0><name>c.count</name>"
            "<value>2</value></collection0></collectionCountStates></state></Model>");
}

TEST_F(SkinModelStateTest, ARestoredStateGivesBackTheSavedValues)
{
    m_Gain.Set(7.5f);
    m_Curve.Set(Math::CConstantFunction(3.0f));
    m_Text.Set("hi");
    m_Collection.SetCount(2);
    CXmlDataObject saved("Model");
    ASSERT_TRUE(m_Model.Serialize(saved));

    m_Gain.Set(1.0f);
    m_Curve.Set(Math::CConstantFunction(9.0f));
    m_Text.Set("other");
    m_Collection.SetCount(5);
    // Reading the record back undoes every change made since it was saved, including the
    // collection count going from 5 back to 2.
    ASSERT_TRUE(m_Model.DeSerialize(saved));
    EXPECT_EQ(m_Gain.Get(), 7.5f);
    EXPECT_EQ(m_Curve.Get().Evaluate(0.0f), 3.0f);
    EXPECT_STREQ(m_Text.Get(), "hi");
    EXPECT_EQ(m_Collection.GetCount(), 2);
    // DeSerialize pauses and resumes the link once each, updates the proxy once and leaves the
    // model enabled, whereas a new model starts disabled.
    EXPECT_EQ(m_Link.m_Pauses, 1);
    EXPECT_EQ(m_Link.m_Resumes, 1);
    EXPECT_EQ(m_Proxy.GetUpdates(), 1);
    EXPECT_TRUE(m_Model.IsEnabled());
}

TEST_F(SkinModelStateTest, WhatTheStateOmitsGoesBackToItsDefault)
{
    m_Gain.Set(7.5f);
    m_Text.Set("hi");
    m_Collection.SetCount(2);
    CSkinModel::CState empty;
    // Values the state omits go back to their defaults (gain from 7.5 to 5, the text to
    // "default"), but the collection keeps its count of 2.
    m_Model.RestoreState(empty);
    EXPECT_EQ(m_Gain.Get(), 5.0f);
    EXPECT_STREQ(m_Text.Get(), "default");
    EXPECT_EQ(m_Collection.GetCount(), 2);
}

TEST_F(SkinModelStateTest, CountsAreSetBeforeAnyValue)
{
    std::vector<std::string> order;
    // The journal is a reference to order, so both listeners append to the vector checked at the
    // end.
    Testing::CJournal& journal = order;
    TestSupport::CChangeCounter countSet([&] { journal.push_back("count"); });
    TestSupport::CChangeCounter valueSet([&] { journal.push_back("value"); });
    m_Collection.GetCountChangedEventProvider().AddListener(&countSet);
    m_Gain.GetValueChangedEvent().AddListener(&valueSet);
    CSkinModel::CState state;
    state.GetParams().emplace_back("gain", 9.0f);
    state.GetCollectionCounts().emplace_back("c.count", 4);
    // Gain is listed before the count, yet the journal shows the count applied first.
    m_Model.RestoreState(state);
    EXPECT_EQ(order, (std::vector<std::string>{"count", "value"}));
}

// Damaged records read from a preset or a host chunk.
struct CHostileCase
{
    const char* name;
    const char* xml;
    // What CState::DeSerialize is expected to return.
    bool readResult;
    // How many parameter entries the state holds afterwards, counting those read before a failure.
    int params;
};

class SkinModelStateReadTest : public ::testing::TestWithParam<CHostileCase>
{
};

TEST_P(SkinModelStateReadTest, DamagedRecordsFailAndKeepWhatWasReadBefore)
{
    Math::RegisterFunctionClasses();
    const CHostileCase& c = GetParam();
    CXmlDataObject stored("State");
    // Wraps the case body in a State root; the load itself must succeed, so any failure comes from
    // CState::DeSerialize.
    const std::string text = std::string("<State>") + c.xml + "</State>";
    ASSERT_TRUE(stored.LoadFromMemory(text.c_str(), static_cast<int>(text.size())));
    CSkinModel::CState state;
    EXPECT_EQ(state.DeSerialize(stored), c.readResult);
    EXPECT_EQ(static_cast<int>(state.GetParams().size()), c.params);
}

// Empty curve, surface and string lists, so most cases vary only the version, the parameter list
// and the count list.
#define LISTS_AFTER_PARAMS                                                                                             \
    "<curveStates><curveCount>0</curveCount></curveStates><surfaceStates><surfaceCount>0</surfaceCount>"               \
    "</surfaceStates><stringStates><stringCount>0</stringCount></stringStates>"
// For example, PARAM(0, "1") expands to <param0><name>g0</name><value>1</value></param0>.
#define PARAM(i, v) "<param" #i "><name>g" #i "</name><value>" v "</value></param" #i ">"

// Version 1 reads without a count list, no version ignores even an unreadable count, and version 2
// requires the list. A list missing its count, an item missing its value, a count of 2147483647
// with one item, a negative count, a null curve, an unknown curve class and a curve without a name
// all fail. In the item-2 case, params 0 and 1 stay read and param 3 is not.
INSTANTIATE_TEST_SUITE_P(
    Records, SkinModelStateReadTest,
    ::testing::Values(
        CHostileCase{"version 1 without counts",
                     "<version>1</version><paramStates><paramCount>1</paramCount>" PARAM(
                         0, "1") "</paramStates>" LISTS_AFTER_PARAMS,
                     true, 1},
        CHostileCase{"no version: counts ignored even when present",
                     "<paramStates><paramCount>0</paramCount></paramStates>" LISTS_AFTER_PARAMS
                     "<collectionCountStates><collectionCount>x</collectionCount></collectionCountStates>",
                     true, 0},
        CHostileCase{"version 2 without its count list",
                     "<version>2</version><paramStates><paramCount>0</paramCount>"
                     "</paramStates>" LISTS_AFTER_PARAMS,
                     false, 0},
        CHostileCase{"a list without its count", "<paramStates></paramStates>" LISTS_AFTER_PARAMS, false, 0},
        CHostileCase{
            "item 2 unreadable",
            "<paramStates><paramCount>4</paramCount>" PARAM(0, "1")
                PARAM(1, "2") "<param2><name>g2</name></param2>" PARAM(3, "4") "</paramStates>" LISTS_AFTER_PARAMS,
            false, 2},
        CHostileCase{
            "a huge count with one item",
            "<paramStates><paramCount>2147483647</paramCount>" PARAM(0, "1") "</paramStates>" LISTS_AFTER_PARAMS, false,
            1},
        CHostileCase{"a negative count", "<paramStates><paramCount>-4</paramCount></paramStates>" LISTS_AFTER_PARAMS,
                     false, 0},
        CHostileCase{"a null curve",
                     "<paramStates><paramCount>0</paramCount></paramStates><curveStates><curveCount>1</curveCount>"
                     "<curve0><name>k</name><value><isNull>true</isNull></value></curve0></curveStates>",
                     false, 0},
        CHostileCase{"a curve of an unknown class",
                     "<paramStates><paramCount>0</paramCount></paramStates><curveStates><curveCount>1</curveCount>"
                     "<curve0><name>k</name><value><isNull>false</isNull><type>{nothing}</type><content/></value>"
                     "</curve0></curveStates>",
                     false, 0},
        CHostileCase{"a curve without a name",
                     "<curveStates><curveCount>1</curveCount><curve0><value><isNull>false</isNull>"
                     "<type>{B8280134-87FF-44ae-809E-1B645160B214}</type><content/></value></curve0></curveStates>",
                     false, 0}),
    [](const ::testing::TestParamInfo<CHostileCase>& info) {
        // gtest accepts only letters, digits and underscores in test names, so every other
        // character becomes an underscore; for example, "a negative count" becomes
        // a_negative_count.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(SkinModelStateTest, StoredValuesThatCannotApplyAreSkipped)
{
    m_Gain.Set(7.0f);
    CSkinModel::CState state;
    // A NaN value is skipped, so gain keeps its 7.
    state.GetParams().emplace_back("gain", std::nanf(""));
    state.GetParams().emplace_back("t", 1.0f);                        // a string id: the string is left alone
    state.GetStrings().emplace_back("gain", Core::CCharString("x"));  // a parameter id: skipped
    // A negative count and an id with nothing before .count are both skipped, so the count stays
    // at 1.
    state.GetCollectionCounts().emplace_back("c.count", -3);
    state.GetCollectionCounts().emplace_back(".count", 2);
    m_Collection.SetCount(1);
    m_Model.RestoreState(state);
    EXPECT_EQ(m_Gain.Get(), 7.0f);
    // The string was never set and keeps its empty value.
    EXPECT_STREQ(m_Text.Get(), "");
    EXPECT_EQ(m_Collection.GetCount(), 1);
}

TEST_F(SkinModelStateTest, StoredCountsStayInsideTheCollectionsPublishedRange)
{
    // The count id is requested for exposure before the collection's count is published with the
    // range 1 to 8.
    m_Model.GetExposureRequests().Request("c.count");
    ASSERT_TRUE(
        PublishCollectionCount(m_Model, "c", m_Collection, m_Collection.GetCountChangedEventProvider(), 1, 8, 1));
    CSkinModel::CState state;
    state.GetCollectionCounts().emplace_back("c.count", 100);
    m_Model.RestoreState(state);
    // The stored 100 is held to the published maximum of 8.
    EXPECT_EQ(m_Collection.GetCount(), 8);
}

TEST_F(SkinModelStateTest, LaterDuplicatesWinAndStoredValuesAreClamped)
{
    CSkinModel::CState state;
    state.GetParams().emplace_back("gain", 3.0f);
    state.GetParams().emplace_back("gain", 30.0f);
    m_Model.RestoreState(state);
    // The later 30 replaces the earlier 3 and is then clamped to the maximum of 10.
    EXPECT_EQ(m_Gain.Get(), 10.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
