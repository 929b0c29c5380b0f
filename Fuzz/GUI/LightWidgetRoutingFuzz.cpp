// Feeds a light-widget tree, hosted by an adapter in a desktop window, scripted input at any
// coordinates (wheel turns of +-1e30 and NaN included) mixed with removals, hides, disables, focus
// changes and deletions of widgets: nothing may fault, leak or convert out of range.
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"
#include "GUI/GraphicsLightWidget.h"
#include "GUI/LightWidgetAdapter.h"
#include "Graphics/2DGraphicsBase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace Zephal;

namespace {

class CReader
{
public:
    CReader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool AtEnd() const { return m_Position >= m_Size; }
    // Past the end every read yields 0, so a short input still drives a complete, repeatable
    // script.
    std::uint8_t Byte() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }
    std::int32_t Int()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return static_cast<std::int32_t>(value);
    }
    // Mostly small coordinates, sometimes anything.
    int Coordinate() { return (Byte() & 0x80) != 0 ? Int() : int(Byte()) - 20; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Position = 0;
};

// The widget itself counts as part of its own subtree; the walk goes up through the parents.
bool IsInSubtree(GUI::ILightWidget* widget, GUI::ILightWidget* subtree)
{
    for (GUI::ILightWidget* node = widget; node != nullptr; node = node->GetParent())
        if (node == subtree)
            return true;
    return false;
}

class CScript
{
public:
    explicit CScript(CReader& reader) : m_Reader(reader), m_Loop(std::make_shared<Desktop::CRunLoop>())
    {
        m_Loop->SetClock(&m_Clock);
        m_Desktop = std::make_unique<Desktop::CDesktop>(m_Loop);
        m_Window = Desktop::CDesktopWindow::Create({0, 0, 240, 160}, m_Desktop.get());
        m_Window->Show(true);
        auto* root = MakeWidget();
        root->SetSize({200, 150});
        m_Live.push_back(root);
        // The root stays in m_Live and is never given a parent here, so cases 8 and 9 never take
        // it out and Pick always has a widget to choose.
        m_Adapter = std::make_unique<GUI::CLightWidgetAdapter>(root, true);
        m_Adapter->CreateNativeViewIn(m_Window->GetContentView()->GetHandle());
    }
    ~CScript()
    {
        // The adapter goes first, then the widgets set aside from the tree, which no parent holds
        // any more, then the window, and last the desktop it was made on.
        m_Adapter.reset();
        for (GUI::ILightWidget* orphan : m_Orphans)
            delete orphan;
        m_Window->Release();
        m_Desktop.reset();
    }

    void Run()
    {
        // At most 400 steps, each reading one byte for the kind and one that pumps the loop when
        // it is a multiple of 3; the final pump runs whatever is still posted.
        for (int steps = 0; steps < 400 && !m_Reader.AtEnd(); ++steps) {
            Step(m_Reader.Byte() % 14);
            if (m_Reader.Byte() % 3 == 0)
                Pump();
        }
        Pump();
    }

private:
    GUI::LightWidgets::CGraphicsLightWidget* MakeWidget()
    {
        const std::uint8_t shade = m_Reader.Byte();
        return new GUI::LightWidgets::CGraphicsLightWidget(
            new Graphics::CColorDrawer(Graphics::CColor(shade, 40, 90), (shade & 1) != 0), 1);
    }
    GUI::ILightWidget* Pick() { return m_Live[m_Reader.Byte() % m_Live.size()]; }
    void Pump()
    {
        // Up to 50 rounds while calls are pending, then one more round regardless.
        for (int i = 0; i < 50 && m_Loop->GetPendingCallCount() != 0; ++i)
            m_Loop->RunOnce();
        m_Loop->RunOnce();
    }
    // Forgets widget's subtree from the live list (it is being deleted or set aside).
    void Forget(GUI::ILightWidget* widget)
    {
        // Dropping every live descendant too keeps Pick from returning a widget inside a detached
        // or deleted subtree.
        std::erase_if(m_Live, [widget](GUI::ILightWidget* live) { return IsInSubtree(live, widget); });
    }
    Desktop::EMouseButton Button() { return static_cast<Desktop::EMouseButton>(m_Reader.Byte() % 3); }
    Core::C2DPoint Point()
    {
        // With the high bit clear, a coordinate is the next byte minus 20, in -20 to 235 (bytes
        // 0x05 0x30 give 28); with it set, the next four bytes give any int. x is read before y.
        const int x = m_Reader.Coordinate();
        return {x, m_Reader.Coordinate()};
    }
    double WheelDelta()
    {
        static constexpr double kDeltas[] = {0.6, -1.7, 1e30, -1e30, 3.0, -0.2};
        const std::uint8_t choice = m_Reader.Byte();
        // Byte values giving 6 and 7 modulo 8 select NaN and infinity; the others index the table,
        // so 13 gives 13 % 8 = 5, which is -0.2.
        if (choice % 8 == 6)
            return std::numeric_limits<double>::quiet_NaN();
        if (choice % 8 == 7)
            return std::numeric_limits<double>::infinity();
        return kDeltas[choice % 8 % 6];
    }

