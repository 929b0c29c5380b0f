// Connect requests: widgets bound by identifier at the link pass, the messages of failed lookups, and
// the return of every binding to its placeholder before the model deletes its objects.
#include "Core/MessageLog.h"
#include "SkinParser/DynamicObjectsDictionary.h"
#include "SkinUI/support/SkinHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Attributes = Containers::IConstNamedAttributes;

// A binding that remembers every object it was connected to; on each new connection it reads a
// little of the previous object, so that a binding left on a deleted object shows under ASan.
template <class T>
class TBinding : public Core::TIConnect<T>
{
public:
    void Connect(T& object) override
    {
        if constexpr (requires(T & t) { t.GetInfo(); })
            if (!history.empty())
                (void)history.back()->GetInfo();
        history.push_back(&object);
    }
    std::vector<T*> history;
};

// A display configuration on a description of its own until it is connected.
struct CInfoHolder
{
    DataModel::Objects::CParamInfo info;
};
class CInfoBinding : private CInfoHolder, public DataModel::Controls::CParamViewerConfig
{
public:
    CInfoBinding() : CParamViewerConfig(info) {}
};

// Registers, for each of the eight kinds, a test element under the name of a real element whose
// pre-pass records the identifier, making the element's request with a binding kept here.
class CConnectFixture : public testing::Test
{
protected:
    // The configurations follow the placeholder's description after the clear: they go while the
    // model still stands, as the widgets holding them do.
    ~CConnectFixture() override
    {
        window.Unload();
        infos.clear();
    }
    CConnectFixture()
    {
        CSkinHost::InstallTestRoot(window);
        Add("IMAGE_PARAM_KNOB", params,
            [](auto& h, auto* b, const Attributes& a) { h.ConnectParameter(b, a, nullptr); });
        Add("IMAGE_PARAM_METER", constParams,
            [](auto& h, auto* b, const Attributes& a) { h.ConnectConstParameter(b, a); });
        Add("TEXT_FIELD", strings, [](auto& h, auto* b, const Attributes& a) { h.ConnectString(b, a, nullptr); });
        Add("TEXT", constStrings, [](auto& h, auto* b, const Attributes& a) { h.ConnectConstString(b, a, nullptr); });
        Add("CURVE_GRAPH", curves, [](auto& h, auto* b, const Attributes& a) { h.ConnectConstCurve(b, a, nullptr); });
        Add("SURFACE_COLORMAP_2DPLOT", surfaces,
            [](auto& h, auto* b, const Attributes& a) { h.ConnectConstSurface(b, a); });
        Add("IMAGE_ACTION_BUTTON", actions, [](auto& h, auto* b, const Attributes& a) { h.ConnectAction(b, a); });
        Add("RULER", infos, [](auto& h, auto* b, const Attributes& a) { h.ConnectParamInfo(b, a, nullptr); });
    }

    template <class Binding, class Request>
    void Add(const char* element, std::vector<std::unique_ptr<Binding>>& bindings, Request request)
    {
        window.GetFactory().GetHandler().AddElement(
            element,
            [&bindings, request](CSkinUIElementsHandler& handler, const Attributes& attributes) {
                bindings.push_back(std::make_unique<Binding>());
                request(handler, bindings.back().get(), attributes);
                return true;
            },
            nullptr);
    }

    bool Parse(const std::string& body)
    {
        window.Unload();
        window.GetFactory().Reset();
        return window.GetFactory().ParseSkin(host.Write("connect.xml", "<SKIN>" + body + "</SKIN>").c_str());
    }
    std::vector<std::string> Errors() { return Messages(window.GetLog(), Core::IMessageLog::kError); }
    CSkinModel& Model() { return window.GetSkinData().GetSkinModel(); }

    CSkinHost host;
    // The bindings outlive the window, whose close connects them back to the placeholders.
    std::vector<std::unique_ptr<TBinding<CParameter>>> params;
    std::vector<std::unique_ptr<TBinding<CConstParameter>>> constParams;
    std::vector<std::unique_ptr<TBinding<CString>>> strings;
    std::vector<std::unique_ptr<TBinding<CConstString>>> constStrings;
    std::vector<std::unique_ptr<TBinding<CConstCurve>>> curves;
    std::vector<std::unique_ptr<TBinding<CConstSurface>>> surfaces;
    std::vector<std::unique_ptr<TBinding<DataModel::Objects::IConstAction>>> actions;
    std::vector<std::unique_ptr<CInfoBinding>> infos;
    CGUISkinWindow window;
};

