#pragma once
// Helpers of the element tests: attribute sets, a root group that keeps the options records it hands
// out, a handler bench with a root state, elements that record what an element handler opened, and
// the fixture pictures copied beside a skin.

#include "Core/NamedAttributes.h"
#include "GUI/GraphicsLightWidget.h"
#include "GUI/LayoutGroup.h"
#include "Graphics/SharedBitmap.h"
#include "SkinParser/ObjectLookup.h"
#include "SkinUI/support/SkinHost.h"

#include <cairo.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Zephal::SkinEngine::Testing {

inline Containers::CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Containers::CNamedAttributes attributes;
    for (const auto& [name, value] : pairs)
        attributes.SetValue(name, value);
    return attributes;
}

// A vertical group that remembers the options record it keeps for each cell.
class CProbeGroup : public Layout::CGroupLayoutCell
{
public:
    CProbeGroup() : CGroupLayoutCell(-1, -1, 0, 0, 0, Layout::kVertical) {}
    Layout::ILayoutOptions* AddCell(Layout::ILayoutCell* cell, const Layout::ILayoutOptions& options,
                                    bool owned) override
    {
        Layout::ILayoutOptions* kept = CGroupLayoutCell::AddCell(cell, options, owned);
        records[cell] = kept;
        return kept;
    }
    std::map<Layout::ILayoutCell*, Layout::ILayoutOptions*> records;
};

// A window's handler used outside a parse: the root state has a probe group (the skin UI owns it)
// and, as light container, a widget the bench owns.
class CHandlerBench
{
public:
    CHandlerBench() : handler(window.GetFactory().GetHandler())
    {
        root = new CProbeGroup();
        window.GetSkinUI()->AddLayoutGroup(root);
        CSkinUIElementsHandler::CHandlerState state;
        state.group = root;
        state.root = {nullptr, &container};
        handler.SetHandlerState(state);
    }
    ~CHandlerBench() { window.Unload(); }
    Layout::ILayoutOptions* OptionsOf(Layout::ILayoutCell* cell) { return root->records[cell]; }
    std::vector<std::string> Messages(int type) { return Testing::Messages(window.GetLog(), type); }

    Graphics::CColorDrawer background{Graphics::CColor(255, 255, 255), true};
    GUI::LightWidgets::CGraphicsLightWidget container{&background, 0};
    CGUISkinWindow window;
    CSkinUIElementsHandler& handler;
    CProbeGroup* root;
};

// What a recorded element opened: the top of the widget stack and of the cell stack.
struct COpened
{
    CSkinUIElementsHandler::CWidgetEntry widget;
    Layout::IGroupLayoutCell* cell;
};

// Adds the element name to the window's language: it runs the member as its open handler and
// records what it opened, then closes with the close member.
inline void AddRecordedElement(CGUISkinWindow& window, const char* name,
                               bool (CSkinUIElementsHandler::*open)(const Containers::IConstNamedAttributes&),
                               bool (CSkinUIElementsHandler::*close)(), std::vector<COpened>& opened)
{
    window.GetFactory().GetHandler().AddElement(
        name,
        [open, &opened](CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes) {
            const bool result = (handler.*open)(attributes);
            opened.push_back({handler.GetCurrentWidget(), handler.GetCurrentGroup()});
            return result;
        },
        [close](CSkinUIElementsHandler& handler) { return (handler.*close)(); });
}

// PARAM_TEXT only asks, in the pre-pass, for the name it shows: a test that publishes names a skin
// cannot resolve (no id, a missing property) uses it that way, connecting nothing.
inline void MakeParamTextInert(CGUISkinWindow& window)
{
    window.GetFactory().GetHandler().AddElement(
        "PARAM_TEXT", [](CSkinUIElementsHandler&, const Containers::IConstNamedAttributes&) { return true; },
        [](CSkinUIElementsHandler&) { return true; });
}

// Copies the fixture pictures into the folder of a skin written by the host; the folder.
inline std::string CopyFixtures(const CSkinHost& host)
{
    const std::filesystem::path folder = std::filesystem::path(host.Write("marker.txt", "")).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(ZEPHAL_SKINUI_FIXTURES))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    return folder.string();
}

// Every alert shown since the last call, in one text.
inline std::string Report(CSkinHost& host)
{
    std::string text;
    for (const std::string& alert : host.TakeAlerts())
        text += alert + "\n";
    return text;
}

// The CPU time the process has used, in seconds (hostile inputs must stay within a bound of it).
inline double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The window's pixels, read from its surface into a bitmap of the size.
inline void CopyWindow(Desktop::CDesktopWindow& desktopWindow, const Core::C2DSize& size, Graphics::CDIBBitmap& picture)
{
    cairo_surface_t* surface = desktopWindow.GetSurface();
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size.height; ++y)
        std::memcpy(picture.GetBits() + std::size_t(y) * std::size_t(size.width) * 4,
                    cairo_image_surface_get_data(surface) + std::size_t(y) * std::size_t(stride),
                    std::size_t(size.width) * 4);
}

// A parameter the loaded skin's model holds, or null.
inline CParameter* Published(CGUISkinWindow& window, const char* name)
{
    return FindParameter(&window.GetSkinData().GetSkinModel().GetObjects(), name, false);
}

// A read-only (or writable) parameter the loaded skin's model holds, or null.
inline CConstParameter* PublishedConst(CGUISkinWindow& window, const char* name)
{
    return FindConstParameter(&window.GetSkinData().GetSkinModel().GetObjects(), name, false);
}

}  // namespace Zephal::SkinEngine::Testing
