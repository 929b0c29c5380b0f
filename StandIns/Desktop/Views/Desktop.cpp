/*
 * Runs a per-thread desktop that keeps the windows, which window has the keys and the order in
 * which keys go back, the modal sessions, the pointer, hover and pressed views, and tooltip
 * rectangles. After each run-loop pass it draws the windows that need it. Dirty rectangles are
 * gathered from the view tree, rectangles that opaque views cover are dropped, the rest is painted
 * white, and each view then draws through cairo; the presenter hears what was drawn. Scripted
 * input is posted to the loop and later delivered as view events through each view's owner, once
 * modal blocking, menus and key routing have been applied.
 */
#include "Desktop/Views/Desktop.h"

#include "Core/Command.h"
#include "Desktop/Loop/FunctionCall.h"
#include "Desktop/Views/DesktopGeometry.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

namespace Zephal::Desktop {

using Core::C2DPoint;
using Core::C2DRectangle;

namespace {

// The innermost desktop of this thread. Each new desktop takes this place and keeps the one before
// in m_Previous, which is restored when it is destroyed.
thread_local CDesktop* t_Current = nullptr;
// Owns the desktop that GetCurrent makes when the thread has none, so that desktop lasts until the
// thread ends.
thread_local std::unique_ptr<CDesktop> t_Default;

std::size_t ButtonIndex(EMouseButton button)
{
    return static_cast<std::size_t>(button);
}

// The button a drag reports while several are held: left before right before the others.
EMouseButton DraggedButton(unsigned buttons)
{
    if ((buttons & ButtonMask(EMouseButton::Left)) != 0)
        return EMouseButton::Left;
    if ((buttons & ButtonMask(EMouseButton::Right)) != 0)
        return EMouseButton::Right;
    return EMouseButton::Other;
}

// A reference on a window that reaches it without its desktop.
class CWindowHold : public IWindowHold
{
public:
    // The reference keeps the window object alive while the hold lasts. With a null window every
    // call does nothing and the hold reads as closed.
    explicit CWindowHold(CDesktopWindow* window) : m_Window(window) {}
    CDesktopWindow* GetWindow() const override { return m_Window.Get(); }
    bool IsClosed() const override { return !m_Window || m_Window->IsClosed(); }
    void SetPosition(const C2DPoint& position) override
    {
        if (m_Window)
            m_Window->SetPosition(position);
    }
    void SetSize(const Core::C2DSize& size) override
    {
        if (m_Window)
            m_Window->SetSize(size);
    }

private:
    TDesktopRef<CDesktopWindow> m_Window;
};

// Keeps a flag set for the time of a scope.
class CFlagScope
{
public:
    // Clears the flag on exit rather than restoring it, so only the outermost scope may run;
    // DisplayWindow ensures this by returning while the flag is set.
    explicit CFlagScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~CFlagScope() { m_Flag = false; }

private:
    bool& m_Flag;
};

}  // namespace

// A null loop means the thread's current run loop. m_Alive is shared with every posted delivery,
// so a delivery that runs after this desktop is gone does nothing. The pass observer draws after
// each loop pass unless passes are held.
CDesktop::CDesktop(std::shared_ptr<CRunLoop> loop)
    : m_Loop(loop ? std::move(loop) : CRunLoop::GetCurrent()), m_Alive(std::make_shared<bool>(true)),
      m_Previous(t_Current)
{
    t_Current = this;
    m_Observer = m_Loop->AddPassObserver([this] {
        if (!m_DisplayPassesHeld)
            Display();
    });
}

// Teardown order matters. The alive flag falls first, so queued deliveries do nothing. The pass
// observer goes next, so no Display runs on a half-torn desktop. The presenter is taken out of
// m_Presenter before OnDesktopGone, so nothing that call triggers reaches it again. t_Current goes
// back to the previous desktop only when this one is still the innermost.
CDesktop::~CDesktop()
{
    *m_Alive = false;
    m_Loop->RemovePassObserver(m_Observer);
    if (m_Presenter != nullptr)
        std::exchange(m_Presenter, nullptr)->OnDesktopGone();
    for (CDesktopWindow* window : m_Windows)
        window->ForgetDesktop();
    m_Windows.clear();
    m_ModalWindows.clear();
    m_KeyWindow = nullptr;
    m_PointerWindow = nullptr;
    m_Hovered.Reset();
    for (TDesktopRef<CDesktopView>& pressed : m_Pressed)
        pressed.Reset();
    if (m_Scratch != nullptr)
        cairo_surface_destroy(m_Scratch);
    m_Tooltips.clear();
    if (t_Current == this)
        t_Current = m_Previous;
}

CDesktop& CDesktop::GetCurrent()
{
    // The new desktop makes itself current in its constructor; t_Default only owns it.
    if (t_Current == nullptr)
        t_Default = std::make_unique<CDesktop>(CRunLoop::GetCurrent());
    return *t_Current;
}

IWindowDesktop& IWindowDesktop::ForThisThread()
{
    return CDesktop::GetCurrent();
}

CDesktop* CDesktopWindow::GetDesktop() const
{
    // Null when the window's desktop is another IWindowDesktop implementation, or when it has
    // none.
    return dynamic_cast<CDesktop*>(m_Desktop);
}

void CDesktop::AddWindow(CDesktopWindow* window)
{
    m_Windows.push_back(window);
    // Each window stands in the key order once at most: making a window key allocates nothing.
    m_KeyOrder.reserve(m_Windows.size());
}

// Clears every pointer the desktop keeps to the window, along with hover and pressed views inside
// its content, so later input never reaches a removed window.
void CDesktop::RemoveWindow(CDesktopWindow* window)
{
    std::erase(m_Windows, window);
    std::erase(m_KeyOrder, window);
    if (m_KeyGivenUpBy == window)
        m_KeyGivenUpBy = nullptr;
    if (m_Presenter != nullptr)
        m_Presenter->OnWindowRemoved(*window);
    if (m_KeyWindow == window)
        m_KeyWindow = nullptr;
    if (m_PointerWindow == window)
        m_PointerWindow = nullptr;
    if (window->GetContentView() != nullptr)
        ForgetViewsOf(*window->GetContentView());
}

// A closed window stays in m_Windows; this only drops its hover and pressed views and its entry in
// the key order. Keys go back only when this window gave them up while closing and no other window
// took them in between.
void CDesktop::OnWindowClosed(CDesktopWindow& window)
{
    if (window.GetContentView() != nullptr)
        ForgetViewsOf(*window.GetContentView());
    if (m_PointerWindow == &window)
        m_PointerWindow = nullptr;
    // Exchanged to null whatever the outcome, so a stale record never hands keys back after a
    // later close.
    if (std::exchange(m_KeyGivenUpBy, nullptr) == &window && m_KeyWindow == nullptr)
        GiveKeysBackFrom(window);
    std::erase(m_KeyOrder, &window);
}

// Walks the key order from the window that had the keys most recently. The first window that can
// take them wins; if none can, the open modal window does. Example: with order [A, B, C], C closed
// and B hidden, A becomes key.
void CDesktop::GiveKeysBackFrom(const CDesktopWindow& closed)
{
    CDesktopWindow* back = GetOpenModalWindow();
    for (auto it = m_KeyOrder.rbegin(); it != m_KeyOrder.rend(); ++it) {
        if (CanTakeKeysBack(**it, closed)) {
            back = *it;
            break;
        }
    }
    if (back != nullptr)
        SetKeyWindow(back);
}

// Pop-ups such as menus never take keys back, and neither does a window that the open modal window
// blocks.
bool CDesktop::CanTakeKeysBack(const CDesktopWindow& window, const CDesktopWindow& closed) const
{
    return &window != &closed && TakesInput(window) && window.IsVisible() &&
           window.GetPopUpKind() == EPopUpKind::None && !IsBlockedBy(window, GetOpenModalWindow());
}

// Drops hover and pressed references inside the subtree, so no event reaches views of a window
// that is closing or going.
void CDesktop::ForgetViewsOf(const CDesktopView& subtree)
{
    if (m_Hovered && m_Hovered->IsDescendantOf(subtree))
        m_Hovered.Reset();
    for (TDesktopRef<CDesktopView>& pressed : m_Pressed) {
        if (pressed && pressed->IsDescendantOf(subtree))
            pressed.Reset();
    }
}

void CDesktop::SetKeyWindow(CDesktopWindow* window)
{
    // A closed window, or one belonging to another desktop, is ignored. Null is allowed and leaves
    // no key window.
    if (window != nullptr && (window->IsClosed() || window->GetDesktop() != this))
        return;
    if (window == m_KeyWindow)
        return;
    // Held as references, so both windows stay alive through the owner callbacks below, which may
    // close them.
    const TDesktopRef<CDesktopWindow> old(m_KeyWindow);
    const TDesktopRef<CDesktopWindow> next(window);
    m_KeyWindow = window;
    // A window that closes gives the keys up before it is closed: they go back once it is.
    m_KeyGivenUpBy = window == nullptr && old && old->m_Closing ? old.Get() : nullptr;
    if (window != nullptr) {
        // Moved to the end, so m_KeyOrder lists each window once, from least to most recently key.
        std::erase(m_KeyOrder, window);
        // When no window had the keys, the window it serves takes them back after it.
        CDesktopWindow* served = window->GetServedWindow();
        // Example: with no key window, dialog D serving document W becomes key. The order then
        // ends [W, D], so when D closes, W takes the keys back.
        if (!old && served != nullptr && served->GetPopUpKind() == EPopUpKind::None) {
            std::erase(m_KeyOrder, served);
            m_KeyOrder.push_back(served);
        }
        m_KeyOrder.push_back(window);
    }
    // The view with the keys draws its focus ring only while its window is key.
    for (CDesktopWindow* changed : {old.Get(), next.Get()}) {
        if (changed != nullptr && changed->GetFirstResponder() != nullptr)
            changed->GetFirstResponder()->SetNeedsDisplay();
    }
    // The window that lost the keys is told before the one that gained them.
    if (old && old->GetOwner() != nullptr)
        old->GetOwner()->OnWindowKeyChanged(*old);
    if (next && next->GetOwner() != nullptr)
        next->GetOwner()->OnWindowKeyChanged(*next);
}

void CDesktop::SetCursor(CPlatformCursor* cursor)
{
    // Setting the same cursor again changes nothing and does not count in m_CursorChanges.
    if (cursor == m_Cursor.Get())
        return;
    m_Cursor = TDesktopRef<CPlatformCursor>(cursor);
    ++m_CursorChanges;
}

ECursorShape CDesktop::GetCursorShape() const
{
    return m_Cursor ? m_Cursor->GetShape() : ECursorShape::Arrow;
}

// Display passes.

void CDesktop::Display()
{
    // By index: a window may go while another is drawn; one skipped waits for the next pass.
    for (std::size_t i = 0; i < m_Windows.size(); ++i) {
        if (m_Windows[i]->NeedsDisplay())
            DisplayWindow(*m_Windows[i]);
    }
    // When Display is reached from inside a window's drawing (a nested loop pass), DisplayWindow
    // skips every window, so the pass must not be reported as ended.
    if (m_Presenter != nullptr && !m_Displaying)
        m_Presenter->OnDisplayPassEnded();
}

void CDesktop::DisplayWindow(CDesktopWindow& window)
{
    // A nested call draws nothing; the window keeps its request for a later pass.
    if (m_Displaying || !window.m_NeedsDisplay || window.m_ContentView == nullptr)
        return;
    const CFlagScope displaying(m_Displaying);
    const TDesktopRef<CDesktopWindow> keep(&window);
    CDesktopView& content = *window.m_ContentView;
    if (window.EnsureSurface())
        content.SetNeedsDisplay();
    // What the pixels hold (a huge window keeps its top-left part).
    const C2DRectangle windowBounds = window.m_Surface != nullptr
                                          ? C2DRectangle(0, 0, cairo_image_surface_get_width(window.m_Surface),
                                                         cairo_image_surface_get_height(window.m_Surface))
                                          : C2DRectangle();
    m_WindowRects.clear();
    // Consumes every view's dirty rectangles, even when there is no surface to draw them on.
    CollectDirtyRects(content, windowBounds);
    // Cleared before any view draws, so a request raised while drawing is not wiped by this pass.
    window.m_NeedsDisplay = false;
    if (m_WindowRects.empty() || window.m_Surface == nullptr)
        return;

    m_DrawRects.clear();
    m_DrawRectSources.clear();
    m_DrawItems.clear();
    // Fills m_DrawItems in painting order, each parent before its subviews, so a later item lies
    // above an earlier one.
    CollectDrawItems(content, windowBounds, {0, 0});
    // Must run before the white paint and the draws, because both read the coverage it works out.
    SkipWhatOpaqueViewsCover();

    PaintUncoveredWhite(window.m_Surface);
    for (const CDrawItem& item : m_DrawItems) {
        if (item.count != 0)
            DrawItem(window, item);
    }
    m_DrawItems.clear();
    if (m_Presenter != nullptr)
        m_Presenter->OnWindowDrawn(window, m_WindowRects);
}

void CDesktop::PaintUncoveredWhite(cairo_surface_t* surface)
{
    // A context is made only when some rectangle is uncovered, so a pass that opaque views cover
    // completely creates none.
    cairo_t* cairo = nullptr;
    for (std::size_t i = 0; i < m_WindowRects.size(); ++i) {
        if (m_Covers[i] != kUncovered)
            continue;
        if (cairo == nullptr)
            cairo = cairo_create(surface);
        const C2DRectangle& rect = m_WindowRects[i];
        cairo_rectangle(cairo, rect.x, rect.y, rect.width, rect.height);
    }
    if (cairo == nullptr)
        return;
    cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
    // SOURCE replaces the pixels, alpha included, so nothing left from earlier passes shows
    // through.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_fill(cairo);
    cairo_destroy(cairo);
}

void CDesktop::SkipWhatOpaqueViewsCover()
{
    // A dirty rectangle that an opaque view covers whole needs neither the white below nor the
    // views below that one (as on desktops that trust a view's opacity).
    m_Covers.assign(m_WindowRects.size(), kUncovered);
    // m_Covers[i] ends as the last, and so topmost, item whose owner calls its view opaque and
    // whose visible part holds window rectangle i whole.
    for (std::size_t k = 0; k < m_DrawItems.size(); ++k) {
        CDesktopView& view = *m_DrawItems[k].view;
        if (view.m_Owner == nullptr || !view.m_Owner->IsViewOpaque(view))
            continue;
        for (std::size_t i = 0; i < m_WindowRects.size(); ++i) {
            if (m_DrawItems[k].visible.Intersection(m_WindowRects[i]) == m_WindowRects[i])
                m_Covers[i] = k;
        }
    }
    // Item k keeps a piece only when its source rectangle is uncovered, or covered by item k
    // itself or by an item below it. Example: if rectangle 0 is covered by item 2, item 1 drops
    // its piece while items 2 and 3 keep theirs.
    for (std::size_t k = 0; k < m_DrawItems.size(); ++k) {
        CDrawItem& item = m_DrawItems[k];
        std::size_t kept = item.first;
        for (std::size_t r = item.first; r < item.first + item.count; ++r) {
            // Compaction moves only m_DrawRects. m_DrawRectSources keeps the collected order,
            // which is what the original index r reads.
            const std::size_t cover = m_Covers[m_DrawRectSources[r]];
            if (cover == kUncovered || cover <= k)
                m_DrawRects[kept++] = m_DrawRects[r];
        }
        item.count = kept - item.first;
    }
}

void CDesktop::CollectDirtyRects(CDesktopView& view, const C2DRectangle& clip)
{
    const C2DPoint origin = view.GetOriginInWindow();
    // The view's visible part in window coordinates, clipped by its ancestors.
    C2DRectangle visible = view.GetBounds();
    visible = visible.Offset(origin).Intersection(clip);
    // Hidden views draw nothing: what they wait for goes (showing them again marks them anew).
    const bool shows = !view.m_Hidden && !IsEmpty(visible);
    if (shows) {
        for (C2DRectangle rect : view.m_DirtyRects) {
            rect = rect.Offset(origin).Intersection(visible);
            if (!IsEmpty(rect))
                AddRectMerged(m_WindowRects, rect);
        }
    }
    // Every view's pending rectangles go, drawn or not. Hidden or clipped-out subtrees pass an
    // empty clip down, so their descendants' rectangles go too.
    view.m_DirtyRects.clear();
    for (CDesktopView* subview : view.m_Subviews)
        CollectDirtyRects(*subview, shows ? visible : C2DRectangle());
}

void CDesktop::CollectDrawItems(CDesktopView& view, const C2DRectangle& clip, const C2DPoint& origin)
{
    if (view.m_Hidden)
        return;
    // The whole frame placed at the accumulated origin, clipped to what the ancestors show.
    C2DRectangle visible{origin.x, origin.y, view.m_Frame.width, view.m_Frame.height};
    visible = visible.Intersection(clip);
    if (IsEmpty(visible))
        return;
    const std::size_t first = m_DrawRects.size();
    for (std::size_t i = 0; i < m_WindowRects.size(); ++i) {
        C2DRectangle rect = m_WindowRects[i].Intersection(visible);
        if (!IsEmpty(rect)) {
            // Stored in the view's own coordinates. Example: origin (10, 20) and window rectangle
            // (15, 25, 5, 5) give (5, 5, 5, 5).
            m_DrawRects.push_back(rect.Offset(SubtractPoints({}, origin)));
            m_DrawRectSources.push_back(i);
        }
    }
    const std::size_t count = m_DrawRects.size() - first;
    // A view without an owner draws nothing itself, but its subviews are still visited.
    if (count != 0 && view.m_Owner != nullptr) {
        m_DrawItems.push_back(CDrawItem{TDesktopRef<CDesktopView>(&view), origin, visible, first, count});
    } else {
        m_DrawRects.resize(first);
        m_DrawRectSources.resize(first);
    }
    // A view that meets no dirty rectangle is pruned together with its subviews, since it clips
    // them.
    if (count == 0)
        return;
    for (CDesktopView* subview : view.m_Subviews) {
        CollectDrawItems(*subview, visible, AddPoints(origin, subview->GetPosition()));
    }
}

void CDesktop::DrawItem(CDesktopWindow& window, const CDrawItem& item)
{
    CDesktopView& view = *item.view;
    IViewOwner* owner = view.m_Owner;
    // Checked again because earlier draws in this pass may have detached the view, moved it to
    // another window or dropped the surface.
    if (owner == nullptr || view.GetWindow() != &window || window.m_Surface == nullptr)
        return;
    // No collection runs while a pass draws, so the rectangles stay where they are.
    const std::span<const C2DRectangle> rects(m_DrawRects.data() + item.first, item.count);
    // A single rectangle draws straight into the window when it fits the surface. Otherwise, or
    // when there are several rectangles, the scratch path is used.
    if (rects.size() == 1 && DrawInPlace(window, item.origin, view, rects))
        return;
    DrawThroughScratch(window, item.origin, view, rects);
}

bool CDesktop::DrawInPlace(CDesktopWindow& window, const C2DPoint& origin, CDesktopView& view,
                           std::span<const C2DRectangle> rects)
{
    // One rectangle: the view draws straight into the window's pixels through an image surface
    // that covers just that rectangle, which clips its drawing exactly.
    const C2DRectangle& rect = rects.front();
    const std::int64_t x = std::int64_t(origin.x) + rect.x;
    const std::int64_t y = std::int64_t(origin.y) + rect.y;
    cairo_surface_t* target = window.m_Surface;
    // Computed in 64 bits. A rectangle reaching outside the surface takes the scratch path
    // instead.
    if (x < 0 || y < 0 || x + rect.width > cairo_image_surface_get_width(target) ||
        y + rect.height > cairo_image_surface_get_height(target))
        return false;
    cairo_surface_flush(target);
    const int stride = cairo_image_surface_get_stride(target);
    // Example: origin (100, 50) and rectangle (10, 5, 20, 8) give x 110 and y 55. The part then
    // starts 55 rows and 110 four-byte pixels in, sharing the window's stride.
    unsigned char* pixels = cairo_image_surface_get_data(target) + y * stride + x * 4;
    cairo_surface_t* part =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, rect.width, rect.height, stride);
    // With this offset, the view's point (10, 5) lands on the part's first pixel.
    cairo_surface_set_device_offset(part, -double(rect.x), -double(rect.y));
    view.m_Owner->OnViewDraw(view, part, rects);
    // A reference the owner kept draws nothing any more.
    cairo_surface_finish(part);
    cairo_surface_destroy(part);
    // Tells cairo that the window's pixels changed outside its own drawing.
    cairo_surface_mark_dirty_rectangle(target, static_cast<int>(x), static_cast<int>(y), rect.width, rect.height);
    return true;
}

