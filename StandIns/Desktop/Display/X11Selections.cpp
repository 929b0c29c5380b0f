#include "Desktop/Display/X11Selections.h"

#include "Desktop/Loop/FunctionCall.h"
#include "Desktop/Views/PresenterDesktop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace Zephal::Desktop {

namespace {

// The most target and property pairs one MULTIPLE request converts.
constexpr std::uint32_t kMaxMultiplePairs = 64;

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
TReply<T> Reply(T* reply)
{
    return TReply<T>(reply, &std::free);
}

// Latin-1 (the ICCCM's STRING) as UTF-8.
std::string Latin1ToUTF8(const std::string& text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            utf8 += byte;
        } else {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

// The value of a property of 8-bit items read whole: its bytes.
std::string BytesOf(const xcb_get_property_reply_t& reply)
{
    const int length = xcb_get_property_value_length(&reply);
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(&reply));
    return length > 0 ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
}

// A property of any type read up to kMaxSelectionBytes and one 32-bit item more, so that a larger
// value is told by what remains after it (or by its length).
TReply<xcb_get_property_reply_t> ReadLimited(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    constexpr auto kItems = static_cast<std::uint32_t>((kMaxSelectionBytes + 3) / 4 + 1);
    return Reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kItems), nullptr));
}

}  // namespace

std::unique_ptr<CX11Selections> CX11Selections::Open(xcb_connection_t* connection, const xcb_screen_t& screen,
                                                     IPresenterDesktop& desktop, std::shared_ptr<CRunLoop> loop,
                                                     std::string& error)
{
    std::unique_ptr<CX11Selections> selections(new CX11Selections(connection, desktop, std::move(loop)));
    const char* names[] = {"CLIPBOARD", "TARGETS",   "MULTIPLE",         "TIMESTAMP",       "UTF8_STRING",
                           "INCR",      "ATOM_PAIR", "ZEPHAL_SELECTION", "ZEPHAL_TIMESTAMP"};
    xcb_atom_t* atoms[] = {
        &selections->m_Atoms.clipboard, &selections->m_Atoms.targets,  &selections->m_Atoms.multiple,
        &selections->m_Atoms.timestamp, &selections->m_Atoms.utf8,     &selections->m_Atoms.incremental,
        &selections->m_Atoms.atomPair,  &selections->m_Atoms.transfer, &selections->m_Atoms.clock};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const auto reply = Reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        if (reply == nullptr) {
            error = std::string("the X display did not name the atom ") + names[i];
            return nullptr;
        }
        *atoms[i] = reply->atom;
    }
    // A window that is never shown: it owns the selections and receives the conversions.
    selections->m_Window = xcb_generate_id(connection);
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(connection, 0, selections->m_Window, screen.root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    // What one property change can carry: the largest request less its header.
    const std::size_t maxRequest = std::size_t{xcb_get_maximum_request_length(connection)} * 4;
    selections->m_MaxSentBytes = std::min(kMaxSelectionBytes, maxRequest > 64 ? maxRequest - 64 : 0);
    return selections;
}

CX11Selections::CX11Selections(xcb_connection_t* connection, IPresenterDesktop& desktop, std::shared_ptr<CRunLoop> loop)
    : m_Connection(connection), m_Desktop(desktop), m_Loop(std::move(loop)),
      m_TimeoutCall(std::make_unique<CFunctionCall>([this] {
          m_Timeout = 0;
          Finish(std::nullopt);
      }))
{
}

CX11Selections::~CX11Selections()
{
    if (m_Timeout != 0)
        m_Loop->RemoveTimer(m_Timeout);
    std::vector<CSelectionReceiver> waiting;
    if (m_Transfer)
        waiting.push_back(std::move(m_Transfer->paste.receiver));
    for (CPaste& paste : m_Pastes)
        waiting.push_back(std::move(paste.receiver));
    for (CSelectionReceiver& receiver : waiting)
        m_Loop->PerformCall(new CFunctionCall([receiver = std::move(receiver)] { receiver(std::nullopt); }));
    if (m_Window != 0 && !xcb_connection_has_error(m_Connection))
        xcb_destroy_window(m_Connection, m_Window);
}

