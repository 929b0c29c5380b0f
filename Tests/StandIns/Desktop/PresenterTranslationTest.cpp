/*
 * Checks the translations the desktop applies to what the X display delivers: key symbols with
 * their typed characters become desktop keys, X modifier masks become desktop modifier bits,
 * arbitrary title bytes become valid UTF-8 within a byte limit, and timed button presses become
 * click counts. Each parameterised suite runs one case per table row and names it after the row's
 * name field, so a failure names its case. Only the click counter keeps state between calls, so
 * its rows list presses in order with the count expected after each.
 */
#include "Desktop/Display/X11Keys.h"
#include "Desktop/Views/ClickCounter.h"
#include "Desktop/Views/WindowTitle.h"

#include <xcb/xproto.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;

// Keys of a real keyboard as the desktop's key events carry them.
struct CKeyCase
{
    const char* name;
    std::uint32_t keysym;
    // The character the key event typed, zero when the key types none.
    char32_t typed;
    EKey key;
    // The character expected from the translation; for arrows and function keys it is set even
    // though typed is zero, so it comes from the key rather than from the event.
    char32_t character;
};

class KeyTranslationTest : public ::testing::TestWithParam<CKeyCase>
{
};

TEST_P(KeyTranslationTest, GivesTheDesktopKey)
{
    const CTranslatedKey translated = TranslateKeySym(GetParam().keysym, GetParam().typed);
    EXPECT_EQ(translated.key, GetParam().key);
    // Compared as unsigned numbers so that a mismatch prints as a number.
    EXPECT_EQ(static_cast<std::uint32_t>(translated.character), static_cast<std::uint32_t>(GetParam().character));
}

