// The clipboard and the primary selection on a real display: a text field's selection read by
// another program, another program's text pasted into the field by keys and the middle button,
// ownership lost, large texts and hostile answers. The other program is the test's own client.
#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Display/X11Selections.h"
#include "SelectionClient.h"
#include "X11Fixture.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zephal::Desktop::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DRectangle;
using CConversion = CSelectionClient::CConversion;
using COffer = CSelectionClient::COffer;

const C2DRectangle kField{10, 70, 180, 24};
const char* const kText = "Skins/\xC3\x9Cn\xC3\xAF/default.xml";

// A text of the size whose every stretch differs, so that a lost or repeated chunk shows.
std::string Pattern(std::size_t size)
{
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    return text;
}

// An owner that sends the text incrementally, in chunks of the size (of items of the format).
COffer Chunked(std::string text, std::size_t chunk, bool endless = false, int format = 8)
{
    COffer offer{std::move(text)};
    offer.chunk = chunk;
    offer.endless = endless;
    offer.format = format;
    return offer;
}

COffer Silent()
{
    COffer offer;
    offer.silent = true;
    return offer;
}

class X11ClipboardTest : public X11PresenterTest
{
protected:
    void SetUp() override
    {
        X11PresenterTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Other = std::make_unique<CSelectionClient>(m_Display);
        ASSERT_TRUE(m_Other->IsConnected());
        m_Window->GetContentView()->AddSubview(&m_Field->GetView());
        m_Field->SetText(kText);
    }

    // The window shown with the display's keyboard, the field its first responder.
    void ShowWithFieldFocused()
    {
        m_Window->MakeKey();
        m_Window->MakeFirstResponder(&m_Field->GetView());
        m_Shown = WaitUntilShown(*m_Window);
        ASSERT_NE(m_Shown, 0u);
        ASSERT_TRUE(PumpUntil([&] { return XFocus() == m_Shown; }));
    }
    // Runs the loop while the other program answers what comes, until done.
    bool Serve(const std::function<bool()>& done, int timeoutMs = kWaitMs)
    {
        return PumpUntil(
            [&] {
                m_Other->Serve();
                return done();
            },
            timeoutMs);
    }
    void Control(std::uint32_t keysym)
    {
        EXPECT_TRUE(m_Client->Key(XKB_KEY_Control_L, true));
        Type(*m_Client, keysym);
        EXPECT_TRUE(m_Client->Key(XKB_KEY_Control_L, false));
        m_Client->Sync();
    }
    bool OursOnTheDisplay(const char* selection)
    {
        return m_Other->OwnerOf(selection) == m_Presenter->GetSelectionWindow();
    }
    std::optional<CConversion> Convert(const std::string& selection, const std::string& target,
                                       xcb_timestamp_t time = 0, const std::vector<std::string>& pairs = {})
    {
        m_Other->AskConversion(selection, target, time, pairs);
        if (!Serve([&] { return m_Other->GetConversion().has_value(); }))
            return std::nullopt;
        return m_Other->GetConversion();
    }
    // A paste through the desktop: what it received, once it did.
    std::optional<std::optional<std::string>> Paste(ESelection selection)
    {
        auto received = std::make_shared<std::optional<std::optional<std::string>>>();
        m_Desktop->RequestSelectionText(selection, [received](std::optional<std::string> text) { *received = text; });
        Serve([&] { return received->has_value(); });
        return *received;
    }

    std::unique_ptr<CSelectionClient> m_Other;
    std::unique_ptr<CDesktopTextField> m_Field = std::make_unique<CDesktopTextField>(kField);
    xcb_window_t m_Shown = 0;
};