xcb_atom_t CX11Selections::AtomOf(ESelection selection) const
{
    return selection == ESelection::Clipboard ? m_Atoms.clipboard : xcb_atom_t{XCB_ATOM_PRIMARY};
}

std::optional<ESelection> CX11Selections::SelectionOf(xcb_atom_t atom) const
{
    if (atom == m_Atoms.clipboard)
        return ESelection::Clipboard;
    if (atom == XCB_ATOM_PRIMARY)
        return ESelection::Primary;
    return std::nullopt;
}

bool CX11Selections::HandleEvent(const xcb_generic_event_t& event)
{
    NoteTime(event);
    switch (event.response_type & 0x7F) {
    case XCB_SELECTION_REQUEST:
        TakeRequest(reinterpret_cast<const xcb_selection_request_event_t&>(event));
        break;
    case XCB_SELECTION_CLEAR:
        TakeSelectionClear(reinterpret_cast<const xcb_selection_clear_event_t&>(event));
        break;
    case XCB_SELECTION_NOTIFY:
        TakeNotify(reinterpret_cast<const xcb_selection_notify_event_t&>(event));
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (change.window != m_Window)
            return false;
        if (change.atom == m_Atoms.clock)
            TakePending(change.time);
        else if (change.atom == m_Atoms.transfer && change.state == XCB_PROPERTY_NEW_VALUE && m_Transfer &&
                 m_Transfer->incremental)
            TakeChunk();
        break;
    }
    default:
        return false;
    }
    // Answers go out at once: the other program waits for them.
    xcb_flush(m_Connection);
    return true;
}

// The time of the user's last input, the time a paste's conversion is asked for.
void CX11Selections::NoteTime(const xcb_generic_event_t& event)
{
    switch (event.response_type & 0x7F) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        m_LastTime = reinterpret_cast<const xcb_key_press_event_t&>(event).time;
        break;
    default:
        break;
    }
}

// Owning.

void CX11Selections::Take(ESelection selection)
{
    const std::size_t index = SelectionIndex(selection);
    if (m_OwnedSince[index] != 0)
        return;
    m_TakePending[index] = true;
    if (m_ClockAsked)
        return;
    // Appending nothing changes nothing but makes the server tell the time of the change.
    m_ClockAsked = true;
    xcb_change_property(m_Connection, XCB_PROP_MODE_APPEND, m_Window, m_Atoms.clock, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(m_Connection);
}

void CX11Selections::TakePending(xcb_timestamp_t time)
{
    m_ClockAsked = false;
    for (const ESelection selection : {ESelection::Clipboard, ESelection::Primary}) {
        const std::size_t index = SelectionIndex(selection);
        if (!std::exchange(m_TakePending[index], false))
            continue;
        const xcb_atom_t atom = AtomOf(selection);
        xcb_set_selection_owner(m_Connection, m_Window, atom, time);
        const auto owner =
            Reply(xcb_get_selection_owner_reply(m_Connection, xcb_get_selection_owner(m_Connection, atom), nullptr));
        if (owner != nullptr && owner->owner == m_Window)
            m_OwnedSince[index] = time;
        else
            m_Desktop.LoseSelection(selection);
    }
}

void CX11Selections::Release(ESelection selection)
{
    const std::size_t index = SelectionIndex(selection);
    m_TakePending[index] = false;
    const xcb_timestamp_t since = std::exchange(m_OwnedSince[index], 0);
    if (since == 0)
        return;
    xcb_set_selection_owner(m_Connection, XCB_NONE, AtomOf(selection), since);
    xcb_flush(m_Connection);
}

void CX11Selections::TakeSelectionClear(const xcb_selection_clear_event_t& event)
{
    const std::optional<ESelection> selection = SelectionOf(event.selection);
    if (!selection || event.owner != m_Window)
        return;
    xcb_timestamp_t& since = m_OwnedSince[SelectionIndex(*selection)];
    // The notice of a release of ours, heard after the selection was taken again, is older.
    if (since == 0 || event.time < since)
        return;
    since = 0;
    m_Desktop.LoseSelection(*selection);
}

void CX11Selections::TakeRequest(const xcb_selection_request_event_t& event)
{
    const std::optional<ESelection> selection = SelectionOf(event.selection);
    const xcb_timestamp_t since = selection ? m_OwnedSince[SelectionIndex(*selection)] : 0;
    // Requests of the selection before it was ours, or for one not ours (any more), are refused.
    if (event.owner != m_Window || since == 0 || (event.time != XCB_CURRENT_TIME && event.time < since)) {
        SendSelectionNotify(m_Connection, event, XCB_NONE);
        return;
    }
    // A client of the oldest conventions names no property: the target is the property.
    const xcb_atom_t property = event.property != XCB_NONE ? event.property : event.target;
    const bool converted = event.target == m_Atoms.multiple
                               ? event.property != XCB_NONE && ConvertMultiple(*selection, event.requestor, property)
                               : Convert(*selection, event.requestor, event.target, property);
    SendSelectionNotify(m_Connection, event, converted ? property : XCB_NONE);
}

bool CX11Selections::Convert(ESelection selection, xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property)
{
    if (target == m_Atoms.targets) {
        const xcb_atom_t targets[] = {m_Atoms.targets, m_Atoms.multiple, m_Atoms.timestamp, m_Atoms.utf8};
        xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(std::size(targets)), targets);
        return true;
    }
    if (target == m_Atoms.timestamp) {
        const xcb_timestamp_t since = m_OwnedSince[SelectionIndex(selection)];
        xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1, &since);
        return true;
    }
    const std::string* text = m_Desktop.GetSelectionText(selection);
    if (target != m_Atoms.utf8 || text == nullptr || text->size() > m_MaxSentBytes)
        return false;
    xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, requestor, property, m_Atoms.utf8, 8,
                        static_cast<std::uint32_t>(text->size()), text->data());
    return true;
}

