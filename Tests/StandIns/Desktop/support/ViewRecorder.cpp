/*
 * Turns view events and rectangles into the short text lines tests compare, and supplies a view
 * owner that appends such lines to a log shared with a fixture, plus that fixture. The fixture
 * builds a run loop on a manual clock, a desktop on that loop and one shown window. AddView gives
 * each new view its own recording owner, all writing into the fixture's m_Log in call order, and
 * Owner finds one again by name. Pump drains the loop so posted work has run before a test reads
 * the log, and PixelAt reads back what drawing left in a surface.
 */
#include "support/ViewRecorder.h"

#include <cstring>
#include <sstream>

namespace Zephal::Desktop::Testing {

using Core::C2DPoint;
using Core::C2DRectangle;

namespace {

// One short word per event type; it starts each described event, and "?" comes back only for a
// value outside the listed cases.
const char* TypeName(EViewEventType type)
{
    switch (type) {
    case EViewEventType::MouseDown:
        return "down";
    case EViewEventType::MouseUp:
        return "up";
    case EViewEventType::MouseDrag:
        return "drag";
    case EViewEventType::Wheel:
        return "wheel";
    case EViewEventType::KeyDown:
        return "keydown";
    case EViewEventType::KeyUp:
        return "keyup";
    case EViewEventType::ModifiersChanged:
        return "modifiers";
    case EViewEventType::MouseEnter:
        return "enter";
    case EViewEventType::MouseMove:
        return "move";
    case EViewEventType::MouseLeave:
        return "leave";
    }
    return "?";
}

// One letter per button; "?" comes back only for a value outside the listed cases.
const char* ButtonName(EMouseButton button)
{
    switch (button) {
    case EMouseButton::Left:
        return "L";
    case EMouseButton::Right:
        return "R";
    case EMouseButton::Other:
        return "O";
    }
    return "?";
}

}  // namespace

// Builds the line that follows the owner's name: the type word, then only the fields that kind of
// event carries, then location, pressed buttons and modifiers, as in "down L c1 (5,5) b1 m0". Key
// and character are written as numbers so that any character prints readably.
std::string Describe(const CViewEvent& event)
{
    std::ostringstream text;
    text << TypeName(event.m_Type);
    switch (event.m_Type) {
    case EViewEventType::MouseDown:
    case EViewEventType::MouseUp:
        text << ' ' << ButtonName(event.m_Button) << " c" << event.m_ClickCount;
        break;
    case EViewEventType::MouseDrag:
        text << ' ' << ButtonName(event.m_Button);
        break;
    case EViewEventType::Wheel:
        text << ' ' << event.m_WheelDelta;
        break;
    case EViewEventType::KeyDown:
    case EViewEventType::KeyUp:
        text << " k" << static_cast<int>(event.m_Key) << " '" << static_cast<std::uint32_t>(event.m_Character) << "'";
        // A key that types several characters shows them all.
        if (event.m_Text.GetLength() > 1) {
            text << " text[";
            for (std::size_t i = 0; i < event.m_Text.GetLength(); ++i)
                text << (i == 0 ? "" : " ") << static_cast<std::uint32_t>(event.m_Text[i]);
            text << ']';
        }
        break;
    default:
        break;
    }
    text << " (" << event.m_Location.x << ',' << event.m_Location.y << ") b" << event.m_Buttons << " m"
         << event.m_Modifiers;
    return text.str();
}

std::string Describe(const C2DRectangle& rect)
{
    std::ostringstream text;
    text << '(' << rect.x << ',' << rect.y << ',' << rect.width << ',' << rect.height << ')';
    return text.str();
}

void CRecordingOwner::OnViewInput(CDesktopView& view, const CViewEvent& event)
{
    // The line is logged before the hook runs, so anything a test does in m_OnInput logs its own
    // lines after this one.
    m_Log.push_back(m_Name + " " + Describe(event));
    if (m_OnInput)
        m_OnInput(view, event);
}

void CRecordingOwner::OnViewTracking(CDesktopView& view, const CViewEvent& event)
{
    // Tracking goes through the input path, so tracked events read the same in the log and reach
    // m_OnInput too.
    OnViewInput(view, event);
}

void CRecordingOwner::OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const C2DRectangle> rects)
{
    // With m_LogsDraws off only the log line is dropped; the fill below still happens.
    if (m_LogsDraws) {
        std::string line = m_Name + " draw";
        // Appended piece by piece: GCC 12 warns (-Wrestrict, falsely) on " " + a temporary string.
        for (const C2DRectangle& rect : rects) {
            line += ' ';
            line += Describe(rect);
        }
        m_Log.push_back(line);
    }
    // Fills the whole view: only the rectangles may reach the window.
    cairo_t* cairo = cairo_create(surface);
    // m_Color is ARGB, with alpha in bits 24–31, red in 16–23, green in 8–15 and blue in 0–7; the
    // default 0xFFFF0000 gives (1, 0, 0, 1), opaque red.
    cairo_set_source_rgba(cairo, ((m_Color >> 16) & 0xFF) / 255.0, ((m_Color >> 8) & 0xFF) / 255.0,
                          (m_Color & 0xFF) / 255.0, ((m_Color >> 24) & 0xFF) / 255.0);
    cairo_rectangle(cairo, 0, 0, view.GetSize().width, view.GetSize().height);
    cairo_fill(cairo);
    cairo_destroy(cairo);
    if (m_OnDraw)
        m_OnDraw(view);
}

