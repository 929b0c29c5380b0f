/*
 * Tests the parser's recording of an element's body and its later replay. The fixture registers
 * handlers for a COLLECTION element: its open handler starts a recording with a variable set, and
 * its close handler stops the recording and replays the body twice, once for each item_id. The
 * other tests cover stopping when nothing is recorded, and a recording left behind by a parse that
 * did not finish.
 */
#include "SkinParser/SkinParser.h"

#include "support/ParserFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Strings = std::vector<std::string>;
using Zephal::Containers::CNamedAttributes;
using Zephal::Containers::IConstNamedAttributes;
using Zephal::SkinEngine::CSkinParser;
using Zephal::SkinEngine::IParsedTemplate;
using Zephal::SkinEngine::IParsedTemplateInstance;

// A collection-like element: its open handler starts recording its body, its close handler stops
// and replays the body once per item, with the item variable.
class ContentRecordingTest : public ::testing::Test, public ZephalTest::CParserFixture
{
protected:
    ContentRecordingTest()
    {
        using COpen = Zephal::Core::TArgReturnCommand<ContentRecordingTest, bool, const IConstNamedAttributes&>;
        using CClose = Zephal::Core::TReturnCommand<ContentRecordingTest, bool>;
        m_Parser.RegisterStartElementHandler("COLLECTION", new COpen(this, &ContentRecordingTest::OnOpen));
        m_Parser.RegisterEndElementHandler("COLLECTION", new CClose(this, &ContentRecordingTest::OnClose));
    }

    bool OnOpen(const IConstNamedAttributes&)
    {
        m_Handlers.m_Journal.push_back("<COLLECTION>");
        auto* variables = new CNamedAttributes;
        variables->SetValue("kept", "yes");
        m_Parser.StartRecording(variables);
        m_Parser.StartRecording(new CNamedAttributes);  // already recording: deleted, the first kept
        return true;
    }

    bool OnClose()
    {
        CNamedAttributes* variables = nullptr;
        // StopRecording hands over both the recorded body and the variables given to the first
        // StartRecording; the unique_ptrs free them when OnClose returns.
        const std::unique_ptr<IParsedTemplate> body(m_Parser.StopRecording(&variables));
        const std::unique_ptr<CNamedAttributes> owned(variables);
        // "kept" only survives if the second StartRecording left the first variable set in place.
        const bool kept = owned != nullptr && owned->GetValue("kept") != nullptr;
        m_Handlers.m_Journal.push_back(kept ? "</COLLECTION>" : "</COLLECTION> (lost)");
        for (int i = 0; body != nullptr && i < 2; ++i) {
            CNamedAttributes item;
            item.SetValue("item_id", ("c[" + std::to_string(i) + "]").c_str());
            // Each replay is expected to run to the end and return no instance.
            const std::unique_ptr<IParsedTemplateInstance> paused(body->CreateInstance(item, m_Parser));
            EXPECT_EQ(paused, nullptr);
        }
        return true;
    }
};

TEST_F(ContentRecordingTest, TheBodyIsRecordedAfterDefinitionsVariablesAndTemplatesAndReplayedPerItem)
{
    m_Parser.SetVariable("color", "red");
    EXPECT_TRUE(ParseText("<SKIN><DEFINE><KNOB base_type='A' size='2'/></DEFINE>"
                          "<TEMPLATE id='T'><B t='$p$'/></TEMPLATE>"
                          "<COLLECTION><KNOB id='$item_id$' c='$color$'><T p='$item_id$'/></KNOB></COLLECTION>"
                          "<C/></SKIN>"));
    // The body's elements appear only after "</COLLECTION>", since recording does not emit them.
    // Each replay resolves the definition, the variable and the template: for item 0, KNOB becomes
    // A with size=2, $color$ becomes red, and T becomes B with t=c[0].
    EXPECT_EQ(m_Handlers.m_Journal,
              (Strings{"<SKIN>", "<COLLECTION>", "</COLLECTION>", "<A base_type=A c=red id=c[0] size=2>", "<B t=c[0]>",
                       "</B>", "</A>", "<A base_type=A c=red id=c[1] size=2>", "<B t=c[1]>", "</B>", "</A>", "<C>",
                       "</C>", "</SKIN>"}));
}

TEST_F(ContentRecordingTest, StopWithoutRecordingGivesNothing)
{
    CNamedAttributes unrelated;
    CNamedAttributes* variables = &unrelated;
    // With nothing recorded, the result is null and the caller's variables pointer is set to null;
    // a null out-pointer is also accepted.
    EXPECT_EQ(m_Parser.StopRecording(&variables), nullptr);
    EXPECT_EQ(variables, nullptr);
    EXPECT_EQ(m_Parser.StopRecording(nullptr), nullptr);
}

// The recording's variables go with it (the leak checker sees them freed).
TEST_F(ContentRecordingTest, ARecordingLeftByAStoppedParseIsDropped)
{
    // The unclosed COLLECTION makes this parse fail while its recording is still running; the next
    // parse must show nothing of it.
    EXPECT_FALSE(ParseText("<SKIN><COLLECTION><A/>"));
    m_Handlers.m_Journal.clear();
    EXPECT_TRUE(ParseText("<SKIN><A/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<A>", "</A>", "</SKIN>"}));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