void CDesktop::DrawThroughScratch(CDesktopWindow& window, const C2DPoint& origin, CDesktopView& view,
                                  std::span<const C2DRectangle> rects)
{
    // The view draws on a transparent scratch surface; its rectangles then go over the window.
    // The rectangles lie inside the window, so their box (in 64 bits) fits the window too.
    std::int64_t left = rects.front().x, top = rects.front().y, right = left, bottom = top;
    // Bounding box of the rectangles, in view coordinates.
    for (const C2DRectangle& rect : rects) {
        left = std::min<std::int64_t>(left, rect.x);
        top = std::min<std::int64_t>(top, rect.y);
        right = std::max<std::int64_t>(right, std::int64_t(rect.x) + rect.width);
        bottom = std::max<std::int64_t>(bottom, std::int64_t(rect.y) + rect.height);
    }
    const C2DRectangle box{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                           static_cast<int>(bottom - top)};
    // The scratch surface may be larger than the box; only the box-sized corner is cleared and
    // used.
    cairo_surface_t* scratch = GetScratch(box.width, box.height);
    // Without a scratch surface the view is not drawn in this pass.
    if (scratch == nullptr)
        return;
    cairo_t* clear = cairo_create(scratch);
    cairo_set_operator(clear, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(clear, 0, 0, box.width, box.height);
    cairo_fill(clear);
    cairo_destroy(clear);

    // Set after the clear, so the cleared top-left corner is exactly where this offset puts the
    // box.
    cairo_surface_set_device_offset(scratch, -double(box.x), -double(box.y));
    view.m_Owner->OnViewDraw(view, scratch, rects);
    cairo_surface_flush(scratch);
    // Reset so that the paint below places the scratch surface in plain pixels.
    cairo_surface_set_device_offset(scratch, 0, 0);

    cairo_t* cairo = cairo_create(window.m_Surface);
    for (const C2DRectangle& rect : rects)
        cairo_rectangle(cairo, double(origin.x) + rect.x, double(origin.y) + rect.y, rect.width, rect.height);
    // Clipping to the rectangles keeps whatever the view drew between them inside the box off the
    // window. Example: rectangles (0, 0, 10, 10) and (30, 0, 10, 10) give box (0, 0, 40, 10), and
    // the 20-pixel gap is not painted.
    cairo_clip(cairo);
    cairo_set_source_surface(cairo, scratch, double(origin.x) + box.x, double(origin.y) + box.y);
    cairo_paint(cairo);
    cairo_destroy(cairo);
}

cairo_surface_t* CDesktop::GetScratch(int width, int height)
{
    // Reused across draws and grown, never shrunk, to the larger size on each axis. Example: 100
    // by 20 followed by 30 by 80 gives 100 by 80.
    if (m_Scratch != nullptr && cairo_image_surface_get_width(m_Scratch) >= width &&
        cairo_image_surface_get_height(m_Scratch) >= height)
        return m_Scratch;
    int newWidth = width;
    int newHeight = height;
    if (m_Scratch != nullptr) {
        newWidth = std::max(newWidth, cairo_image_surface_get_width(m_Scratch));
        newHeight = std::max(newHeight, cairo_image_surface_get_height(m_Scratch));
        cairo_surface_destroy(m_Scratch);
    }
    m_Scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, newWidth, newHeight);
    // A failed surface is dropped, so the next call tries again and this caller skips its drawing.
    if (cairo_surface_status(m_Scratch) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_Scratch);
        m_Scratch = nullptr;
    }
    return m_Scratch;
}