bool CRecordingOwner::IsPointInView(CDesktopView&, const C2DPoint& point)
{
    // Points inside m_Refused are reported as outside the view, which lets a test make part of a
    // view miss hits.
    return !point.IsInside(m_Refused);
}

void CRecordingOwner::OnViewFrameChanged(CDesktopView& view)
{
    if (m_LogsLifecycle)
        m_Log.push_back(m_Name + " frame " + Describe(view.GetFrame()));
}

void CRecordingOwner::OnViewHiddenChanged(CDesktopView& view)
{
    if (m_LogsLifecycle)
        m_Log.push_back(m_Name + (view.IsHidden() ? " hidden" : " shown"));
}

void CRecordingOwner::OnViewMovedToWindow(CDesktopView& view)
{
    if (m_LogsLifecycle)
        m_Log.push_back(m_Name + (view.GetWindow() != nullptr ? " in window" : " out of window"));
}

bool CRecordingOwner::AcceptsFirstResponder(CDesktopView&)
{
    return m_AcceptsFirstResponder;
}

bool CRecordingOwner::BecomeFirstResponder(CDesktopView&)
{
    m_Log.push_back(m_Name + " become");
    return true;
}

bool CRecordingOwner::ResignFirstResponder(CDesktopView&)
{
    m_Log.push_back(m_Name + " resign");
    return m_Resigns;
}

void CRecordingOwner::OnViewDestroyed(CDesktopView& view)
{
    if (m_LogsLifecycle)
        m_Log.push_back(m_Name + " destroyed");
    // The view's owner is cleared as the view is destroyed.
    view.SetOwner(nullptr);
}

CDesktopFixture::CDesktopFixture() : m_Loop(std::make_shared<CRunLoop>())
{
    // The clock is attached before the desktop is made on this loop, so the desktop's timers read
    // the manual clock from the start; m_Clock is declared before m_Loop, so it already exists
    // here.
    m_Loop->SetClock(&m_Clock);
    m_Desktop = std::make_unique<CDesktop>(m_Loop);
    m_Window = CDesktopWindow::Create({50, 60, 200, 100}, m_Desktop.get());
    m_Window->Show(true);
}

CDesktopFixture::~CDesktopFixture()
{
    // The window is released while the desktop still exists, and only then is the desktop
    // destroyed.
    m_Window->Release();
    m_Desktop.reset();
}

CDesktopView* CDesktopFixture::AddView(const std::string& name, const C2DRectangle& frame, CDesktopView* parent)
{
    // Owners stay in m_Owners for the fixture's whole life and all share m_Log, so lines keep the
    // order of calls across every view.
    m_Owners.push_back(std::make_unique<CRecordingOwner>(name, m_Log));
    CDesktopView* view = CDesktopView::Create(frame);
    view->SetOwner(m_Owners.back().get());
    (parent != nullptr ? parent : m_Window->GetContentView())->AddSubview(view);
    // The creation reference is dropped once the view sits in the hierarchy; the caller does not
    // release the returned pointer.
    view->Release();
    return view;
}

CRecordingOwner& CDesktopFixture::Owner(const std::string& name)
{
    // When names repeat, the first owner added wins; an unknown name throws.
    for (auto& owner : m_Owners) {
        if (owner->m_Name == name)
            return *owner;
    }
    throw std::runtime_error("no owner " + name);
}

void CDesktopFixture::Pump()
{
    // The loop runs at most 100 passes while calls are pending, so work that keeps posting more
    // cannot hang a test; the final RunOnce runs even when nothing was pending.
    for (int i = 0; i < 100 && m_Loop->GetPendingCallCount() != 0; ++i)
        m_Loop->RunOnce();
    m_Loop->RunOnce();
}

std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y)
{
    // The flush puts Cairo's pending drawing into memory before it is read.
    cairo_surface_flush(surface);
    // The byte offset is y times stride plus 4x: with a stride of 800 bytes, (3, 2) starts at 2 ×
    // 800 + 12 = 1612. The memcpy reads the word in native order, which for ARGB32 is 0xAARRGGBB.
    // x and y must lie inside the surface.
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + x * 4, 4);
    return pixel;
}

}  // namespace Zephal::Desktop::Testing
