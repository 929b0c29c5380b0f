#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"
#include "Core/2DSize.h"
#include "Desktop/Views/DesktopObject.h"
#include "Desktop/Views/ViewEvent.h"

#include <cairo.h>

#include <span>
#include <vector>

namespace Zephal::Desktop {

class CDesktopView;
class CDesktopWindow;

// What a view tells the object that owns it (a widget of the platform layer). A view without an
// owner is a foreign view: it draws nothing and ignores input. Every call comes on the view's
// thread while a run-loop pass or a display pass runs, and the view stays alive until the call
// returns, even when the owner removes or releases it meanwhile.
class IViewOwner
{
public:
    // Presses, releases, drags, wheel turns, keys and modifier changes (CViewEvent says which).
    virtual void OnViewInput(CDesktopView&, const CViewEvent&) {}
    // The pointer entered, moved over or left the view.
    virtual void OnViewTracking(CDesktopView&, const CViewEvent&) {}
    // Draws the rectangles (view coordinates, each inside the view's visible part) on surface, an
    // ARGB32 image surface whose origin is the view's top-left corner (through Cairo's device
    // offset: draw through Cairo, not into its pixel memory). Only the rectangles reach the
    // window, over what the views below drew there (the window is white below every view). With
    // one rectangle the surface is the window's own pixels there; with more, a transparent scratch
    // surface laid over the window: both look the same for drawing that composes over what is
    // there (Cairo's usual OVER). The surface is valid during the call only.
    virtual void OnViewDraw(CDesktopView&, cairo_surface_t*, std::span<const Core::C2DRectangle>) {}
    // Whether the view paints every pixel of what it is asked to draw opaquely: a dirty rectangle
    // it covers whole is then drawn by it alone (nothing below it, not even the window's white).
    virtual bool IsViewOpaque(CDesktopView&) { return false; }
    // Whether the view takes a point of its own (view coordinates, inside its bounds) that none of
    // its subviews took: refused points fall through to the views below.
    virtual bool IsPointInView(CDesktopView&, const Core::C2DPoint&) { return true; }
    // The frame changed: position, size or both.
    virtual void OnViewFrameChanged(CDesktopView&) {}
    // The view's own hidden flag changed.
    virtual void OnViewHiddenChanged(CDesktopView&) {}
    // The view's window changed (it joined a window's tree or left it).
    virtual void OnViewMovedToWindow(CDesktopView&) {}
    // First responder (the view that receives keys): asked before the view becomes it, told when
    // it does and asked when it is to give it up. A false answer keeps things as they are.
    virtual bool AcceptsFirstResponder(CDesktopView&) { return false; }
    virtual bool BecomeFirstResponder(CDesktopView&) { return true; }
    virtual bool ResignFirstResponder(CDesktopView&) { return true; }
    // Whether Tab and Shift+Tab may give the view the keys: it is then in its window's key-view
    // loop (CDesktopWindow::GetKeyViewLoop). The views that accept first responder, unless the owner
    // says otherwise.
    virtual bool JoinsKeyViewLoop(CDesktopView& view) { return AcceptsFirstResponder(view); }
    // The view got the keys from the key-view loop (after BecomeFirstResponder): a text field
    // selects its whole text.
    virtual void OnSelectedAsKeyView(CDesktopView&) {}
    // The view is going away (its last reference went); its subviews are still there. The owner
    // must forget the view before it returns.
    virtual void OnViewDestroyed(CDesktopView&) {}

protected:
    virtual ~IViewOwner() = default;
};

// The desktop's one view type: a rectangle in its superview with integer, top-down coordinates
// (origin at the top-left, y growing downwards), ordered subviews (back to front), a hidden flag,
// an optional owner, and the rectangles waiting to be drawn. A window's content view is a view
// without a superview whose frame is (0, 0, the window's content size).
//
// Views are reference counted: Create hands out one reference, a superview and a window hold one
// on each subview and on their content view, and the last Release destroys the view (its owner is
// told, then its subviews are released). A view may also be held as a value by its creator (the
// host's own view): it then dies with its holder, leaving its superview and its window first.
// One thread: the one whose desktop the view's window belongs to. Nothing here locks; operations
// that change the tree or the dirty rectangles allocate.
class CDesktopView : public CDesktopObject
{
public:
    CDesktopView() : CDesktopObject(EDesktopObjectKind::View) {}
    explicit CDesktopView(const Core::C2DRectangle& frame);
    CDesktopView(const CDesktopView&) = delete;
    CDesktopView& operator=(const CDesktopView&) = delete;
    // Only for views held as values; a view made by Create goes with its last Release.
    ~CDesktopView();

    // A new view with one reference, the caller's.
    static CDesktopView* Create(const Core::C2DRectangle& frame = {});
    void Retain();
    void Release();
    int GetReferenceCount() const { return m_References; }

    // The owner (not owned), null for a foreign view.
    void SetOwner(IViewOwner* owner) { m_Owner = owner; }
    IViewOwner* GetOwner() const { return m_Owner; }
    // What adopted a foreign view (not owned): the view keeps behaving as a foreign one, and the
    // adopter is told OnViewDestroyed after the owner.
    void SetAdopter(IViewOwner* adopter) { m_Adopter = adopter; }
    IViewOwner* GetAdopter() const { return m_Adopter; }