// Scripted input.

void CDesktop::Post(std::function<void()> delivery)
{
    // The copied alive flag is what lets the delivery capture this: once the destructor clears the
    // flag, queued deliveries do nothing.
    m_Loop->PerformCall(new CFunctionCall([alive = m_Alive, delivery = std::move(delivery)] {
        if (*alive)
            delivery();
    }));
}

void CDesktop::PostMouseDown(CDesktopWindow& window, const C2DPoint& point, EMouseButton button, int clickCount)
{
    // The reference keeps the window object alive until the delivery runs; DeliverButton then
    // checks that the window still takes input.
    Post([this, target = TDesktopRef<CDesktopWindow>(&window), point, button, clickCount] {
        DeliverButton(*target, point, button, clickCount, true);
    });
}

void CDesktop::PostMouseUp(CDesktopWindow& window, const C2DPoint& point, EMouseButton button, int clickCount)
{
    Post([this, target = TDesktopRef<CDesktopWindow>(&window), point, button, clickCount] {
        DeliverButton(*target, point, button, clickCount, false);
    });
}

void CDesktop::PostMouseMove(CDesktopWindow& window, const C2DPoint& point)
{
    Post([this, target = TDesktopRef<CDesktopWindow>(&window), point] { DeliverMove(*target, point); });
}

