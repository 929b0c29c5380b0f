#pragma once

#include "Platform/WidgetBase.h"

namespace Zephal::GUI {

// What adopted a foreign view and can let go of it.
class IObjectAdapter
{
public:
    virtual void Detach() = 0;
    virtual ~IObjectAdapter() = default;
};

// The widget of a foreign view (the host's view, a window's content view no widget made): framework
// code can ask its size and position, make widgets inside it and listen to it, while the view keeps
// behaving as a foreign one. The view carries the adapter (its adopter), so lookups need no table
// of their own; the adapter dies with the view. Main thread.
class CWidgetAdapter : public CWidgetBase, private virtual IObjectAdapter
{
public:
    explicit CWidgetAdapter(Desktop::CDesktopView* view);
    ~CWidgetAdapter() override;

    void Detach() override;
    bool IsTransparent() override { return true; }
    void SetOffscreenMode(int) override {}
    bool CanBecomeKeyView() const override { return false; }
    // Made on the adopted view's class (a desktop view here): the widget view methods only.
    CRuntimeKind GetViewKind() const override { return {"GUIWidgetAdapter", "NSView", true, kWidgetViewMethods}; }

protected:
    void OnNativeDealloc() override;

private:
    void Attach(Desktop::CDesktopView* view);
};

// The widget of a view: null for a null handle or one that is not a view; the widget already bound
// to the view; else a new adapter adopting it.
IWidget* GetWidgetForNativeView(void* view);
// The adapter that adopted the view, null when none.
CWidgetAdapter* FindAdapterForView(void* view);

// The widgets of a widget's subviews, first (lowest) to last (topmost); foreign subviews met on
// the way are adopted.
class CWidgetIterator : public Containers::I2WaysIterator<IWidget>
{
public:
    explicit CWidgetIterator(IWidget* parent) : m_Parent(parent) {}
    bool IsDone() const override { return m_Current == nullptr; }
    void Reset() override
    {
        m_Current = nullptr;
        m_Index = -1;
    }
    void First() override { MoveTo(0); }
    void Next() override { MoveTo(m_Index + 1); }
    // Only while not IsDone.
    const IWidget& GetCurrent() const override { return *m_Current; }
    IWidget& GetCurrent() override { return *m_Current; }
    void Last() override;
    void Previous() override { MoveTo(m_Index - 1); }

private:
    void MoveTo(int index);

    IWidget* m_Parent;
    IWidget* m_Current = nullptr;
    int m_Index = -1;
};

}  // namespace Zephal::GUI
