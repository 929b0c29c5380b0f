#pragma once

#include "Core/Command.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Platform/Widget.h"

#include <type_traits>

namespace Zephal::SkinEngine {

// Where open commands wait for the build step; the list owns the commands it holds. Main thread.
class ISkinWidgetOpenList
{
public:
    // Registers the command under the key (duplicate keys allowed); the list owns it from now on.
    virtual void Add(GUI::IChildCreate* key, Core::ICommand* command) = 0;
    // Deletes, unrun, the command of the first entry with the key; nothing without one.
    virtual void Remove(GUI::IChildCreate* key) = 0;
    virtual ~ISkinWidgetOpenList() = default;
};

// Makes a native view, window or tooltip inside a light widget's host or inside a native widget.
template <class Parent>
bool CreateChildIn(GUI::IChildCreate& child, Parent* parent)
{
    if constexpr (std::is_same_v<Parent, GUI::ILightWidget>)
        return child.CreateInLightWidget(parent);
    else
        return child.CreateInWidget(parent);
}

// Opens a window-like object (a tooltip) in its parent. Owns nothing.
template <class Parent>
class TOpenWindowCommand : public virtual Core::ICommand
{
public:
    TOpenWindowCommand(GUI::IChildCreate* window, Parent* parent) : m_Window(window), m_Parent(parent) {}
    void Execute() override { CreateChildIn(*m_Window, m_Parent); }

private:
    GUI::IChildCreate* m_Window;
    Parent* m_Parent;
};

// Opens a widget's native view in its parent and places it right above the view of the widget
// closed before it, whether or not the creation succeeded. Owns nothing.
template <class Parent>
class TOpenWidgetCommand : public virtual Core::ICommand
{
public:
    TOpenWidgetCommand(GUI::ICreatableWidget* widget, Parent* parent, GUI::IWidget* previous)
        : m_Widget(widget), m_Parent(parent), m_Previous(previous)
    {
    }
    void Execute() override
    {
        CreateChildIn(*m_Widget, m_Parent);
        if (m_Previous != nullptr)
            m_Widget->MoveAbove(m_Previous);
    }

private:
    GUI::ICreatableWidget* m_Widget;
    Parent* m_Parent;
    GUI::IWidget* m_Previous;
};

}  // namespace Zephal::SkinEngine