void CDesktop::PostMouseExit()
{
    Post([this] { MovePointer(nullptr, {}); });
}

void CDesktop::PostWheel(CDesktopWindow& window, const C2DPoint& point, double delta)
{
    Post([this, target = TDesktopRef<CDesktopWindow>(&window), point, delta] { DeliverWheel(*target, point, delta); });
}

void CDesktop::PostKeyDown(EKey key, char32_t character)
{
    PostKeyDown(key, CKeyText(character));
}

void CDesktop::PostKeyUp(EKey key, char32_t character)
{
    PostKeyUp(key, CKeyText(character));
}

void CDesktop::PostKeyDown(EKey key, const CKeyText& text)
{
    Post([this, key, text] { DeliverKey(EViewEventType::KeyDown, key, text); });
}

void CDesktop::PostKeyUp(EKey key, const CKeyText& text)
{
    Post([this, key, text] { DeliverKey(EViewEventType::KeyUp, key, text); });
}

void CDesktop::PostModifiers(unsigned modifiers)
{
    Post([this, modifiers] {
        // Bits outside kAllModifiers are dropped. The change then goes where a key would, with no
        // key and no text.
        m_Modifiers = modifiers & kAllModifiers;
        DeliverKey(EViewEventType::ModifiersChanged, EKey::None, CKeyText());
    });
}

