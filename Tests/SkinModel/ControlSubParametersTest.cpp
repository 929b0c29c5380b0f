/*
 * Tests the functions that publish sub-parameters of a link, a history, a refresh time, a
 * collection and the model itself into a skin model. The parameterized test publishes one
 * sub-parameter per case and finds it by name. It then checks the sub-parameter's description, the
 * text shown for value 1, its ".info" companion, and whether a writable parameter exists. It also
 * checks whether writing an equal value notifies and that the sub-parameter reads its default once
 * the model is disconnected. The plain tests check the rest: only requested names are created, a
 * second publication under one name fails, the enabled switch relays both ways until disconnected,
 * collection counts are bounded, and "alive" follows the model's enabled state.
 */
#include "SkinModel/ControlSubParameters.h"
#include "DataModel/CaptureParamLink.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/support/FakeModelObjects.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::Objects::CCaptureParamLink;
using Testing::CFakeCollection;
using TestSupport::CChangeCounter;

// Holds the refresh time in m_Ms. It starts at 20, unlike the 50 passed as the default in the
// refresh-time case, so the expected default can only come from that argument.
class CFakeRefresh : public Core::IRefreshTime
{
public:
    void SetRefreshTime(int ms) override { m_Ms = ms; }
    int GetRefreshTime() const override { return m_Ms; }
    int m_Ms = 20;
};

class CFakeHistory
{
public:
    bool IsPaused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool m_Paused = true;
};

// The objects every case publishes from, with a model that asked for everything.
struct CSubParameterFixture
{
    // Requesting "*" lets each publication create all its objects, including the ".info" ones
    // checked below.
    CSubParameterFixture()
    {
        model.GetExposureRequests().Request("*");
        link.SetEnabled(true);  // as the element's "enabled" attribute leaves it by default
    }
    // Clears the model's published objects while the link, history and collection they listen to
    // are still alive.
    ~CSubParameterFixture() { model.Clear(); }

    CCaptureParamLink link;
    CFakeRefresh refresh;
    CFakeHistory history;
    CFakeCollection collection;
    CSkinModel model{nullptr, nullptr, nullptr};
};

struct CSubParameterCase
{
    const char* name;
    std::function<bool(CSubParameterFixture&)> publish;
    // Expected description type: 0 in the on/off cases and 1 in the numeric ones (refresh time and
    // counts).
    int type;
    float min;
    float max;
    float defaultValue;
    // What value 1 prints as: the switch's name for the on/off cases, "1.00" for the numeric ones.
    const char* textOfOne;
    const char* unit;
    // Whether FindParameter returns the published object at all.
    bool writable;
    // Whether writing the value the parameter already holds still fires its value-changed event.
    bool notifiesEqualWrites;
};

std::string TextOf(const DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    // The text is released with delete[] after it is copied, so the string must be built before
    // the delete.
    info.GetValueToText()->ValueToText(value, &text);
    const std::string result(text);
    delete[] text;
    return result;
}

class ControlSubParametersTest : public ::testing::TestWithParam<CSubParameterCase>
{
};

