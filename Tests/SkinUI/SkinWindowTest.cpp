// The skin window: its fallback size, its opacity shown as the native window's alpha, and the skin
// state it keeps for the host.
#include "Core/Enable.h"
#include "Core/XmlDataObject.h"
#include "DataModel/CaptureValueWrapper.h"
#include "SkinParser/ObjectLookup.h"
#include "SkinUI/SkinWindowAlpha.h"
#include "SkinUI/support/SkinHost.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// One persistent parameter whose default of 0.25 shows whether a saved value was applied.
const char* const kStateSkin = "<SKIN><MODEL><PARAM id='gain' min='0' max='1' default='0.25' persistent='true'/>"
                               "</MODEL></SKIN>";

// Null while no skin model is loaded, e.g. after DestroyNativeView.
CParameter* Gain(CGUISkinWindow& window)
{
    return FindParameter(&window.GetSkinData().GetSkinModel().GetObjects(), "gain", false);
}

// The parameter values of a window's written state, by name.
std::map<std::string, float> WrittenParams(const CGUISkinWindow& window)
{
    // Writes the window into a new stream, checks that it carries version 2 and a state object,
    // and maps each parameter name to its value. A repeated name keeps its last value.
    Serialization::CXmlDataObject stream("State");
    EXPECT_TRUE(window.Serialize(stream));
    int version = 0;
    EXPECT_TRUE(stream.ReadInt("version", version));
    EXPECT_EQ(version, 2);
    CSkinModel::CState state;
    EXPECT_TRUE(stream.ReadObject("state", state));
    std::map<std::string, float> params;
    for (const auto& item : state.GetParams())
        params[item.GetName().GetString()] = item.GetValue();
    return params;
}

// A written window state holding gain at the value.
void WriteGainState(Serialization::CXmlDataObject& stream, float value)
{
    // Lays out the same version-2 form the window writes: the version first, then the state
    // object.
    CSkinModel::CState state;
    state.GetParams().emplace_back("gain", value);
    stream.WriteInt("version", 2);
    stream.WriteObject("state", state);
}

// A skin with neither size nor content opens at 20 by 20.
TEST(SkinWindow, AWindowWithoutSizeOpensAtTwentyByTwenty)
{
    CSkinHost host;
    CGUISkinWindow window;
    CSkinHost::InstallTestRoot(window);
    ASSERT_TRUE(host.Open(window, host.Write("skin.xml", "<SKIN/>")));
    EXPECT_EQ(window.GetSize(), Core::C2DSize(20, 20));
}