bool CDesktop::TakesInput(const CDesktopWindow& window) const
{
    return !window.IsClosed() && window.GetDesktop() == this;
}

void CDesktop::DeliverButton(CDesktopWindow& window, const C2DPoint& point, EMouseButton button, int clickCount,
                             bool down)
{
    if (!TakesInput(window))
        return;
    if (IsBlockedByModal(window)) {
        DeliverBlockedButton(window, point, button, clickCount, down);
        return;
    }
    // Moving the pointer first sends the enter, leave and move events before the press. Those
    // handlers may close the window, hence the check after.
    MovePointer(&window, point);
    if (!TakesInput(window))
        return;
    const unsigned mask = ButtonMask(button);
    // Read before m_Buttons changes, to tell a release that has a press apart from one that has
    // none.
    const bool wasHeld = (m_Buttons & mask) != 0;
    TDesktopRef<CDesktopView> target;
    if (down) {
        // Set before MakeEvent, so a press's event includes its own button while a release's event
        // does not.
        m_Buttons |= mask;
        target = TDesktopRef<CDesktopView>(window.HitTest(point));
        m_Pressed[ButtonIndex(button)] = target;
        if (button == EMouseButton::Left) {
            // A menu never takes the keyboard: the window it shows over keeps it, before and
            // after the menu.
            if (window.GetPopUpKind() != EPopUpKind::Menu)
                window.MakeKey();
            // The hit view becomes first responder only if it still lies in this window after
            // MakeKey.
            if (target && target->GetWindow() == &window)
                window.MakeFirstResponder(target.Get());
        }
    } else {
        m_Buttons &= ~mask;
        // The release goes where the press went; a press that found no view, or whose view left
        // the window, takes its release with it.
        target = std::move(m_Pressed[ButtonIndex(button)]);
        // A release with no press, such as one from a script, goes to the view under the pointer.
        if (!wasHeld)
            target = TDesktopRef<CDesktopView>(window.HitTest(point));
    }
    if (!target)
        return;
    CViewEvent event = MakeEvent(down ? EViewEventType::MouseDown : EViewEventType::MouseUp);
    event.m_Button = button;
    event.m_ClickCount = clickCount;
    Send(*target, event, false);
}

