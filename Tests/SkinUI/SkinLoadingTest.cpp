// Loading a skin into a window: the pre-pass's identifiers, the progress messages, the loaded state,
// how often the document is read and a document of another language.
#include "Core/MessageLog.h"
#include "SkinUI/support/SkinHost.h"
#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::IMessageLog;

// Every attribute a pre-pass handler could read, each naming an identifier equal to its own name.
const char* const kIdAttributes[] = {
    "string_id",       "param_id",          "x_param_id",        "y_param_id",    "z_param_id",      "x_zoom_param_id",
    "y_zoom_param_id", "x_offset_param_id", "y_offset_param_id", "param_info_id", "x_param_info_id", "y_param_info_id",
    "z_param_info_id", "curve_id",          "x_curve_id",        "y_curve_id",    "surface_id",      "action",
    "action_id",
};

// Builds the attribute text put on every tested element, with a space before each pair, e.g. "
// string_id='string_id' param_id='param_id' …". Because each identifier equals its attribute's
// name, the test can ask the requests for that name directly.
std::string AllIdAttributes()
{
    std::string text;
    for (const char* name : kIdAttributes)
        text += std::string(" ") + name + "='" + name + "'";
    return text;
}

// One element tag and the exact set of identifiers its pre-pass handler must request; every other
// name in kIdAttributes must stay unrequested.
struct CPreParseCase
{
    const char* element;
    std::set<std::string> recorded;
};

// Every element gets all nineteen id attributes at once, so a handler that reads an attribute it
// should not shows up as an extra request. IMAGE and ROW name no model object and must request
// nothing.
TEST(SkinLoading, PreParseRecordsExactlyTheIdentifiersEachHandlerNames)
{
    // The three-axis set used by XY_PARAM_PAD, kept apart to shorten the table.
    const std::set<std::string> xyz = {"x_param_id", "y_param_id", "z_param_id"};
    const CPreParseCase cases[] = {
        {"TEXT", {"string_id"}},
        {"TOOLTIP", {"string_id"}},
        {"IMAGE_PARAM_KNOB", {"param_id"}},
        {"PARAM_TOOLTIP", {"param_id"}},
        {"XY_PARAM_PAD", xyz},
        {"XY_ZOOM_SELECT_PAD",
         {"x_param_id", "y_param_id", "x_zoom_param_id", "y_zoom_param_id", "x_offset_param_id", "y_offset_param_id"}},
        {"RULER", {"param_info_id"}},
        {"GRID_3D", {"x_param_info_id", "y_param_info_id", "z_param_info_id"}},
        {"CURVE_YSCALE", {"curve_id"}},
        {"COLOR_SURFACE_3D", {"surface_id"}},
        {"INVISIBLE_ACTION_BUTTON", {"action", "action_id"}},
        {"XY_CURVES_GRAPH", {"x_curve_id", "y_curve_id"}},
        {"IMAGE", {}},
        {"ROW", {}},
    };
    CSkinHost host;
    for (const CPreParseCase& c : cases) {
        // A new window for each case, so each check sees only the requests of this element's
        // document.
        CGUISkinWindow window;
        // The same file name is rewritten for each case; Write answers the path to open.
        const std::string path =
            host.Write("pre.xml", std::string("<SKIN><") + c.element + AllIdAttributes() + "/></SKIN>");
        ISkinModelExposure* requests = window.PreParse(path.c_str());
        ASSERT_NE(requests, nullptr) << c.element;
        // Checks both ways: a named identifier must be requested and an unnamed one must not, so a
        // missing or an extra request each fails with the element and name in the message.
        for (const char* name : kIdAttributes)
            EXPECT_EQ(requests->IsRequested(name), c.recorded.count(name) == 1) << c.element << " " << name;
    }
}