    void Step(int kind)
    {
        Desktop::CDesktop& desk = *m_Desktop;
        switch (kind) {
        case 0:
            desk.PostMouseMove(*m_Window, Point());
            break;
        case 1: {
            // The point is read into a local first because the order in which one call's arguments
            // are evaluated is unspecified, and the point's bytes must come before the button's.
            const Core::C2DPoint point = Point();
            desk.PostMouseDown(*m_Window, point, Button(), m_Reader.Byte() % 4);
            break;
        }
        case 2: {
            const Core::C2DPoint point = Point();
            desk.PostMouseUp(*m_Window, point, Button(), m_Reader.Byte() % 4);
            break;
        }
        case 3: {
            const Core::C2DPoint point = Point();
            desk.PostWheel(*m_Window, point, WheelDelta());
            break;
        }
        case 4:
            desk.PostKeyDown(static_cast<Desktop::EKey>(m_Reader.Byte() % 31), m_Reader.Byte());
            break;
        case 5:
            desk.PostModifiers(m_Reader.Byte() & Desktop::kAllModifiers);
            break;
        case 6:
            desk.PostMouseExit();
            break;
        case 7:
            // Growth stops at 40 live widgets; a new widget gets 0 to 119 on each side and goes
            // under a picked parent.
            if (m_Live.size() < 40) {
                auto* child = MakeWidget();
                child->SetPosition(Point());
                child->SetSize({m_Reader.Byte() % 120, m_Reader.Byte() % 120});
                GUI::ILightWidget* parent = Pick();
                parent->AddChild(child, true);
                m_Live.push_back(child);
            }
            break;
        case 8:
            // Only a widget with a parent is detached; it and its subtree leave m_Live, and it is
            // kept in m_Orphans for deletion at teardown.
            if (GUI::ILightWidget* widget = Pick(); widget->GetParent() != nullptr) {
                Forget(widget);
                widget->GetParent()->RemoveChild(widget);
                m_Orphans.push_back(widget);
            }
            break;
        case 9:
            if (GUI::ILightWidget* widget = Pick(); widget->GetParent() != nullptr) {
                Forget(widget);
                delete widget;
            }
            break;
        case 10: {
            GUI::ILightWidget* widget = Pick();
            widget->SetVisible(!widget->IsVisible());
            break;
        }
        case 11: {
            GUI::ILightWidget* widget = Pick();
            widget->SetEnabled(!widget->IsEnabled());
            break;
        }
        case 12:
            Pick()->SetFocus((m_Reader.Byte() & 1) != 0);
            break;
        // Kind 13 toggles mouse sensitivity and moves the widget.
        default: {
            GUI::ILightWidget* widget = Pick();
            widget->SetMouseSensitive(!widget->IsMouseSensitive());
            widget->Move(Point());
            break;
        }
        }
    }

    CReader& m_Reader;
    // Declared before m_Loop, the clock is destroyed after the loop that holds its address.
    Desktop::CManualClock m_Clock;
    std::shared_ptr<Desktop::CRunLoop> m_Loop;
    std::unique_ptr<Desktop::CDesktop> m_Desktop;
    Desktop::CDesktopWindow* m_Window = nullptr;
    std::unique_ptr<GUI::CLightWidgetAdapter> m_Adapter;
    std::vector<GUI::ILightWidget*> m_Live;
    std::vector<GUI::ILightWidget*> m_Orphans;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CReader reader(data, size);
    CScript script(reader);
    script.Run();
    return 0;
}