void CDesktop::DeliverBlockedButton(CDesktopWindow& window, const C2DPoint& point, EMouseButton button, int clickCount,
                                    bool down)
{
    // The pointer is placed on the screen but over no window, so hover inside the blocked window
    // ends.
    MovePointerOver(window, point);
    if (down) {
        // A press on a blocked window only brings the modal window forward and gives it the keys.
        RaiseModalWindow();
        return;
    }
    const unsigned mask = ButtonMask(button);
    if ((m_Buttons & mask) == 0)
        return;
    // A button pressed before the modal run (or in the modal window) is let go where it was pressed.
    m_Buttons &= ~mask;
    const TDesktopRef<CDesktopView> target = std::move(m_Pressed[ButtonIndex(button)]);
    if (!target)
        return;
    CViewEvent event = MakeEvent(EViewEventType::MouseUp);
    event.m_Button = button;
    event.m_ClickCount = clickCount;
    Send(*target, event, false);
}

void CDesktop::DeliverMove(CDesktopWindow& window, const C2DPoint& point)
{
    if (!TakesInput(window))
        return;
    // A drag still goes to the view that took its press.
    if (IsBlockedByModal(window))
        MovePointerOver(window, point);
    else
        MovePointer(&window, point);
    if (m_Buttons == 0)
        return;
    // Example: with left and right both held, the drag goes to the view that took the left press.
    const EMouseButton button = DraggedButton(m_Buttons);
    const TDesktopRef<CDesktopView> target = m_Pressed[ButtonIndex(button)];
    if (!target)
        return;
    CViewEvent event = MakeEvent(EViewEventType::MouseDrag);
    event.m_Button = button;
    Send(*target, event, false);
}

void CDesktop::DeliverWheel(CDesktopWindow& window, const C2DPoint& point, double delta)
{
    if (!TakesInput(window))
        return;
    if (IsBlockedByModal(window)) {
        MovePointerOver(window, point);
        return;
    }
    MovePointer(&window, point);
    if (!TakesInput(window))
        return;
    // The wheel goes to the view under the pointer, not to a pressed view.
    const TDesktopRef<CDesktopView> target(window.HitTest(point));
    if (!target)
        return;
    CViewEvent event = MakeEvent(EViewEventType::Wheel);
    event.m_WheelDelta = delta;
    Send(*target, event, false);
}

void CDesktop::DeliverKey(EViewEventType type, EKey key, const CKeyText& text)
{
    // Decided first, because IsKeyForMenu also updates the table of held keys.
    const bool forMenu = IsKeyForMenu(type, key, text);
    CViewEvent event = MakeEvent(type);
    event.m_Key = key;
    event.m_Text = text;
    event.m_Character = text.GetLength() == 1 ? text[0] : 0;
    if (!forMenu) {
        DeliverKeyToWindow(event);
        return;
    }
    const TDesktopRef<CDesktopWindow> menu(GetFrontMenu());
    if (!menu)
        return;
    // A menu without a first responder takes keys in its content view.
    CDesktopView* target = menu->GetFirstResponder() != nullptr ? menu->GetFirstResponder() : menu->GetContentView();
    if (target != nullptr)
        Send(*target, event, false);
}

// A key's release goes where its press went, even if a menu opened or closed in between, because
// held keys (matched by key and first character) remember the choice. A repeated press updates
// that choice. The table keeps at most 32 entries and drops the oldest; a release it does not know
// goes to the menu when one shows.
bool CDesktop::IsKeyForMenu(EViewEventType type, EKey key, const CKeyText& text)
{
    // Bounds what presses without releases (a script's) may hold.
    constexpr std::size_t kMaxHeldKeys = 32;
    const bool menuShows = GetFrontMenu() != nullptr;
    if (type == EViewEventType::ModifiersChanged)
        return menuShows;
    const auto held = std::find_if(m_HeldKeys.begin(), m_HeldKeys.end(), [&](const CHeldKey& entry) {
        return entry.key == key && entry.character == text[0];
    });
    if (type == EViewEventType::KeyUp) {
        if (held == m_HeldKeys.end())
            return menuShows;
        const bool toMenu = held->toMenu;
        m_HeldKeys.erase(held);
        return toMenu;
    }
    if (held != m_HeldKeys.end()) {
        held->toMenu = menuShows;
        return menuShows;
    }
    if (m_HeldKeys.size() == kMaxHeldKeys)
        m_HeldKeys.erase(m_HeldKeys.begin());
    m_HeldKeys.push_back({key, text[0], menuShows});
    return menuShows;
}

CDesktopWindow* CDesktop::GetFrontMenu() const
{
    // Stacking order runs back to front, so the last open menu found is the topmost visible one.
    CDesktopWindow* front = nullptr;
    for (CDesktopWindow* window : GetWindowsInStackingOrder()) {
        if (window->GetPopUpKind() == EPopUpKind::Menu && !window->IsClosed())
            front = window;
    }
    return front;
}