TEST_F(X11ClipboardTest, ASelectionInOurFieldIsReadByAnotherProgramAsClipboardAndPrimary)
{
    ShowWithFieldFocused();
    Control(XKB_KEY_a);
    Control(XKB_KEY_c);
    ASSERT_TRUE(Serve([&] { return OursOnTheDisplay("CLIPBOARD") && OursOnTheDisplay("PRIMARY"); }));

    const std::optional<CConversion> targets = Convert("CLIPBOARD", "TARGETS");
    ASSERT_TRUE(targets && !targets->refused);
    EXPECT_EQ(targets->type, "ATOM");
    EXPECT_EQ(targets->format, 32);
    std::vector<std::string> names;
    for (const std::uint32_t atom : targets->Items())
        names.push_back(m_Other->AtomName(atom));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"MULTIPLE", "TARGETS", "TIMESTAMP", "UTF8_STRING"}));

    for (const char* selection : {"CLIPBOARD", "PRIMARY"}) {
        SCOPED_TRACE(selection);
        const std::optional<CConversion> text = Convert(selection, "UTF8_STRING");
        ASSERT_TRUE(text && !text->refused);
        EXPECT_EQ(text->type, "UTF8_STRING");
        EXPECT_EQ(text->format, 8);
        EXPECT_EQ(text->data, kText);
    }
    // A target it has not is refused, as is a request from before it owned the selection.
    const std::optional<CConversion> unknown = Convert("CLIPBOARD", "image/png");
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->refused);
    const std::optional<CConversion> stamp = Convert("CLIPBOARD", "TIMESTAMP");
    ASSERT_TRUE(stamp && !stamp->refused);
    EXPECT_EQ(stamp->type, "INTEGER");
    ASSERT_EQ(stamp->Items().size(), 1u);
    const std::uint32_t since = stamp->Items()[0];
    ASSERT_GT(since, 1u);
    const std::optional<CConversion> older = Convert("CLIPBOARD", "UTF8_STRING", since - 1);
    ASSERT_TRUE(older);
    EXPECT_TRUE(older->refused);

    // MULTIPLE converts each pair; the pair it cannot convert gets the property None.
    const std::optional<CConversion> multiple =
        Convert("CLIPBOARD", "MULTIPLE", 0, {"UTF8_STRING", "TEST_A", "image/png", "TEST_B"});
    ASSERT_TRUE(multiple && !multiple->refused);
    EXPECT_EQ(multiple->type, "ATOM_PAIR");
    const std::vector<std::uint32_t> pairs = multiple->Items();
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[1], m_Other->Atom("TEST_A"));
    EXPECT_EQ(pairs[3], std::uint32_t{XCB_NONE});
    EXPECT_EQ(m_Other->ReadProperty("TEST_A").data, kText);
}

TEST_F(X11ClipboardTest, AnotherProgramsTextPastesWithControlVAndTheMiddleButton)
{
    ShowWithFieldFocused();
    ASSERT_TRUE(m_Other->Own("CLIPBOARD", {"/from/another/program.xml"}));
    Control(XKB_KEY_a);
    Control(XKB_KEY_v);
    ASSERT_TRUE(Serve([&] { return m_Field->GetText() == "/from/another/program.xml"; })) << m_Field->GetText();

    ASSERT_TRUE(m_Other->Own("PRIMARY", {"primary:"}));
    // The text shows from its start, where the button goes.
    Type(*m_Client, XKB_KEY_Home);
    int x = 0, y = 0;
    ASSERT_TRUE(m_Client->GetScreenPlace(m_Shown, x, y));
    m_Client->MovePointer(x + kField.x + 2, y + kField.y + kField.height / 2);
    Click(*m_Client, 2);
    m_Client->Sync();
    ASSERT_TRUE(Serve([&] { return m_Field->GetText() == "primary:/from/another/program.xml"; })) << m_Field->GetText();
    EXPECT_EQ(m_Field->GetCaret(), 8u);
}

TEST_F(X11ClipboardTest, AClipboardTakenByAnotherProgramIsLetGoAndTakenBackByTheNextCopy)
{
    ShowWithFieldFocused();
    Control(XKB_KEY_a);
    Control(XKB_KEY_c);
    ASSERT_TRUE(Serve([&] { return OursOnTheDisplay("CLIPBOARD"); }));
    ASSERT_TRUE(m_Other->Own("CLIPBOARD", {"theirs"}));
    ASSERT_TRUE(Serve([&] { return m_Desktop->GetSelectionText(ESelection::Clipboard) == nullptr; }));
    // The field's selection still replaces with what the other program has now.
    Control(XKB_KEY_v);
    ASSERT_TRUE(Serve([&] { return m_Field->GetText() == "theirs"; })) << m_Field->GetText();
    Control(XKB_KEY_a);
    Control(XKB_KEY_c);
    ASSERT_TRUE(Serve([&] { return OursOnTheDisplay("CLIPBOARD") && m_Other->HasLost("CLIPBOARD"); }));
    const std::optional<CConversion> text = Convert("CLIPBOARD", "UTF8_STRING");
    ASSERT_TRUE(text && !text->refused);
    EXPECT_EQ(text->data, "theirs");
}