bool CX11Selections::ConvertMultiple(ESelection selection, xcb_window_t requestor, xcb_atom_t property)
{
    // The requestor's list of target and property pairs; each one not converted gets the property None.
    const auto reply = Reply(xcb_get_property_reply(
        m_Connection,
        xcb_get_property(m_Connection, 0, requestor, property, m_Atoms.atomPair, 0, 2 * kMaxMultiplePairs), nullptr));
    if (reply == nullptr || reply->type != m_Atoms.atomPair || reply->format != 32 || reply->bytes_after != 0)
        return false;
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
    const auto* items = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    std::vector<xcb_atom_t> pairs(items, items + count - count % 2);
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        if (pairs[i] == m_Atoms.multiple || pairs[i + 1] == XCB_NONE ||
            !Convert(selection, requestor, pairs[i], pairs[i + 1]))
            pairs[i + 1] = XCB_NONE;
    }
    xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, requestor, property, m_Atoms.atomPair, 32,
                        static_cast<std::uint32_t>(pairs.size()), pairs.data());
    return true;
}

void SendSelectionNotify(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                         xcb_atom_t property)
{
    // Sent as the protocol's 32 bytes of an event.
    char bytes[32] = {};
    xcb_selection_notify_event_t notice{};
    notice.response_type = XCB_SELECTION_NOTIFY;
    notice.time = request.time;
    notice.requestor = request.requestor;
    notice.selection = request.selection;
    notice.target = request.target;
    notice.property = property;
    static_assert(sizeof notice <= sizeof bytes);
    std::memcpy(bytes, &notice, sizeof notice);
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, bytes);
}

// Reading.

void CX11Selections::Request(ESelection selection, const CSelectionReceiver& receiver)
{
    m_Pastes.push_back({selection, receiver});
    if (!m_Transfer)
        StartNext();
}

void CX11Selections::StartNext()
{
    if (m_Pastes.empty())
        return;
    m_Transfer.emplace();
    m_Transfer->paste = std::move(m_Pastes.front());
    m_Pastes.pop_front();
    m_Transfer->target = m_Atoms.utf8;
    AskOwner();
}