    // Geometry. Negative sizes become 0. A content view keeps its position (0, 0): its size is the
    // window's content size, which setting it changes (keeping the window's top-left corner).
    Core::C2DRectangle GetFrame() const { return m_Frame; }
    void SetFrame(const Core::C2DRectangle& frame);
    Core::C2DPoint GetPosition() const { return {m_Frame.x, m_Frame.y}; }
    void SetPosition(const Core::C2DPoint& position);
    void MoveBy(const Core::C2DPoint& offset);
    Core::C2DSize GetSize() const { return {m_Frame.width, m_Frame.height}; }
    void SetSize(const Core::C2DSize& size);
    // (0, 0, size): the view's own coordinates.
    Core::C2DRectangle GetBounds() const { return {0, 0, m_Frame.width, m_Frame.height}; }

    // The tree. Subviews are ordered back to front: the last one is drawn last and hit first.
    CDesktopView* GetSuperview() const { return m_Superview; }
    const std::vector<CDesktopView*>& GetSubviews() const { return m_Subviews; }
    // The window of the tree the view belongs to, null when none.
    CDesktopWindow* GetWindow() const;
    bool IsContentView() const { return m_ContentOf != nullptr; }
    // True for the view itself and every view below it.
    bool IsDescendantOf(const CDesktopView& ancestor) const;
    // Puts view on top of this view's subviews (or just above sibling, a subview of this view),
    // taking it out of its former superview, keeping its frame. Refused (false) for null, for this
    // view or one of its ancestors, for a content view and for a sibling that is not a subview.
    bool AddSubview(CDesktopView* view, CDesktopView* sibling = nullptr);
    // Takes the view out of its superview, which releases it; nothing for a view without one.
    void RemoveFromSuperview();
    // Moves the view into parent keeping its position and size; nothing when parent already holds
    // it, false when AddSubview refuses.
    bool Reparent(CDesktopView* parent);
    // Above every sibling, or just above sibling; false without a superview or for a sibling of
    // another parent.
    bool BringToFront();
    bool PlaceAbove(CDesktopView* sibling);

    // The view's own flag, and whether it or an ancestor is hidden. A hidden view and its subviews
    // neither draw nor take the pointer.
    void SetHidden(bool hidden);
    bool IsHidden() const { return m_Hidden; }
    // Inline: the routing of every pointer move asks it of the host's view.
    bool IsHiddenOrHasHiddenAncestor() const
    {
        for (const CDesktopView* view = this; view != nullptr; view = view->m_Superview) {
            if (view->m_Hidden)
                return true;
        }
        return false;
    }

    // Marks the whole view, or a rectangle of it (view coordinates; clipped to the bounds; nothing
    // for an empty result, so nothing for a zero or negative width or height), as needing drawing.
    void SetNeedsDisplay();
    void SetNeedsDisplayInRect(const Core::C2DRectangle& rect);
    // What waits to be drawn, in view coordinates, as marked (a rectangle inside one already
    // marked adds nothing).
    const std::vector<Core::C2DRectangle>& GetDirtyRects() const { return m_DirtyRects; }
    bool NeedsDisplay() const { return !m_DirtyRects.empty(); }
    // Draws the view's window now, when anything in it waits.
    void DisplayIfNeeded();

    // The deepest view of this subtree that takes a point given in this view's coordinates: a
    // point inside the bounds (left <= x < left + width, the same for y) of a view that is not
    // hidden, tried on the subviews from the top one down, then on the view itself (its owner may
    // refuse it). Null when none takes it.
    CDesktopView* HitTest(const Core::C2DPoint& point);

    // Conversions. Window coordinates are the content view's. A view outside a window converts
    // against the root of its tree; screen conversions need a window (false and the point
    // unchanged without one).
    Core::C2DPoint GetOriginInWindow() const;
    Core::C2DPoint ConvertToWindow(const Core::C2DPoint& point) const;
    Core::C2DPoint ConvertFromWindow(const Core::C2DPoint& point) const;
    Core::C2DRectangle ConvertRectToWindow(const Core::C2DRectangle& rect) const;
    Core::C2DRectangle ConvertRectFromWindow(const Core::C2DRectangle& rect) const;
    // From this view's coordinates into other's; through the screen when they lie in different
    // windows (false and the point unchanged when that is not possible).
    bool ConvertToView(Core::C2DPoint& point, const CDesktopView& other) const;
    bool ConvertToScreen(Core::C2DPoint& point) const;
    bool ConvertFromScreen(Core::C2DPoint& point) const;
    // The part of the view that its ancestors (and the window) let show, in window coordinates;
    // empty when hidden or outside.
    Core::C2DRectangle GetVisibleRectInWindow() const;

    // The first responder of a window that is the key window.
    bool IsFocused() const;

private:
    friend class CDesktopWindow;
    friend class CDesktop;

    void Destroy();
    void DetachFromTree();
    void InsertSubview(CDesktopView* view, std::size_t index);
    CDesktopView* TakeSubview(CDesktopView* view);
    const CDesktopView* GetRoot() const;
    void MarkWindowDirty() const;
    void NotifyWindowChange(CDesktopWindow* oldWindow);
    void ApplyFrame(const Core::C2DRectangle& frame);

    int m_References = 1;
    bool m_Heap = false;
    bool m_Destroying = false;
    IViewOwner* m_Owner = nullptr;
    IViewOwner* m_Adopter = nullptr;
    Core::C2DRectangle m_Frame;
    CDesktopView* m_Superview = nullptr;
    CDesktopWindow* m_ContentOf = nullptr;
    std::vector<CDesktopView*> m_Subviews;
    bool m_Hidden = false;
    std::vector<Core::C2DRectangle> m_DirtyRects;
};

// Adds rect to a list of rectangles waiting to be drawn: nothing when one of them holds it already,
// those it holds go; a list grown too long becomes its bounding box.
void AddRectMerged(std::vector<Core::C2DRectangle>& rects, const Core::C2DRectangle& rect);

}  // namespace Zephal::Desktop
