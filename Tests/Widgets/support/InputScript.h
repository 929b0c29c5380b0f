/*
 * Tables of CStep rows, built by the small factory functions, drive RunScript. It turns each row
 * into the matching test event and calls the mouse or keyboard target directly, not through any
 * routing. After each step, an expected value that is a number is compared, within 1e-5, with what
 * the caller's position reader returns. A failure names the script and the step index. Rows whose
 * expected value is NaN only send input.
 */
#pragma once

// Scripts of input for the controls' tables: each step is one event sent to a widget's mouse or
// keyboard target, optionally followed by the display position expected afterwards.
#include "support/InputEvents.h"

#include "Platform/InputTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Zephal::WidgetsTest {

enum class EAct
{
    kLeftDown,
    kLeftUp,
    kDoubleClick,
    kRightDown,
    kRightUp,
    kDrag,
    kWheel,
    kKeyDown,
    kKeyUp,
};

// The factories fill this by aggregate initialization in field order, so inserting or reordering a
// field shifts their values.
struct CStep
{
    EAct act;
    Core::C2DPoint at{};
    bool shift = false;
    bool alt = false;
    int delta = 0;  // the wheel's delta
    int key = 0;    // a key code
    int character = -1;
    float expected = NAN;  // the position afterwards, when a number
};

// Of the factories, only Down can set alt; with expected given, the position is checked right
// after the press.
inline CStep Down(int x, int y, bool shift = false, bool alt = false, float expected = NAN)
{
    return {EAct::kLeftDown, {x, y}, shift, alt, 0, 0, -1, expected};
}
// Up never checks a position, because expected stays NaN.
inline CStep Up(int x, int y, bool shift = false)
{
    return {EAct::kLeftUp, {x, y}, shift};
}
inline CStep Drag(int x, int y, float expected, bool shift = false)
{
    return {EAct::kDrag, {x, y}, shift, false, 0, 0, -1, expected};
}
inline CStep Wheel(int delta, float expected, bool shift = false)
{
    return {EAct::kWheel, {}, shift, false, delta, 0, -1, expected};
}
inline CStep KeyDown(int key, float expected, int character = -1, bool shift = false)
{
    return {EAct::kKeyDown, {}, shift, false, 0, key, character, expected};
}
// KeyUp never checks a position and never carries Shift.
inline CStep KeyUp(int key, int character = -1)
{
    return {EAct::kKeyUp, {}, false, false, 0, key, character};
}

// Sends each step to the targets and checks the position that position() reads after it.
inline void RunScript(GUI::IMouseTarget& mouse, GUI::IKeyboardTarget& keys, const std::vector<CStep>& steps,
                      const std::function<float()>& position, const std::string& name)
{
    int index = 0;
    for (const CStep& step : steps) {
        // These modifiers go only to the mouse events; the wheel and key events read step.shift
        // themselves.
        std::vector<int> modifiers;
        if (step.shift)
            modifiers.push_back(GUI::kModifierShift);
        if (step.alt)
            modifiers.push_back(GUI::kModifierAlt);
        // Every event form is built on each step, whichever one the act uses. Presses and drags
        // report their button held, while releases and double clicks report none.
        const CTestMouseEvent left(step.at, modifiers, {GUI::kButtonLeft});
        const CTestMouseEvent right(step.at, modifiers, {GUI::kButtonRight});
        const CTestMouseEvent released(step.at, modifiers);
        const CTestKeyEvent key(step.key, step.character, step.shift);
        switch (step.act) {
        case EAct::kLeftDown:
            mouse.OnLButtonDown(left);
            break;
        case EAct::kLeftUp:
            mouse.OnLButtonUp(released);
            break;
        case EAct::kDoubleClick:
            // The double click is sent with no button held and the default click count of one.
            mouse.OnLButtonDblClick(released);
            break;
        case EAct::kRightDown:
            mouse.OnRButtonDown(right);
            break;
        case EAct::kRightUp:
            mouse.OnRButtonUp(released);
            break;
        case EAct::kDrag:
            mouse.OnMouseDrag(left);
            break;
        case EAct::kWheel:
            mouse.OnMouseWheel(CTestWheelEvent(step.delta, step.shift));
            break;
        case EAct::kKeyDown:
            // A key the target refuses is dropped without a sound, but the step's position check
            // still runs.
            if (keys.AcceptsKey(key))
                keys.OnKeyDown(key);
            break;
        case EAct::kKeyUp:
            if (keys.AcceptsKey(key))
                keys.OnKeyUp(key);
            break;
        }
        // Steps built without an expected value keep NAN and are skipped here.
        if (!std::isnan(step.expected)) {
            EXPECT_NEAR(position(), step.expected, 1e-5) << name << ", step " << index;
        }
        // The index counts every step, checked or not, so a failure message gives the row's place
        // in the table.
        ++index;
    }
}

}  // namespace Zephal::WidgetsTest
