#pragma once

#include "Core/Command.h"
#include "Platform/ActionTarget.h"
#include "Platform/NativeControl.h"

#include <memory>

namespace Zephal::Graphics {
class IFont;
}

namespace Zephal::GUI {

// What a drop-down list tells its owner when the user has chosen an item, in this order, each once
// per choice, with the chosen index.
class IDropDownListEventsHandler
{
public:
    virtual void OnSelectionBegin() = 0;
    virtual void OnSelectionChanged(int index) = 0;
    virtual void OnSelectionEnd(int index) = 0;

protected:
    virtual ~IDropDownListEventsHandler() = default;
};

}  // namespace Zephal::GUI

namespace Zephal::GUI::Widgets {

// The native pop-up list, 80 x 25 and focusable: a closed button showing the selected item that
// opens its items when clicked. Items are appended and addressed by index and live with the view, so
// they can be added only once it exists. A choice of the user selects the item and then calls the
// derived class's events handler three times; SelectItem raises nothing. Main thread.
class CDropDownListWidgetBase : public CNativeControl
{
public:
    ~CDropDownListWidgetBase() override;

    bool CreateInParent(IWidget* parent) override;
    CRuntimeKind GetViewKind() const override { return MakeWidgetViewKind("CDropDownListWidgetBase", "NSPopUpButton"); }
    bool PerformsAction() const override { return true; }
    // Appends an item (null is "") and returns its index; -1 and nothing added without a view.
    int AddItem(const char* title);
    // 0 without a view.
    int GetItemCount() const;
    // Selects the item at index (nothing for an index outside the list).
    void SelectItem(int index);
    // The item shown, -1 for none.
    int GetSelectedItem() const;
    // Keeps a copy; the desktop's list draws in its own font.
    void SetFont(const Graphics::IFont& font);
    const Graphics::IFont* GetFont() const { return m_Font.get(); }
    // A sizing hint for the opened list, which the desktop sizes itself.
    void SetDroppedListSize(int /*itemCount*/, int /*widthHint*/) {}

    // Asked afresh before each of its calls.
    virtual IDropDownListEventsHandler* GetListEventsHandler() = 0;

protected:
    CDropDownListWidgetBase();
    void OnItemSelected(int index);

private:
    Desktop::CDesktopPopUpList* GetList() const { return GetControlAs<Desktop::CDesktopPopUpList>(); }

    Core::TArgCommand<CDropDownListWidgetBase, int> m_SelectionCommand{this, &CDropDownListWidgetBase::OnItemSelected};
    CListItemTarget m_ItemTarget{&m_SelectionCommand};
    std::unique_ptr<Graphics::IFont> m_Font;
};

}  // namespace Zephal::GUI::Widgets
