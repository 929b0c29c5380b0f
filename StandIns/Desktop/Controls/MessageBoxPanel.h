#pragma once

#include "Core/2DSize.h"

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Zephal::Desktop {

class CDesktop;
class CDesktopWindow;

// What the desktop's own modal panels (alerts, file panels) draw and run with on a real display.

constexpr double kPanelFontSize = 12.0;
// The grey of the panels' face.
constexpr double kPanelFaceGrey = 0.93;
constexpr double kPanelHeadlineSize = 14.0;
constexpr int kPanelPadding = 16;
constexpr int kPanelButtonWidth = 84;
constexpr int kPanelButtonHeight = 26;

void SetPanelFont(cairo_t* cairo, double size, bool bold);
// The panel's grey face.
void PaintPanelFace(cairo_t* cairo);
// Text (made valid UTF-8) broken at spaces and line breaks into lines no wider than width; a word
// wider than that is cut. At most maxLines, the last ending in an ellipsis when text was left.
std::vector<std::string> WrapText(cairo_t* cairo, const std::string& text, double width, std::size_t maxLines);
// Measures with the panel font on a scratch surface.
std::vector<std::string> WrapPanelText(const std::string& text, double width, std::size_t maxLines);

// A titled window of the content size, shown and made key. It serves the window its owner names (a
// native view or window handle, or null): the window itself or the window that holds the view; a
// handle of anything else names none, and without one it serves the key window. It stands over the
// window it serves, centred across it and a third of the way down (on the screen likewise when it
// serves none), kept on the screen. One reference, the caller's.
CDesktopWindow* CreatePanelWindow(CDesktop& desktop, const std::string& title, const Core::C2DSize& size,
                                  const void* owner = nullptr);
// Runs the desktop's loop in its modal mode (default-mode timers stay silent) until done() holds,
// the window is closed or the display went away; the user's input to the other windows is dropped
// meanwhile.
void RunPanelModal(CDesktop& desktop, CDesktopWindow& window, const std::function<bool()>& done);

}  // namespace Zephal::Desktop