// The Delete row types 0x7F yet expects another character, so a named key's character wins over
// the typed one; the last row types one past the end of the Unicode range, which gives no key at
// all even for a letter's keysym.
const CKeyCase kKeyCases[] = {
    {"Letter", XKB_KEY_a, U'a', EKey::Character, U'a'},
    {"ShiftedLetter", XKB_KEY_A, U'A', EKey::Character, U'A'},
    {"NonLatin", XKB_KEY_Greek_alpha, U'\u03B1', EKey::Character, U'\u03B1'},
    {"Return", XKB_KEY_Return, U'\r', EKey::Return, U'\r'},
    {"KeypadEnter", XKB_KEY_KP_Enter, U'\r', EKey::Return, U'\r'},
    {"Escape", XKB_KEY_Escape, 0x1B, EKey::Escape, 0x1B},
    {"Space", XKB_KEY_space, U' ', EKey::Space, U' '},
    {"BackTab", XKB_KEY_ISO_Left_Tab, U'\t', EKey::Tab, U'\t'},
    {"BackSpace", XKB_KEY_BackSpace, 0x08, EKey::Backspace, 0x08},
    {"UpArrow", XKB_KEY_Up, 0, EKey::Up, 0xF700},
    {"RightArrow", XKB_KEY_Right, 0, EKey::Right, 0xF703},
    {"F1", XKB_KEY_F1, 0, EKey::F1, 0xF704},
    {"F12", XKB_KEY_F12, 0, EKey::F12, 0xF70F},
    {"PageDown", XKB_KEY_Next, 0, EKey::PageDown, 0xF72D},
    {"Delete", XKB_KEY_Delete, 0x7F, EKey::Delete, 0xF728},
    // Modifier keys are modifier changes, not keys; unknown keys without a character are nothing.
    {"ShiftKey", XKB_KEY_Shift_L, 0, EKey::None, 0},
    {"AltKey", XKB_KEY_Alt_L, 0, EKey::None, 0},
    {"F13", XKB_KEY_F13, 0, EKey::None, 0},
    {"OutOfRangeCharacter", XKB_KEY_a, 0x110000, EKey::None, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyTranslationTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModifierTranslationTest, MapsEachXModifierToItsBit)
{
    EXPECT_EQ(TranslateModifierMask(0), 0u);
    EXPECT_EQ(TranslateModifierMask(XCB_MOD_MASK_SHIFT), kShiftModifier);
    EXPECT_EQ(TranslateModifierMask(XCB_MOD_MASK_CONTROL), kControlModifier);
    // Mod1 is taken as Alt and Mod4 as Command; in the next check the lock, Mod2 and button bits
    // are dropped and only Shift remains.
    EXPECT_EQ(TranslateModifierMask(XCB_MOD_MASK_1), kAltModifier);
    EXPECT_EQ(TranslateModifierMask(XCB_MOD_MASK_4), kCommandModifier);
    // Caps Lock, Num Lock (Mod2) and the button bits are no modifiers of the desktop.
    EXPECT_EQ(TranslateModifierMask(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 | XCB_BUTTON_MASK_1 | XCB_MOD_MASK_SHIFT),
              kShiftModifier);
}

// Titles as a display gets them.
struct CTitleCase
{
    const char* name;
    std::string title;
    // Upper bound on the bytes of the result, replacement bytes included.
    std::size_t maxBytes;
    std::string shown;
};

class WindowTitleTest : public ::testing::TestWithParam<CTitleCase>
{
};

TEST_P(WindowTitleTest, IsValidUtf8WithinTheLimit)
{
    EXPECT_EQ(MakeValidTitle(GetParam().title, GetParam().maxBytes), GetParam().shown);
}

// Each bad byte becomes one three-byte replacement, so the four bad bytes of the BeyondUnicode row
// give four. In the cut rows "ab" plus a three-byte character is five bytes: a limit of 4 would
// split the character, so the result stops at "ab"; in the last row the replacement would end at
// byte 5 and is dropped the same way.
const CTitleCase kTitleCases[] = {
    {"Plain", "Analyser", 4096, "Analyser"},
    {"MultiByteKept",
     "Gr\xC3\xBC\xC3\x9F"
     "e \xE2\x82\xAC \xF0\x9F\x8E\xB5",
     4096,
     "Gr\xC3\xBC\xC3\x9F"
     "e \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
    {"StrayContinuation", "a\x80z", 4096, "a\xEF\xBF\xBDz"},
    {"Latin1Byte", "caf\xE9", 4096, "caf\xEF\xBF\xBD"},
    {"Overlong", "\xC0\xAF", 4096, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"Surrogate", "\xED\xA0\x80", 4096, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"TruncatedSequenceAtEnd", "ab\xE2\x82", 4096, "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", 4096, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"NulReplaced", std::string("a\0b", 3), 4096,
     "a\xEF\xBF\xBD"
     "b"},
    // The cut never splits a character.
    {"CutBeforeSplitCharacter", "ab\xE2\x82\xAC", 4, "ab"},
    {"CutExactly", "ab\xE2\x82\xAC", 5, "ab\xE2\x82\xAC"},
    {"CutBeforeReplacement", "ab\xFF", 4, "ab"},
};

INSTANTIATE_TEST_SUITE_P(Titles, WindowTitleTest, ::testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowTitleLimitTest, MegabyteTitleIsCutToTheLimit)
{
    const std::string huge(1 << 20, 'x');
    // Called without a limit, the title is cut to kMaxPresentedTitleBytes; with only single-byte
    // characters the cut falls exactly at that byte count.
    EXPECT_EQ(MakeValidTitle(huge), std::string(kMaxPresentedTitleBytes, 'x'));
}

// Presses of real buttons counted into clicks.
struct CPress
{
    int window;
    EMouseButton button;
    int x;
    int y;
    std::uint32_t time;
    int count;
};

struct CClickCase
{
    const char* name;
    std::vector<CPress> presses;
};

class ClickCounterTest : public ::testing::TestWithParam<CClickCase>
{
};

TEST_P(ClickCounterTest, CountsByTimeDistanceButtonAndWindow)
{
    CClickCounter counter;
    // The counter is handed only the addresses of these elements, so the two elements stand for
    // two distinct windows.
    const int windows[2] = {};
    for (const CPress& press : GetParam().presses) {
        EXPECT_EQ(counter.Press(&windows[press.window], press.button, {press.x, press.y}, press.time), press.count)
            << "at " << press.time;
        // GetCount repeats the count of the last press.
        EXPECT_EQ(counter.GetCount(), press.count);
    }
}

constexpr EMouseButton L = EMouseButton::Left;
constexpr EMouseButton R = EMouseButton::Right;

// Presses count together within 500 ms inclusive (1000 to 1500 does, 1000 to 1501 does not) and
// only when close: a move of 5 along x restarts the count, while a move of 4 along y continues it.
// The wrapped clock from 0xFFFFFF00 to 0x40 is 320 ms apart and counts as a second click.
// Coordinates at the int minimum and maximum, whose difference does not fit in an int, still count
// as far apart.
const CClickCase kClickCases[] = {
    {"DoubleAndTriple", {{0, L, 10, 10, 1000, 1}, {0, L, 10, 10, 1200, 2}, {0, L, 11, 9, 1400, 3}}},
    {"IntervalIsInclusive", {{0, L, 10, 10, 1000, 1}, {0, L, 10, 10, 1500, 2}}},
    {"TooSlow", {{0, L, 10, 10, 1000, 1}, {0, L, 10, 10, 1501, 1}}},
    {"TooFar", {{0, L, 10, 10, 1000, 1}, {0, L, 15, 10, 1100, 1}, {0, L, 15, 14, 1200, 2}}},
    {"OtherButton", {{0, L, 10, 10, 1000, 1}, {0, R, 10, 10, 1100, 1}, {0, R, 10, 10, 1200, 2}}},
    {"OtherWindow", {{0, L, 10, 10, 1000, 1}, {1, L, 10, 10, 1100, 1}}},
    // The server's millisecond clock wraps after 49 days.
    {"ClockWraps", {{0, L, 10, 10, 0xFFFFFF00u, 1}, {0, L, 10, 10, 0x40, 2}}},
    {"FarCoordinatesDoNotOverflow", {{0, L, -2147483647 - 1, 0, 1000, 1}, {0, L, 2147483647, 0, 1100, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Clicks, ClickCounterTest, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClickCounterResetTest, ResetStartsAgain)
{
    CClickCounter counter;
    const int window = 0;
    EXPECT_EQ(counter.Press(&window, L, {1, 1}, 100), 1);
    // After Reset, a press 50 ms later at the same spot starts again at 1 instead of counting as a
    // second click.
    counter.Reset();
    EXPECT_EQ(counter.Press(&window, L, {1, 1}, 150), 1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