// With id 'v' and persistent_viewpoint exactly 'true', the pre-pass requests six names such as
// "v.transform.tx". The loop below checks that an empty id, or any other word such as 'yes',
// requests none of them.
TEST(SkinLoading, PersistentView3DRecordsItsSixTransformValuesOnlyWithAnId)
{
    CSkinHost host;
    const char* transform[] = {".transform.tx", ".transform.ty", ".transform.tz",
                               ".transform.rx", ".transform.ry", ".transform.rz"};
    {
        CGUISkinWindow window;
        const std::string path = host.Write("v.xml", "<SKIN><VIEW_3D id='v' persistent_viewpoint='true'/></SKIN>");
        ISkinModelExposure* requests = window.PreParse(path.c_str());
        ASSERT_NE(requests, nullptr);
        for (const char* part : transform)
            EXPECT_TRUE(requests->IsRequested((std::string("v") + part).c_str())) << part;
    }
    for (const char* attributes : {"id='' persistent_viewpoint='true'", "id='v' persistent_viewpoint='yes'"}) {
        CGUISkinWindow window;
        const std::string path = host.Write("v.xml", std::string("<SKIN><VIEW_3D ") + attributes + "/></SKIN>");
        ISkinModelExposure* requests = window.PreParse(path.c_str());
        ASSERT_NE(requests, nullptr);
        for (const char* part : transform) {
            EXPECT_FALSE(requests->IsRequested((std::string("v") + part).c_str())) << attributes;
            // The bare part is checked too, because an empty id would give names like
            // ".transform.tx".
            EXPECT_FALSE(requests->IsRequested(part)) << attributes;
        }
    }
}

// The TEXT element is never closed, so the document is malformed. The failure reaches the host as
// an alert, while the window's message log stays empty.
TEST(SkinLoading, PreParseOfABrokenDocumentAnswersNull)
{
    CSkinHost host;
    CGUISkinWindow window;
    const std::string path = host.Write("broken.xml", "<SKIN><TEXT string_id='s'></SKIN>");
    EXPECT_EQ(window.PreParse(path.c_str()), nullptr);
    EXPECT_EQ(window.GetLog().GetAllMessagesCount(), 0);
    EXPECT_FALSE(host.TakeAlerts().empty());
}

// The information report lists every message of a load in order.
std::vector<std::string> ReportedLines(CSkinHost& host)
{
    // Each alert lists messages on lines that begin with "\n- "; the text after that marker, up to
    // the next newline or the end, is one message. For example, "Info\n- A\n- B" gives {"A", "B"}.
    std::vector<std::string> lines;
    for (const std::string& alert : host.TakeAlerts()) {
        size_t start = 0;
        // The search restarts just past the marker, so each message is taken once.
        while ((start = alert.find("\n- ", start)) != std::string::npos) {
            start += 3;
            const size_t end = alert.find('\n', start);
            lines.push_back(alert.substr(start, end == std::string::npos ? std::string::npos : end - start));
        }
    }
    return lines;
}

// A substring subsequence check: each expected text must appear in a later line than the one
// before, and lines in between are ignored. For example, lines {"1 Pre-Parsing", "x", "2 Parsing"}
// with {"Pre-Parsing", "Parsing"} reach at == 2 and pass. One line matches at most one expected
// text.
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    size_t at = 0;
    for (const std::string& line : lines)
        if (at < expected.size() && line.find(expected[at]) != std::string::npos)
            ++at;
    return at == expected.size();
}