// Each pair is an opacity and the native alpha expected for it. Above 1, NaN and infinity give 1,
// and -1 gives 0.
TEST(SkinWindow, AlphaFollowsTheOpacityWithinZeroAndOne)
{
    const std::pair<float, float> cases[] = {{0.0f, 35.5f / 255.0f},
                                             {0.5f, 145.5f / 255.0f},
                                             {1.0f, 1.0f},
                                             {3.0f, 1.0f},
                                             {-1.0f, 0.0f},
                                             {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                                             {std::numeric_limits<float>::infinity(), 1.0f}};
    for (auto [opacity, alpha] : cases)
        EXPECT_NEAR(ComputeSkinWindowAlpha(opacity), alpha, 1e-6f) << opacity;
}

TEST(SkinWindow, OpacitySetsTheNativeAlphaAndAnnouncesChangesOnly)
{
    CSkinHost host;
    CGUISkinWindow window;
    // Set before the native window exists, the opacity is kept and read back.
    window.SetOpacity(0.5f);  // no native window yet: only stored
    EXPECT_FLOAT_EQ(window.GetOpacity(), 0.5f);
    CSkinHost::InstallTestRoot(window);
    ASSERT_TRUE(host.Open(window, host.Write("skin.xml", "<SKIN/>")));
    TestSupport::CChangeCounter changes;
    window.GetOpacityChangedEvent().AddListener(&changes);

    window.SetOpacity(0.0f);
    // 0.139 is about 35.5 / 255, the alpha the table above gives for opacity 0.
    EXPECT_NEAR(host.window->GetAlpha(), 0.139, 1e-3);
    EXPECT_EQ(changes.GetCount(), 1);
    // The same value again announces nothing, so the count stays at 1.
    window.SetOpacity(0.0f);
    EXPECT_EQ(changes.GetCount(), 1);
    EXPECT_FLOAT_EQ(window.GetOpacity(), 0.0f);

    window.SetOpacity(1.0f);
    EXPECT_EQ(host.window->GetAlpha(), 1.0);
    EXPECT_EQ(changes.GetCount(), 2);
    EXPECT_FLOAT_EQ(window.GetOpacity(), 1.0f);

    // An opaque native window reads 1 whatever was stored.
    window.SetOpacity(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(host.window->GetAlpha(), 1.0);
    EXPECT_EQ(window.GetOpacity(), 1.0f);
}

// The first window writes its state after gain is set to 0.75, then goes out of scope. The second
// reads that state before opening, so the skin starts at 0.75 instead of its default of 0.25.
TEST(SkinWindow, StateRoundTripsThroughVersionTwo)
{
    CSkinHost host;
    const std::string path = host.Write("state.xml", kStateSkin);
    Serialization::CXmlDataObject written("State");
    {
        CGUISkinWindow window;
        CSkinHost::InstallTestRoot(window);
        ASSERT_TRUE(host.Open(window, path));
        ASSERT_NE(Gain(window), nullptr);
        EXPECT_FLOAT_EQ(Gain(window)->Get(), 0.25f);
        Gain(window)->Set(0.75f);
        EXPECT_FLOAT_EQ(WrittenParams(window)["gain"], 0.75f);
        ASSERT_TRUE(window.Serialize(written));
    }
    CGUISkinWindow window;
    CSkinHost::InstallTestRoot(window);
    EXPECT_TRUE(window.DeSerialize(written));
    ASSERT_TRUE(host.Open(window, path));
    EXPECT_FLOAT_EQ(Gain(window)->Get(), 0.75f);
}

TEST(SkinWindow, AStreamWithoutVersionIsTheOldFormat)
{
    CSkinHost host;
    CSkinModel::CState state;
    state.GetParams().emplace_back("gain", 0.5f);
    Serialization::CXmlDataObject old("State");
    state.Serialize(old);
    // Without the version entry the stream looks like the old format.
    old.Remove("version");

    CGUISkinWindow window;
    CSkinHost::InstallTestRoot(window);
    // DeSerialize answers false for the old format, yet the open below still applies its 0.5.
    EXPECT_FALSE(window.DeSerialize(old));
    ASSERT_TRUE(host.Open(window, host.Write("state.xml", kStateSkin)));
    EXPECT_FLOAT_EQ(Gain(window)->Get(), 0.5f);
}

// Version 2 with no state object is accepted and empties the saved state.
TEST(SkinWindow, VersionTwoWithoutStateClearsTheSavedState)
{
    CGUISkinWindow window;
    Serialization::CXmlDataObject given("State");
    WriteGainState(given, 0.75f);
    ASSERT_TRUE(window.DeSerialize(given));
    EXPECT_EQ(WrittenParams(window).size(), 1u);

    Serialization::CXmlDataObject bare("State");
    bare.WriteInt("version", 2);
    EXPECT_TRUE(window.DeSerialize(bare));
    EXPECT_TRUE(WrittenParams(window).empty());
}

// Without a skin, the state read is kept as is and written back unchanged.
TEST(SkinWindow, AWindowNeverOpenedWritesBackWhatItRead)
{
    CGUISkinWindow window;
    Serialization::CXmlDataObject given("State");
    WriteGainState(given, 0.75f);
    ASSERT_TRUE(window.DeSerialize(given));
    const auto params = WrittenParams(window);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_FLOAT_EQ(params.at("gain"), 0.75f);
}

// Destroying the view drops the model, but the window keeps its state, so the reopened skin shows
// 0.6 instead of the default.
TEST(SkinWindow, CloseAndReopenRestoresTheState)
{
    CSkinHost host;
    CGUISkinWindow window;
    CSkinHost::InstallTestRoot(window);
    const std::string path = host.Write("state.xml", kStateSkin);
    ASSERT_TRUE(host.Open(window, path));
    Gain(window)->Set(0.6f);
    window.DestroyNativeView();
    EXPECT_EQ(Gain(window), nullptr);
    ASSERT_TRUE(host.Open(window, path));
    EXPECT_FLOAT_EQ(Gain(window)->Get(), 0.6f);
}

// A change is announced only when the model thread next runs, not inside Set.
TEST(SkinWindow, StateChangesAreAnnouncedAtTheNextFlushAndNeverAfterUnload)
{
    CSkinHost host;
    CGUISkinWindow window;
    CSkinHost::InstallTestRoot(window);
    ASSERT_TRUE(host.Open(window, host.Write("state.xml", kStateSkin)));
    TestSupport::CChangeCounter changes;
    window.GetStateChangedEventProvider().AddListener(&changes);

    Gain(window)->Set(0.5f);
    EXPECT_EQ(changes.GetCount(), 0);
    // One period is enough for the change to be announced.
    host.loop->RunForMs(CGUISkinWindow::kModelThreadPeriodMs);
    EXPECT_EQ(changes.GetCount(), 1);

    // Announced just before the skin goes: the announcement goes with it.
    Gain(window)->Set(0.7f);
    window.DestroyNativeView();
    // Ten periods leave time for any late announcement.
    host.loop->RunForMs(10 * CGUISkinWindow::kModelThreadPeriodMs);
    EXPECT_EQ(changes.GetCount(), 1);
}

TEST(SkinWindow, AFailedLoadWritesBackTheStateItWasGiven)
{
    CSkinHost host;
    CGUISkinWindow window;
    CSkinHost::InstallTestRoot(window);
    // An open handler that answers false makes the parse fail; no close handler is given.
    window.GetFactory().GetHandler().AddElement(
        "FAIL", [](CSkinUIElementsHandler&, const Containers::IConstNamedAttributes&) { return false; }, nullptr);
    Serialization::CXmlDataObject given("State");
    WriteGainState(given, 0.75f);
    ASSERT_TRUE(window.DeSerialize(given));

    // "<SKIN>" is six characters long, so FAIL becomes the first child, ahead of MODEL.
    const std::string path = host.Write("fail.xml", std::string(kStateSkin).insert(6, "<FAIL/>"));
    EXPECT_FALSE(host.Open(window, path));
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_EQ(window.GetNativeHandle(), nullptr);  // the refused view is gone, and its skin unloaded
    // The failed load leaves the state it was given untouched.
    EXPECT_FLOAT_EQ(WrittenParams(window).at("gain"), 0.75f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using CEnableWrapper = DataModel::TCaptureValueWrapper<Core::IEnable, DataModel::Objects::IConstParamInfo,
                                                       DataModel::Objects::CParamInfo, bool, bool>;

// Two wrappers under one name: the model takes the first and refuses the second. A refused wrapper
// stops reading and driving its object, and then only answers its own default.
TEST(PublishedProperties, AWrapperTheModelRefusesIsDisconnectedAtOnce)
{
    CGUISkinWindow window;
    CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
    Core::CEnable first(true), second(true);
    // No parts are requested for the name until the model's exposure requests name it.
    EXPECT_EQ(handler.GetRequestedParts("e.enabled"), 0);
    window.GetSkinData().GetSkinModel().GetExposureRequests().Request("e.enabled");
    const int parts = handler.GetRequestedParts("e.enabled");
    ASSERT_NE(parts, 0);

    auto* published = new CEnableWrapper(&first, &Core::IEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr,
                                         nullptr, &first.GetEnableChangedEventProvider(), nullptr, nullptr);
    auto* refused = new CEnableWrapper(&second, &Core::IEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr, nullptr,
                                       &second.GetEnableChangedEventProvider(), nullptr, nullptr);
    // A default of 0.5, not 0 or 1, shows below that the refused wrapper reads its default rather
    // than the enabled object.
    refused->GetParamInfo().SetDefault(0.5f);
    EXPECT_TRUE(handler.RegisterParamWrapper("e.enabled", published, parts));
    EXPECT_FALSE(handler.RegisterParamWrapper("e.enabled", refused, parts));
    EXPECT_EQ(published->Get(), 1.0f);
    EXPECT_EQ(refused->Get(), 0.5f);  // no longer reads nor follows its object
    // Setting the refused wrapper leaves second enabled.
    refused->Set(0.0f);
    EXPECT_TRUE(second.IsEnabled());
    window.Unload();  // the model deletes both
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