TEST_F(X11ClipboardTest, LargeTextsMoveWholeOrAreRefused)
{
    ShowWithFieldFocused();
    const struct
    {
        const char* name;
        std::size_t size;
        std::size_t chunk;
        bool whole;
    } cases[] = {
        {"300 KiB at once", 300 << 10, 0, true},
        {"the bound in chunks", kMaxSelectionBytes, 64 << 10, true},
        {"past the bound at once", kMaxSelectionBytes + 1, 0, false},
        {"past the bound in chunks", kMaxSelectionBytes + 1, 64 << 10, false},
        {"a small one after them", 10, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Pattern(c.size);
        COffer offer;
        offer.text = text;
        offer.chunk = c.chunk;
        ASSERT_TRUE(m_Other->Own("CLIPBOARD", offer));
        const std::optional<std::optional<std::string>> received = Paste(ESelection::Clipboard);
        ASSERT_TRUE(received.has_value());
        ASSERT_EQ(received->has_value(), c.whole);
        if (c.whole) {
            EXPECT_TRUE(**received == text);
        }
    }
    // Ours, past the bound, is refused to others; within it, it goes whole.
    for (const std::size_t size : {kMaxSelectionBytes + 1, kMaxSelectionBytes}) {
        SCOPED_TRACE(size);
        const std::string text = Pattern(size);
        m_Desktop->SetSelectionText(ESelection::Clipboard, text);
        ASSERT_TRUE(Serve([&] { return OursOnTheDisplay("CLIPBOARD"); }));
        const std::optional<CConversion> answer = Convert("CLIPBOARD", "UTF8_STRING");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->refused, size > kMaxSelectionBytes);
        if (!answer->refused) {
            EXPECT_TRUE(answer->data == text);
        }
    }
}