void CX11Selections::AskOwner()
{
    // What an earlier conversion left there would read as this one's.
    xcb_delete_property(m_Connection, m_Window, m_Atoms.transfer);
    xcb_convert_selection(m_Connection, m_Window, AtomOf(m_Transfer->paste.selection), m_Transfer->target,
                          m_Atoms.transfer, m_LastTime);
    xcb_flush(m_Connection);
    ArmTimeout();
}

void CX11Selections::ArmTimeout()
{
    if (m_Timeout != 0)
        m_Loop->RemoveTimer(m_Timeout);
    m_Timeout = m_Loop->AddTimer(m_Loop->Now() + kTransferTimeoutMs * 1000000u, 0, m_TimeoutCall.get(), kAllModesMask);
}

void CX11Selections::TakeNotify(const xcb_selection_notify_event_t& event)
{
    if (!m_Transfer || m_Transfer->incremental || event.requestor != m_Window ||
        event.selection != AtomOf(m_Transfer->paste.selection))
        return;
    if (event.property == XCB_NONE) {
        // An owner that has no UTF-8 may still have Latin-1.
        if (m_Transfer->target == m_Atoms.utf8) {
            m_Transfer->target = XCB_ATOM_STRING;
            AskOwner();
        } else {
            Finish(std::nullopt);
        }
        return;
    }
    const auto reply = ReadLimited(m_Connection, m_Window, m_Atoms.transfer);
    if (reply == nullptr) {
        Finish(std::nullopt);
        return;
    }
    // Deleting the property starts an incremental transfer, and ends any other.
    xcb_delete_property(m_Connection, m_Window, m_Atoms.transfer);
    if (reply->type == m_Atoms.incremental) {
        m_Transfer->incremental = true;
        ArmTimeout();
        return;
    }
    if (reply->format != 8 || reply->bytes_after != 0 || xcb_get_property_value_length(reply.get()) < 0 ||
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) > kMaxSelectionBytes) {
        Finish(std::nullopt);
        return;
    }
    m_Transfer->type = reply->type;
    m_Transfer->data = BytesOf(*reply);
    Finish(DecodedData());
}

void CX11Selections::TakeChunk()
{
    CTransfer& transfer = *m_Transfer;
    const auto reply = ReadLimited(m_Connection, m_Window, m_Atoms.transfer);
    if (reply == nullptr) {
        Finish(std::nullopt);
        return;
    }
    // Deleting it asks for the next chunk; an empty one ends the transfer.
    xcb_delete_property(m_Connection, m_Window, m_Atoms.transfer);
    const int length = xcb_get_property_value_length(reply.get());
    if (length <= 0 && reply->bytes_after == 0) {
        Finish(transfer.tooLarge ? std::nullopt : DecodedData());
        return;
    }
    // A text that grows past the bound is dropped, but read to its end, so that its owner is done
    // with it before the next conversion.
    const bool fits = reply->format == 8 && reply->bytes_after == 0 &&
                      static_cast<std::size_t>(length) <= kMaxSelectionBytes - transfer.data.size();
    if (!fits || transfer.tooLarge) {
        transfer.tooLarge = true;
        transfer.data.clear();
    } else {
        transfer.type = reply->type;
        transfer.data += BytesOf(*reply);
    }
    ArmTimeout();
}

std::optional<std::string> CX11Selections::DecodedData() const
{
    if (m_Transfer->type == m_Atoms.utf8)
        return m_Transfer->data;
    if (m_Transfer->type == XCB_ATOM_STRING)
        return Latin1ToUTF8(m_Transfer->data);
    return std::nullopt;
}

void CX11Selections::Finish(std::optional<std::string> text)
{
    if (m_Timeout != 0)
        m_Loop->RemoveTimer(m_Timeout);
    m_Timeout = 0;
    if (!m_Transfer)
        return;
    CSelectionReceiver receiver = std::move(m_Transfer->paste.receiver);
    m_Transfer.reset();
    m_Loop->PerformCall(new CFunctionCall(
        [receiver = std::move(receiver), text = std::move(text)]() mutable { receiver(std::move(text)); }));
    StartNext();
}

}  // namespace Zephal::Desktop