// Counts the lines that contain the text anywhere; a line is counted once even if the text appears
// twice in it.
int CountLines(const std::vector<std::string>& lines, const std::string& text)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// With show_info on, the load reports its steps as alerts. The loaded event must fire once when
// loading and once more when the native view is destroyed.
TEST(SkinLoading, LoadReportsItsStepsInOrderAndAnnouncesLoadedOnce)
{
    CSkinHost host;
    CGUISkinWindow window;
    CSkinHost::InstallTestRoot(window);
    // Without this, a successful load shows no report and ReportedLines would find nothing.
    window.SetShowInfo(true);
    TestSupport::CChangeCounter loadedChanges;
    window.GetLoadedChangedEvent().AddListener(&loadedChanges);
    const std::string path = host.Write("skin.xml", "<SKIN><MODEL><PARAM id='p'/></MODEL></SKIN>");

    ASSERT_TRUE(host.Open(window, path));
    EXPECT_TRUE(window.IsLoaded());
    EXPECT_EQ(loadedChanges.GetCount(), 1);
    EXPECT_EQ(window.GetLog().GetAllMessagesCount(), 0);
    const std::vector<std::string> lines = ReportedLines(host);
    EXPECT_TRUE(InOrder(lines, {"Pre-Parsing the model...", "Parsing the skin...", "Linking objects...",
                                "Building widgets...", "Skin parsing successful"}));
    window.DestroyNativeView();
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_EQ(loadedChanges.GetCount(), 2);
}

// The pre-pass handles only the elements that name model objects: the others are not unknown to it,
// and the main pass alone reports a tag that is.
TEST(SkinLoading, OnlyReallyUnknownTagsAreReportedAndEachOnce)
{
    CSkinHost host;
    CGUISkinWindow window;
    CSkinHost::InstallTestRoot(window);
    window.SetShowInfo(true);
    const std::string path =
        host.Write("skin.xml", "<SKIN><COLUMN><ROW><CELL/><IMAGE/><TEXT value='t'/><GADGET/></ROW></COLUMN></SKIN>");

    ASSERT_TRUE(host.Open(window, path));
    const std::vector<std::string> lines = ReportedLines(host);
    std::vector<std::string> skipped;
    for (const std::string& line : lines)
        if (line.find("unknown tag") != std::string::npos)
            skipped.push_back(line);
    // CELL, IMAGE, TEXT, ROW and COLUMN must not appear, and GADGET only once, though both passes
    // see it.
    EXPECT_EQ(skipped, std::vector<std::string>{"Skipping 'GADGET': unknown tag"});
}

// An explicit PreParse lets the next Open skip its own pre-pass, so the document is parsed once
// more. After the view is destroyed, a second Open runs both passes again.
TEST(SkinLoading, APreParsedSkinIsReadOnceMoreAnUnpreparedOneTwice)
{
    CSkinHost host;
    CGUISkinWindow window;
    CSkinHost::InstallTestRoot(window);
    window.SetShowInfo(true);
    const std::string path =
        host.Write("skin.xml", "<SKIN><MODEL><STRING id='s'/></MODEL><TEXT string_id='s'/></SKIN>");

    ASSERT_NE(window.PreParse(path.c_str()), nullptr);
    // Drops the alerts of the explicit pre-pass, so the counts below see only the Open's report.
    host.TakeAlerts();
    ASSERT_TRUE(host.Open(window, path));
    std::vector<std::string> lines = ReportedLines(host);
    EXPECT_EQ(CountLines(lines, "Pre-Parsing the model..."), 0);
    EXPECT_EQ(CountLines(lines, "Parsing the skin..."), 1);

    // Destroying the view also drops the pre-parsed model, which is why the next Open pre-parses
    // again.
    window.DestroyNativeView();
    ASSERT_TRUE(host.Open(window, path));
    lines = ReportedLines(host);
    EXPECT_EQ(CountLines(lines, "Pre-Parsing the model..."), 1);
    EXPECT_EQ(CountLines(lines, "Parsing the skin..."), 1);
}

// SetShowInfo is not called here: a fatal failure still shows exactly one report.
TEST(SkinLoading, ADocumentOfAnotherRootFailsWithTheReportShown)
{
    CSkinHost host;
    CGUISkinWindow window;
    CSkinHost::InstallTestRoot(window);
    const std::string path = host.Write("foo.xml", "<FOO><BAR/></FOO>");

    EXPECT_FALSE(host.Open(window, path));
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_EQ(window.GetLog().GetAllMessagesCount(), 0);
    const std::vector<std::string> alerts = host.TakeAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Fatal error: skin parsing failed"), std::string::npos) << alerts[0];
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