// What another program answers is untrusted: it pastes as a clean line, or not at all.
TEST_F(X11ClipboardTest, UntrustedAnswersPasteCleanOrNotAtAll)
{
    ShowWithFieldFocused();
    const struct
    {
        const char* name;
        COffer offer;
        std::optional<std::string> pasted;  // none: refused, the field keeps its text
    } cases[] = {
        {"invalid UTF-8", {"\xFF/x\xC3"}, "\xEF\xBF\xBD/x\xEF\xBF\xBD"},
        {"NULs, escapes and line breaks", {std::string("a\0b\x1B\r\nc\n", 8)}, "ab c"},
        {"Latin-1 only", {"caf\xE9", "STRING", 8, 0, false, true}, "caf\xC3\xA9"},
        {"32-bit items", {"abcdefgh", "UTF8_STRING", 32}, std::nullopt},
        {"another type", {"abcd", "image/png"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Field->SetText(kText);
        ASSERT_TRUE(m_Other->Own("CLIPBOARD", c.offer));
        const int requests = m_Other->GetRequestCount();
        Control(XKB_KEY_a);
        Control(XKB_KEY_v);
        ASSERT_TRUE(Serve([&] { return m_Other->GetRequestCount() > requests; }));
        // A paste through the desktop waits its turn: when it is answered, so was the field's.
        const std::optional<std::optional<std::string>> after = Paste(ESelection::Clipboard);
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->has_value(), c.pasted.has_value());
        EXPECT_EQ(m_Field->GetText(), c.pasted.value_or(kText));
    }
}

TEST_F(X11ClipboardTest, AnOwnerThatNeverAnswersIsGivenUpAndTheNextPasteWorks)
{
    ShowWithFieldFocused();
    COffer silent;
    silent.silent = true;
    ASSERT_TRUE(m_Other->Own("CLIPBOARD", silent));
    auto received = std::make_shared<std::optional<std::optional<std::string>>>();
    m_Desktop->RequestSelectionText(ESelection::Clipboard,
                                    [received](std::optional<std::string> text) { *received = text; });
    ASSERT_TRUE(Serve([&] { return m_Other->GetRequestCount() > 0; }));
    m_Loop->RunForMs(CX11Selections::kTransferTimeoutMs - 10);
    EXPECT_FALSE(received->has_value());
    m_Loop->RunForMs(20);
    ASSERT_TRUE(PumpUntil([&] { return received->has_value(); }));
    EXPECT_FALSE(received->value().has_value());

    ASSERT_TRUE(m_Other->Own("CLIPBOARD", {"answered"}));
    const std::optional<std::optional<std::string>> next = Paste(ESelection::Clipboard);
    ASSERT_TRUE(next && next->has_value());
    EXPECT_EQ(**next, "answered");
}

// Owners that would hold a paste: each holds it no longer than the bound in bytes (it ends before
// the loop's clock moves) or in time (at the latest when the clock has moved the timeout since the
// paste began, whatever the owner still sends), is asked nothing more after it, and the next paste
// of a sound owner arrives without waiting for the clock.
TEST_F(X11ClipboardTest, HostileOwnersHoldAPasteNoLongerThanTheBound)
{
    const struct
    {
        const char* name;
        COffer offer;
        bool endsByTime;
    } cases[] = {
        {"endless incremental chunks", Chunked(Pattern(64 << 10), 64 << 10, true), false},
        {"a byte per chunk for ever", Chunked("x", 1, true), true},
        {"chunks just past the bound", Chunked(Pattern(kMaxSelectionBytes + 1), 64 << 10), false},
        {"no answer at all", Silent(), true},
        {"8 MiB at once", COffer{Pattern(8 << 20)}, false},
        {"another type at once", COffer{"abcd", "image/png"}, false},
        {"chunks of 32-bit items", Chunked(Pattern(4096), 1024, true, 32), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Other->Own("CLIPBOARD", c.offer));
        const std::size_t sentBefore = m_Other->GetChunkBytes();
        const int requests = m_Other->GetRequestCount();
        auto received = std::make_shared<std::optional<std::optional<std::string>>>();
        const std::uint64_t start = m_Loop->Now();
        m_Desktop->RequestSelectionText(ESelection::Clipboard,
                                        [received](std::optional<std::string> text) { *received = text; });
        if (c.endsByTime) {
            // 50 ms of the clock for each chunk the owner sends (or each step, when it sends none).
            while (!received->has_value() && m_Loop->Now() - start <= CX11Selections::kTransferTimeoutMs * 1000000u) {
                const std::size_t chunks = m_Other->GetChunkCount();
                ASSERT_TRUE(Serve([&] {
                    return received->has_value() || m_Other->GetChunkCount() > chunks ||
                           (c.offer.silent && m_Other->GetRequestCount() > requests);
                }));
                m_Loop->RunForMs(50);
            }
            EXPECT_TRUE(received->has_value()) << "still waiting when the bound had passed";
        } else {
            ASSERT_TRUE(Serve([&] { return received->has_value(); }));
            EXPECT_EQ(m_Loop->Now(), start);
        }
        ASSERT_TRUE(received->has_value());
        EXPECT_FALSE(received->value().has_value());
        // Nothing is asked past the bound (but the chunk that passed it), and nothing more later.
        EXPECT_LE(m_Other->GetChunkBytes() - sentBefore, kMaxSelectionBytes + (64 << 10));
        const std::size_t chunksAtEnd = m_Other->GetChunkCount();
        Serve([] { return false; }, 200);
        EXPECT_LE(m_Other->GetChunkCount(), chunksAtEnd + 1);

        ASSERT_TRUE(m_Other->Own("CLIPBOARD", {"sound"}));
        const std::uint64_t before = m_Loop->Now();
        const std::optional<std::optional<std::string>> next = Paste(ESelection::Clipboard);
        ASSERT_TRUE(next && next->has_value());
        EXPECT_EQ(**next, "sound");
        EXPECT_EQ(m_Loop->Now(), before);
    }
}

// A paste asked while another of its selection runs gives up the running one (its owner hears
// nothing more) and asks the owner of now, for both; the other selection never waits for it.
TEST_F(X11ClipboardTest, APasteWhileAnotherRunsAsksTheOwnerOfNowForBoth)
{
    const std::uint64_t start = m_Loop->Now();
    CSelectionClient dripping(m_Display);
    ASSERT_TRUE(dripping.Own("CLIPBOARD", Chunked("x", 1, true)));
    std::vector<std::optional<std::string>> received;
    const auto receiver = [&received](std::optional<std::string> text) { received.push_back(text); };
    m_Desktop->RequestSelectionText(ESelection::Clipboard, receiver);
    ASSERT_TRUE(PumpUntil([&] {
        dripping.Serve();
        return dripping.GetChunkCount() >= 3;
    }));

    ASSERT_TRUE(m_Other->Own("PRIMARY", {"primary"}));
    const std::optional<std::optional<std::string>> primary = Paste(ESelection::Primary);
    ASSERT_TRUE(primary && primary->has_value());
    EXPECT_EQ(**primary, "primary");

    ASSERT_TRUE(m_Other->Own("CLIPBOARD", {"the owner of now"}));
    m_Desktop->RequestSelectionText(ESelection::Clipboard, receiver);
    ASSERT_TRUE(Serve([&] {
        dripping.Serve();
        return received.size() == 2;
    }));
    EXPECT_EQ(received[0], "the owner of now");
    EXPECT_EQ(received[1], "the owner of now");
    const std::size_t chunks = dripping.GetChunkCount();
    Serve(
        [&] {
            dripping.Serve();
            return false;
        },
        200);
    EXPECT_LE(dripping.GetChunkCount(), chunks + 1);
    EXPECT_EQ(m_Loop->Now(), start);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Desktop::Testing