void CDesktop::DeliverKeyToWindow(const CViewEvent& event)
{
    if (m_KeyWindow == nullptr)
        return;
    // A key meant for a window that a modal run blocks goes to the modal window, which it raises.
    if (IsBlockedByModal(*m_KeyWindow)) {
        // Raising the modal window makes it key; the key goes on only if that worked.
        RaiseModalWindow();
        if (m_KeyWindow == nullptr || IsBlockedByModal(*m_KeyWindow))
            return;
    }
    CDesktopView* responder = m_KeyWindow->GetFirstResponder();
    // Without a first responder keys go to the window itself; modifier changes go nowhere.
    if (responder == nullptr && event.m_Type == EViewEventType::ModifiersChanged)
        return;
    const TDesktopRef<CDesktopWindow> window(m_KeyWindow);
    // When ClickDefaultButtonFor takes the event, it goes no further.
    if (ClickDefaultButtonFor(*window, event))
        return;
    if (responder != nullptr)
        Send(*responder, event, false);
    else
        window->PassKeyOn(event);
}

namespace {

// The listed control characters become their keys; every other character, other controls included,
// types as Character.
EKey KeyOfCharacter(char32_t character)
{
    switch (character) {
    case U'\r':
    case U'\n':
        return EKey::Return;
    case U'\t':
        return EKey::Tab;
    case U' ':
        return EKey::Space;
    case 0x1B:
        return EKey::Escape;
    case 0x08:
    case 0x7F:
        return EKey::Backspace;
    default:
        return EKey::Character;
    }
}

}  // namespace

void CDesktop::PostTyping(const char* text)
{
    if (text == nullptr)
        return;
    std::string_view rest(text);
    // Each UTF-8 character posts a press and then a release, in text order.
    while (!rest.empty()) {
        char32_t character = TakeUTF8Character(rest);
        const EKey key = KeyOfCharacter(character);
        // Set after the key is chosen, so both newline forms type as Return carrying a carriage
        // return.
        if (character == U'\n')
            character = U'\r';
        PostKeyDown(key, character);
        PostKeyUp(key, character);
    }
}

void CDesktop::PostKeyWindow(CDesktopWindow* window)
{
    Post([this, target = TDesktopRef<CDesktopWindow>(window)] { SetKeyWindow(target.Get()); });
}

// Modal runs.

void CDesktop::BeginModalSession(CDesktopWindow& window)
{
    // Sessions nest as a stack, and a window may appear in it more than once.
    m_ModalWindows.emplace_back(&window);
}

void CDesktop::EndModalSession(CDesktopWindow& window)
{
    // Searched from the innermost session, so only the window's latest entry goes.
    for (auto it = m_ModalWindows.end(); it != m_ModalWindows.begin();) {
        --it;
        if (it->Get() == &window) {
            // Moved out first: letting go of the window may end it, which calls the desktop.
            const TDesktopRef<CDesktopWindow> ended = std::move(*it);
            m_ModalWindows.erase(it);
            return;
        }
    }
}

CDesktopWindow* CDesktop::GetModalWindow() const
{
    return m_ModalWindows.empty() ? nullptr : m_ModalWindows.back().Get();
}

CDesktopWindow* CDesktop::GetOpenModalWindow() const
{
    for (auto it = m_ModalWindows.rbegin(); it != m_ModalWindows.rend(); ++it) {
        if (!(*it)->IsClosed())
            return it->Get();
    }
    return nullptr;
}

bool CDesktop::IsBlockedByModal(const CDesktopWindow& window) const
{
    // Uses the innermost session even when its window has closed, so blocking lasts until the
    // session itself ends.
    return IsBlockedBy(window, GetModalWindow());
}

bool CDesktop::IsBlockedBy(const CDesktopWindow& window, const CDesktopWindow* modal)
{
    // Pop-ups are never blocked, so a menu still works during a modal session.
    if (modal == nullptr || window.GetPopUpKind() != EPopUpKind::None)
        return false;
    // A window is free when the modal window is the window itself or one of its parents. Example:
    // a sheet whose parent is the modal window takes input, but a document window does not.
    for (const CDesktopWindow* above = &window; above != nullptr; above = above->GetParentWindow()) {
        if (above == modal)
            return false;
    }
    return true;
}

void CDesktop::RaiseModalWindow()
{
    CDesktopWindow* modal = GetModalWindow();
    if (modal == nullptr || modal->IsClosed())
        return;
    modal->OrderFront();
    modal->MakeKey();
}

CModalSession::CModalSession(CDesktopWindow& window) : m_Window(&window)
{
    // The session begins only for a window that has a CDesktop, and ending it asks the window for
    // its desktop again at that time.
    if (CDesktop* desktop = window.GetDesktop())
        desktop->BeginModalSession(window);
}

CModalSession::~CModalSession()
{
    if (CDesktop* desktop = m_Window->GetDesktop())
        desktop->EndModalSession(*m_Window);
}

std::vector<CDesktopWindow*> CDesktop::GetWindowsInStackingOrder() const
{
    std::vector<CDesktopWindow*> shown;
    for (CDesktopWindow* window : m_Windows) {
        if (window->IsVisible())
            shown.push_back(window);
    }
    // Lower levels come first, then older order stamps. The sort is stable, so ties keep the order
    // of m_Windows.
    std::stable_sort(shown.begin(), shown.end(), [](const CDesktopWindow* a, const CDesktopWindow* b) {
        return a->m_Level != b->m_Level ? a->m_Level < b->m_Level : a->m_OrderStamp < b->m_OrderStamp;
    });
    return shown;
}

// Tooltips.

int CDesktop::AddTooltipRect(CDesktopView& view, const C2DRectangle& rect, ITooltipOwner& owner, void* userData)
{
    // Tags are never reused; once they run out, -1 is returned and no rectangle is added.
    if (m_NextTooltipTag == std::numeric_limits<int>::max())
        return -1;
    const int tag = m_NextTooltipTag++;
    m_Tooltips.push_back(
        CTooltipRect{TDesktopRef<CDesktopView>(&view), tag, WithoutNegativeSize(rect), &owner, userData});
    return tag;
}