TEST_P(ControlSubParametersTest, DescriptionValueAndNotification)
{
    const CSubParameterCase& c = GetParam();
    CSubParameterFixture f;
    // Three items make e.count's default read 3. c.count still defaults to the 2 passed to its
    // publisher.
    f.collection.SetCount(3);
    ASSERT_TRUE(c.publish(f));
    auto* param = FindObject<IConstCaptureParam>(&f.model.GetObjects(), c.name, true);
    ASSERT_NE(param, nullptr);
    const auto& info = param->GetInfo();
    EXPECT_STREQ(info.GetName(), c.name);
    EXPECT_EQ(info.GetType(), c.type);
    EXPECT_EQ(info.GetMin(), c.min);
    EXPECT_EQ(info.GetMax(), c.max);
    EXPECT_EQ(info.GetDefault(), c.defaultValue);
    EXPECT_EQ(TextOf(info, 1.0f), c.textOfOne);
    EXPECT_STREQ(info.GetUnit() != nullptr ? info.GetUnit() : "", c.unit);
    EXPECT_STREQ(info.GetDescription() != nullptr ? info.GetDescription() : "", "");
    // Each publication also adds a "<name>.info" object, since the fixture requested every name.
    EXPECT_NE(f.model.GetObjects().Find((std::string(c.name) + ".info").c_str()), nullptr);

    // Only writable sub-parameters are found here. e.count and alive give null, matching their
    // cases.
    auto* writable = FindParameter(&f.model.GetObjects(), c.name, false);
    ASSERT_EQ(writable != nullptr, c.writable);
    if (writable != nullptr) {
        CChangeCounter changed;
        writable->GetValueChangedEvent().AddListener(&changed);
        // Writes the current value back: mode, paused and refresh time notify once, while enabled,
        // reverse and c.count do not.
        writable->Set(writable->Get());
        EXPECT_EQ(changed.GetCount(), c.notifiesEqualWrites ? 1 : 0);
    }

    f.model.DisconnectAll();  // a disconnected sub-parameter reads its default
    // For example, c.count reads 2 here although the collection holds 3.
    EXPECT_EQ(param->Get(), c.defaultValue);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, ControlSubParametersTest,
    ::testing::Values(
        CSubParameterCase{"lnk.enabled",
                          [](CSubParameterFixture& f) { return PublishEnabled(f.model, "lnk", nullptr, f.link); }, 0,
                          0.0f, 1.0f, 1.0f, "enabled", "", true, false},
        CSubParameterCase{"lnk.reverse",
                          [](CSubParameterFixture& f) { return PublishReverse(f.model, "lnk", nullptr, f.link); }, 0,
                          0.0f, 1.0f, 0.0f, "reverse", "", true, false},
        CSubParameterCase{"lnk.mode", [](CSubParameterFixture& f) { return PublishDiffMode(f.model, "lnk", f.link); },
                          0, 0.0f, 1.0f, 0.0f, "diff", "", true, true},
        CSubParameterCase{"h.paused", [](CSubParameterFixture& f) { return PublishPaused(f.model, "h", f.history); }, 0,
                          0.0f, 1.0f, 1.0f, "paused", "", true, true},
        CSubParameterCase{
            "h.refresh_time_ms",
            [](CSubParameterFixture& f) { return PublishRefreshTime(f.model, "h", nullptr, f.refresh, 50); }, 1, 0.0f,
            1000000.0f, 50.0f, "1.00", "ms", true, true},
        CSubParameterCase{"c.count",
                          [](CSubParameterFixture& f) {
                              // 1, 8 and 2 are the minimum, maximum and default the case expects
                              // in the description.
                              return PublishCollectionCount(f.model, "c", f.collection,
                                                            f.collection.GetCountChangedEventProvider(), 1, 8, 2);
                          },
                          1, 1.0f, 8.0f, 2.0f, "1.00", "", true, false},
        CSubParameterCase{"e.count",
                          [](CSubParameterFixture& f) {
                              return PublishForEachCount(f.model, "e", f.collection,
                                                         f.collection.GetCountChangedEventProvider());
                          },
                          1, 0.0f, 2147483648.0f, 3.0f, "1.00", "", false, false},
        CSubParameterCase{"alive", [](CSubParameterFixture& f) { return PublishAlive(f.model); }, 0, 0.0f, 1.0f, 0.0f,
                          "alive", "", false, false}));

TEST(ControlSubParameters, NothingIsCreatedUnlessRequested)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    CCaptureParamLink link;
    // Only the enabled switch's ".info" is requested. The switch itself and everything of reverse
    // must stay absent.
    model.GetExposureRequests().Request("lnk.enabled.info");
    EXPECT_TRUE(PublishEnabled(model, "lnk", nullptr, link));
    EXPECT_TRUE(PublishReverse(model, "lnk", nullptr, link));
    EXPECT_EQ(model.GetObjects().Find("lnk.enabled"), nullptr);
    EXPECT_NE(model.GetObjects().Find("lnk.enabled.info"), nullptr);
    EXPECT_EQ(model.GetObjects().Find("lnk.reverse.info"), nullptr);
    model.Clear();
}