const char* const kModel = "<MODEL><PARAM id='p'/><STRING id='s'/></MODEL>";

TEST_F(CConnectFixture, FailedLookupsNameTheIdentifierAndTheKind)
{
    EXPECT_FALSE(Parse(std::string(kModel) +
                       "<IMAGE_PARAM_KNOB param_id='s'/><IMAGE_PARAM_METER param_id='s'/>"
                       "<TEXT_FIELD string_id='p'/><TEXT string_id='p'/><CURVE_GRAPH curve_id='p'/>"
                       "<SURFACE_COLORMAP_2DPLOT surface_id='p'/><RULER param_info_id='s'/>"
                       "<IMAGE_ACTION_BUTTON action='p' action_id='s'/><IMAGE_PARAM_KNOB param_id='nothing'/>"));
    const std::vector<std::string> expected = {
        "s: Unknown parameter identifier (wrong object type).",
        "s: Unknown read only parameter identifier (wrong object type).",
        "p: Unknown string identifier (wrong object type).",
        "p: Unknown read only string identifier (wrong object type).",
        "p: Unknown read only curve identifier (wrong object type).",
        "p: Unknown read only surface identifier (wrong object type).",
        "s: Unknown parameter info identifier (wrong object type).",
        "p: Unknown action identifier (wrong object type).",
        "nothing: Unknown identifier (object does not exist).",
        "Fatal error: skin parsing failed",
    };
    EXPECT_EQ(Errors(), expected);
}

TEST_F(CConnectFixture, BindingsConnectToTheNamedObjectsAndBackToThePlaceholdersAtClear)
{
    EXPECT_FALSE(Parse(std::string(kModel) + "<IMAGE_PARAM_KNOB param_id='p'/><IMAGE_PARAM_KNOB param_id='p'/>"
                                             "<TEXT string_id='s'/><IMAGE_PARAM_KNOB param_id='gone'/>"));
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors()[0], "gone: Unknown identifier (object does not exist).");
    CParameter* p = FindParameter(&Model().GetObjects(), "p", false);
    CParameter* placeholder = Model().GetParamPlaceholder();
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0]->history, (std::vector<CParameter*>{p}));
    EXPECT_EQ(params[1]->history, (std::vector<CParameter*>{p}));
    EXPECT_TRUE(params[2]->history.empty());  // stays on the placeholder it was built on
    ASSERT_EQ(constStrings.size(), 1u);
    EXPECT_EQ(constStrings[0]->history.size(), 1u);

    window.Unload();
    EXPECT_EQ(params[0]->history, (std::vector<CParameter*>{p, placeholder}));
    EXPECT_EQ(params[2]->history, (std::vector<CParameter*>{placeholder}));
    EXPECT_EQ(constStrings[0]->history.back(), static_cast<CConstString*>(Model().GetStringPlaceholder()));
}

TEST_F(CConnectFixture, AWidgetConnectsAtTheNextModelsEndAndMissesLaterObjects)
{
    EXPECT_FALSE(Parse("<IMAGE_PARAM_KNOB param_id='early'/><IMAGE_PARAM_KNOB param_id='late'/>"
                       "<MODEL><PARAM id='early'/></MODEL><MODEL><PARAM id='late'/></MODEL>"));
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0]->history.size(), 1u);
    EXPECT_TRUE(params[1]->history.empty());
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors()[0], "late: Unknown identifier (object does not exist).");
}

TEST_F(CConnectFixture, AMissingIdentifierQueuesNothingAndWarnsAnEmptyOneFails)
{
    ASSERT_TRUE(Parse("<IMAGE_PARAM_KNOB/><IMAGE_ACTION_BUTTON/>"));
    EXPECT_EQ(window.GetSkinData().GetClearCommandCount(), 0);
    const auto warnings = Messages(window.GetLog(), Core::IMessageLog::kWarning);
    ASSERT_GE(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"param_id\" is missing"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("\"action_id\" is missing"), std::string::npos) << warnings[1];

    window.GetLog().Clear();
    EXPECT_FALSE(Parse("<IMAGE_PARAM_KNOB param_id=''/>"));
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors()[0], ": Unknown identifier (object does not exist).");
}

TEST(ObjectLookups, StaySilentWithoutALog)
{
    CDynamicObjectsDictionary dictionary(nullptr);
    EXPECT_EQ(FindParameterInfo(&dictionary, "x", true), nullptr);
    EXPECT_EQ(FindAction(&dictionary, "x", true), nullptr);
    EXPECT_EQ(FindConstSurface(nullptr, "x", true), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