void CDesktop::RemoveTooltip(CDesktopView& view, int tag)
{
    // Taken out first: releasing the view may call its owner, which may remove more.
    std::vector<CTooltipRect> removed;
    for (auto it = m_Tooltips.begin(); it != m_Tooltips.end();) {
        // A tag of 0 removes every rectangle of the view.
        if (it->view.Get() == &view && (tag == 0 || it->tag == tag)) {
            removed.push_back(std::move(*it));
            it = m_Tooltips.erase(it);
        } else {
            ++it;
        }
    }
}

void CDesktop::RemoveAllTooltips(CDesktopView& view)
{
    RemoveTooltip(view, 0);
}

bool CDesktop::AskTooltip(CDesktopWindow& window, const C2DPoint& point, std::string& text)
{
    if (!TakesInput(window))
        return false;
    const TDesktopRef<CDesktopView> view(window.HitTest(point));
    if (!view)
        return false;
    const C2DPoint local = view->ConvertFromWindow(point);
    // Searched from the newest rectangle. The first one holding the point decides, and an owner
    // that gives no text ends the search; text changes only on success.
    for (std::size_t i = m_Tooltips.size(); i-- > 0;) {
        const CTooltipRect& entry = m_Tooltips[i];
        if (entry.view.Get() != view.Get() || !ContainsPoint(entry.rect, local))
            continue;
        std::string answer;
        if (!entry.owner->GetTooltipText(*view, entry.tag, local, entry.userData, answer))
            return false;
        text = std::move(answer);
        return true;
    }
    return false;
}

void CDesktop::MovePointer(CDesktopWindow* window, const C2DPoint& point)
{
    // True when the window or the location changed; only then may a move event go.
    const bool moved = window != m_PointerWindow || point != m_PointerWindowLocation;
    m_PointerWindow = window;
    m_PointerWindowLocation = point;
    if (window != nullptr)
        m_PointerScreen = window->ConvertToScreen(point);
    const TDesktopRef<CDesktopView> under(window != nullptr ? window->HitTest(point) : nullptr);
    if (under.Get() != m_Hovered.Get()) {
        // Leave comes before enter. The old hover is cleared first, so a nested delivery sees the
        // new one.
        const TDesktopRef<CDesktopView> left = std::move(m_Hovered);
        m_Hovered = under;
        if (left)
            SendTracking(*left, EViewEventType::MouseLeave);
        // The leave may have moved the pointer on (a nested delivery): enter only what it is over.
        if (!under || m_Hovered.Get() != under.Get())
            return;
        SendTracking(*under, EViewEventType::MouseEnter);
    }
    // A move goes only with no button held (drags go to the pressed view) and after any enter.
    // Example: passing from one view into another sends leave, then enter, then move.
    if (moved && under && m_Buttons == 0 && m_Hovered.Get() == under.Get())
        SendTracking(*under, EViewEventType::MouseMove);
}

// Keeps the screen position for event locations but puts the pointer over no window.
void CDesktop::MovePointerOver(const CDesktopWindow& blocked, const C2DPoint& point)
{
    m_PointerScreen = blocked.ConvertToScreen(point);
    MovePointer(nullptr, {});
}

CViewEvent CDesktop::MakeEvent(EViewEventType type)
{
    CViewEvent event;
    event.m_Type = type;
    event.m_Buttons = m_Buttons;
    event.m_Modifiers = m_Modifiers;
    event.m_WindowLocation = m_PointerWindowLocation;
    event.m_Sequence = ++m_Sequence;
    return event;
}

void CDesktop::SendTracking(CDesktopView& view, EViewEventType type)
{
    Send(view, MakeEvent(type), true);
}

void CDesktop::Send(CDesktopView& view, CViewEvent event, bool tracking)
{
    const TDesktopRef<CDesktopView> keep(&view);
    IViewOwner* owner = view.GetOwner();
    if (owner == nullptr)
        return;
    // The pointer in the receiving view's coordinates: through the screen when the view lies in
    // another window than the pointer, as it is when there is no way to convert.
    C2DPoint location = m_PointerScreen;
    if (view.GetWindow() != nullptr && view.GetWindow() == m_PointerWindow)
        location = view.ConvertFromWindow(m_PointerWindowLocation);
    else if (!view.ConvertFromScreen(location))
        location = m_PointerWindowLocation;
    event.m_Location = location;
    if (tracking)
        owner->OnViewTracking(view, event);
    else
        owner->OnViewInput(view, event);
}

// What the presenter reads of and does to the windows.

CPresentedWindow CDesktop::DescribeWindow(const CDesktopWindow& window) const
{
    // modal counts every session entry, closed windows included. Panels are utility windows, and
    // titled windows that serve another or are modal are dialogs; all others keep the role
    // CPresentedWindow starts with.
    CPresentedWindow described{window.IsVisible(), window.IsClosed(),     window.GetFrame(),
                               window.GetTitle(),  window.GetPopUpKind(), window.GetSurface()};
    described.served = window.GetServedWindow();
    described.resizable = window.IsResizable();
    described.modal = std::any_of(m_ModalWindows.begin(), m_ModalWindows.end(),
                                  [&](const TDesktopRef<CDesktopWindow>& modal) { return modal.Get() == &window; });
    if (window.GetStyle() == EWindowStyle::Panel)
        described.role = EWindowRole::Utility;
    else if (window.GetStyle() == EWindowStyle::Titled && (described.served != nullptr || described.modal))
        described.role = EWindowRole::Dialog;
    return described;
}

void CDesktop::PostWindowClose(CDesktopWindow& window)
{
    window.PostClose();
}

std::shared_ptr<IWindowHold> CDesktop::HoldWindow(CDesktopWindow* window)
{
    return std::make_shared<CWindowHold>(window);
}

}  // namespace Zephal::Desktop