TEST(ControlSubParameters, ASecondPublicationUnderTheSameNameFailsAndIsStillOwned)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    model.GetExposureRequests().Request("lnk.enabled");
    CCaptureParamLink first;
    CCaptureParamLink second;
    EXPECT_TRUE(PublishEnabled(model, "lnk", nullptr, first));
    // The name is taken by the first publication, so this one reports failure and the first stays
    // published.
    EXPECT_FALSE(PublishEnabled(model, "lnk", nullptr, second));
    model.Clear();  // deletes the refused wrapper, which still listens to the second link, under ASan
}

TEST(ControlSubParameters, TheEnabledSwitchDrivesTheLink)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    model.GetExposureRequests().Request("lnk.enabled");
    CCaptureParamLink link;
    link.SetEnabled(true);
    ASSERT_TRUE(PublishEnabled(model, "lnk", nullptr, link));
    ICaptureParam* enabled = FindParameter(&model.GetObjects(), "lnk.enabled", true);
    CChangeCounter changed;
    enabled->GetValueChangedEvent().AddListener(&changed);
    // Writing 0 disables the link and fires one change.
    enabled->Set(0.0f);
    EXPECT_FALSE(link.IsEnabled());
    EXPECT_EQ(changed.GetCount(), 1);
    link.SetEnabled(true);  // a change made on the link is relayed
    EXPECT_EQ(enabled->Get(), 1.0f);
    EXPECT_EQ(changed.GetCount(), 2);
    // After disconnecting, the next write no longer reaches the link, which stays enabled.
    model.DisconnectAll();
    enabled->Set(0.0f);
    EXPECT_TRUE(link.IsEnabled());
    model.Clear();
}

// Counts written through the published parameter stay inside the collection's allowed range.
TEST(ControlSubParameters, CollectionCountsAreBoundedAndNotANumberIsIgnored)
{
    struct CCase
    {
        float written;
        int count;
    };
    // The publisher gets -3 to 8, yet written counts end within 0 to 8. For example, 2.9 gives 2,
    // -0.5 gives 0, 100 and infinity give 8, and NaN leaves the count at 4.
    const CCase cases[] = {{2.9f, 2},          {-5.0f, 0},  {-0.5f, 0},         {100.0f, 8},
                           {2147483648.0f, 8}, {-3e38f, 0}, {std::nanf(""), 4}, {INFINITY, 8}};
    for (const CCase& c : cases) {
        // A fresh model and collection per case, so each write starts from a count of 4.
        CSkinModel model(nullptr, nullptr, nullptr);
        model.GetExposureRequests().Request("c.count");
        CFakeCollection collection;
        collection.SetCount(4);
        ASSERT_TRUE(
            PublishCollectionCount(model, "c", collection, collection.GetCountChangedEventProvider(), -3, 8, 0));
        FindParameter(&model.GetObjects(), "c.count", true)->Set(c.written);
        EXPECT_EQ(collection.GetCount(), c.count) << c.written;
        model.Clear();
    }
}

TEST(ControlSubParameters, AliveFollowsTheModelAndIsPublishedWithItsDescriptionAndDefault)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    model.GetExposureRequests().Request("alive");
    // Publishing alive also adds its ".info" and ".default" objects, checked next.
    ASSERT_TRUE(PublishAlive(model));
    EXPECT_NE(model.GetObjects().Find("alive.info"), nullptr);
    EXPECT_NE(model.GetObjects().Find("alive.default"), nullptr);
    auto* alive = FindObject<IConstCaptureParam>(&model.GetObjects(), "alive", true);
    CChangeCounter changed;
    alive->GetValueChangedEvent().AddListener(&changed);
    EXPECT_EQ(alive->Get(), 0.0f);
    model.SetEnabled(true);
    EXPECT_EQ(alive->Get(), 1.0f);
    model.DisconnectAll();
    // The two notifications come from enabling the model and from disconnecting it.
    EXPECT_EQ(changed.GetCount(), 2);
    model.Clear();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
