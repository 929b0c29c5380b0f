#include "Platform/TextEditBoxBase.h"

#include "Graphics/Cursor.h"
#include "Graphics/Font.h"
#include "Graphics/TextDrawer.h"
#include "Platform/EventInterfaces.h"
#include "Platform/NativeEvent.h"
#include "Platform/PlatformUtilities.h"
#include "Platform/SystemColor.h"

#include <cstring>
#include <string>
#include <string_view>

namespace Zephal::GUI::Widgets {

namespace {

constexpr int kIBeamCursor = 12;

// The field holds what the box shows of its bound text, and the user's typing and pastes stay
// within that: a longer text would be cut when it came back from the bound text.
static_assert(Desktop::CDesktopTextField::kMaxTextBytes <= Graphics::CTextDrawer::kMaxShownBytes);

}  // namespace

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>& text)
    : m_Text(text), m_TextColour(GetSystemColor(0)), m_BackgroundColour(GetSystemColor(1)),
      m_EditBackgroundColour(GetSystemColor(1))
{
    SetOwnedCursor(CCursor::CreateSystemCursor(kIBeamCursor));
    SetSize(Core::C2DSize(75, 23));
    SetFocusable(true);
    m_Text.GetValueChangedEvent().AddListener(&m_RefreshCommand);
}

CTextEditBoxBase::~CTextEditBoxBase()
{
    m_Text.GetValueChangedEvent().RemoveListener(&m_RefreshCommand);
    if (Desktop::CDesktopTextField* field = GetField())
        field->SetListener(nullptr);
    // A box that goes in the middle of an edit closes the capture it opened, writing nothing.
    if (m_CaptureOpen)
        m_Text.EndCapture();
}

bool CTextEditBoxBase::CreateInParent(IWidget* parent)
{
    if (!CreateControlIn(parent, std::make_unique<Desktop::CDesktopTextField>()))
        return false;
    Desktop::CDesktopTextField* field = GetField();
    field->SetListener(this);
    field->SetTextColor(CreateNSColorFromRGB(m_TextColour));
    field->SetBackgroundColor(CreateNSColorFromRGB(m_BackgroundColour));
    field->SetBordered(m_Bordered);
    field->SetText(m_Text.Get());
    return true;
}

void CTextEditBoxBase::InvalidateView()
{
    CNativeControl::InvalidateView();
    if (m_Updating)
        return;
    m_Updating = true;
    ShowBoundText();
    m_Updating = false;
}

void CTextEditBoxBase::ShowBoundText()
{
    Desktop::CDesktopTextField* field = GetField();
    if (field == nullptr)
        return;
    // The field always holds a text; a missing bound text reads as "". A long one shows its first
    // bytes, as a text drawer does, so that the field's copy and its layout stay bounded.
    const std::string_view shown = Graphics::CTextDrawer::ShownText(m_Text.Get());
    if (field->GetText() != shown)
        field->SetText(std::string(shown).c_str());
}

void CTextEditBoxBase::SetTextColor(const Graphics::CColor& colour)
{
    if (colour == m_TextColour)
        return;
    m_TextColour = colour;
    if (Desktop::CDesktopTextField* field = GetField())
        field->SetTextColor(CreateNSColorFromRGB(colour));
}

void CTextEditBoxBase::SetBackgroundColor(const Graphics::CColor& colour)
{
    if (colour == m_BackgroundColour)
        return;
    m_BackgroundColour = colour;
    if (Desktop::CDesktopTextField* field = GetField())
        field->SetBackgroundColor(CreateNSColorFromRGB(colour));
}

void CTextEditBoxBase::SetBordered(bool bordered)
{
    m_Bordered = bordered;
    if (Desktop::CDesktopTextField* field = GetField())
        field->SetBordered(bordered);
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& font)
{
    // The copy is made before the old one goes: the font given may be the one kept.
    std::unique_ptr<Graphics::IFont> copy(font.Clone());
    m_Font = std::move(copy);
}

void CTextEditBoxBase::SelectAll()
{
    if (Desktop::CDesktopTextField* field = GetField())
        field->SelectAll();
}

std::string CTextEditBoxBase::GetShownText() const
{
    const Desktop::CDesktopTextField* field = GetField();
    return field != nullptr ? field->GetText() : std::string();
}

void CTextEditBoxBase::HandleNSEvent(Private::COSXNativeEvent& event)
{
    CNativeControl::HandleNSEvent(event);
    const Desktop::CViewEvent* viewEvent = event.GetViewEvent();
    // The widget's dispatch hands the second press of a double click to no target; the field
    // selects a word with it.
    if (viewEvent != nullptr && viewEvent->m_Type == Desktop::EViewEventType::MouseDown &&
        viewEvent->m_Button == Desktop::EMouseButton::Left && viewEvent->m_ClickCount >= 2)
        event.CallDefault();
    if (viewEvent != nullptr && viewEvent->m_Type == Desktop::EViewEventType::KeyUp &&
        TranslateKeyCode(viewEvent) == kKeyReturn)
        m_ReturnEvent.Notify();
}

void CTextEditBoxBase::OnTextBeginEditing(Desktop::CDesktopTextField&)
{
    m_CaptureOpen = true;
    m_Text.BeginCapture();
}

void CTextEditBoxBase::OnTextChanged(Desktop::CDesktopTextField& field)
{
    if (m_UpdateWhileTyping)
        m_Text.Set(field.GetText().c_str());
}

void CTextEditBoxBase::OnTextEndEditing(Desktop::CDesktopTextField& field)
{
    // The text is copied first: writing it may make the field show another one.
    const std::string text = field.GetText();
    m_Text.Set(text.c_str());
    m_CaptureOpen = false;
    m_Text.EndCapture();
}

}  // namespace Zephal::GUI::Widgets
