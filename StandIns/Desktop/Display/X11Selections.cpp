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

// A property of any type read up to maxBytes and one 32-bit item more, so that a larger value is
// told by what remains after it (or by its length).
TReply<xcb_get_property_reply_t> ReadLimited(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                             std::size_t maxBytes)
{
    const auto items = static_cast<std::uint32_t>((maxBytes + 3) / 4 + 1);
    return Reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, items), nullptr));
}

// Whether a property read holds 8-bit items within maxBytes, all of them read.
bool IsTextWithin(const xcb_get_property_reply_t& reply, std::size_t maxBytes)
{
    const int length = xcb_get_property_value_length(&reply);
    return reply.format == 8 && reply.bytes_after == 0 && length >= 0 && static_cast<std::size_t>(length) <= maxBytes;
}

}  // namespace

struct CX11Selections::CTransfer
{
    ESelection selection = ESelection::Clipboard;
    std::vector<CSelectionReceiver> receivers;
    // The transfer's own requestor: when it goes, so does the property, and whatever the owner
    // sends it later names a window no transfer has.
    xcb_window_t window = 0;
    xcb_atom_t target = 0;
    bool incremental = false;
    xcb_atom_t type = 0;
    std::string data;
    CRunLoop::TimerId deadline = 0;
};

std::unique_ptr<CX11Selections> CX11Selections::Open(xcb_connection_t* connection, const xcb_screen_t& screen,
                                                     IPresenterDesktop& desktop, std::shared_ptr<CRunLoop> loop,
                                                     std::string& error)
{
    std::unique_ptr<CX11Selections> selections(new CX11Selections(connection, screen, desktop, std::move(loop)));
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

CX11Selections::CX11Selections(xcb_connection_t* connection, const xcb_screen_t& screen, IPresenterDesktop& desktop,
                               std::shared_ptr<CRunLoop> loop)
    : m_Connection(connection), m_Desktop(desktop), m_Loop(std::move(loop)), m_Root(screen.root)
{
    for (const ESelection selection : {ESelection::Clipboard, ESelection::Primary}) {
        m_TimeoutCalls[SelectionIndex(selection)] = std::make_unique<CFunctionCall>([this, selection] {
            if (CTransfer* transfer = m_Transfers[SelectionIndex(selection)].get()) {
                transfer->deadline = 0;
                Finish(*transfer, std::nullopt);
            }
        });
    }
}

CX11Selections::~CX11Selections()
{
    for (std::unique_ptr<CTransfer>& transfer : m_Transfers) {
        if (transfer != nullptr)
            Finish(*transfer, std::nullopt);
    }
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
        if (change.window == m_Window) {
            if (change.atom == m_Atoms.clock)
                TakePending(change.time);
            break;
        }
        CTransfer* transfer = TransferOf(change.window);
        if (transfer == nullptr)
            return false;
        if (change.atom == m_Atoms.transfer && change.state == XCB_PROPERTY_NEW_VALUE && transfer->incremental)
            TakeChunk(*transfer);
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
    // A paste of the selection under way is abandoned for a new one, whose answer all receive.
    std::vector<CSelectionReceiver> receivers;
    if (const std::unique_ptr<CTransfer>& running = m_Transfers[SelectionIndex(selection)]) {
        receivers = std::move(running->receivers);
        Finish(*running, std::nullopt);
    }
    receivers.push_back(receiver);
    Start(selection, std::move(receivers));
}

void CX11Selections::Start(ESelection selection, std::vector<CSelectionReceiver> receivers)
{
    auto transfer = std::make_unique<CTransfer>();
    transfer->selection = selection;
    transfer->receivers = std::move(receivers);
    transfer->target = m_Atoms.utf8;
    transfer->window = xcb_generate_id(m_Connection);
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(m_Connection, 0, transfer->window, m_Root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    // From the start, never later: an owner that keeps sending does not keep the paste waiting.
    const std::size_t index = SelectionIndex(selection);
    transfer->deadline =
        m_Loop->AddTimer(m_Loop->Now() + kTransferTimeoutMs * 1000000u, 0, m_TimeoutCalls[index].get(), kAllModesMask);
    m_Transfers[index] = std::move(transfer);
    AskOwner(*m_Transfers[index]);
}

void CX11Selections::AskOwner(const CTransfer& transfer)
{
    // What the owner put there before refusing would read as the next answer.
    xcb_delete_property(m_Connection, transfer.window, m_Atoms.transfer);
    xcb_convert_selection(m_Connection, transfer.window, AtomOf(transfer.selection), transfer.target, m_Atoms.transfer,
                          m_LastTime);
    xcb_flush(m_Connection);
}

CX11Selections::CTransfer* CX11Selections::TransferOf(xcb_window_t window)
{
    for (const std::unique_ptr<CTransfer>& transfer : m_Transfers) {
        if (transfer != nullptr && transfer->window == window)
            return transfer.get();
    }
    return nullptr;
}

void CX11Selections::TakeNotify(const xcb_selection_notify_event_t& event)
{
    CTransfer* transfer = TransferOf(event.requestor);
    if (transfer == nullptr || transfer->incremental || event.selection != AtomOf(transfer->selection))
        return;
    if (event.property == XCB_NONE) {
        // An owner that has no UTF-8 may still have Latin-1.
        if (transfer->target == m_Atoms.utf8) {
            transfer->target = XCB_ATOM_STRING;
            AskOwner(*transfer);
        } else {
            Finish(*transfer, std::nullopt);
        }
        return;
    }
    const auto reply = ReadLimited(m_Connection, transfer->window, m_Atoms.transfer, kMaxSelectionBytes);
    if (reply == nullptr) {
        Finish(*transfer, std::nullopt);
        return;
    }
    if (reply->type == m_Atoms.incremental) {
        // Deleting the property asks for the first chunk.
        transfer->incremental = true;
        xcb_delete_property(m_Connection, transfer->window, m_Atoms.transfer);
        return;
    }
    if (!IsTextWithin(*reply, kMaxSelectionBytes)) {
        Finish(*transfer, std::nullopt);
        return;
    }
    transfer->type = reply->type;
    transfer->data = BytesOf(*reply);
    Finish(*transfer, DecodedData(*transfer));
}

void CX11Selections::TakeChunk(CTransfer& transfer)
{
    // No more is read than the bound still takes, and one item to tell a larger chunk by.
    const std::size_t room = kMaxSelectionBytes - transfer.data.size();
    const auto reply = ReadLimited(m_Connection, transfer.window, m_Atoms.transfer, room);
    if (reply == nullptr) {
        Finish(transfer, std::nullopt);
        return;
    }
    if (xcb_get_property_value_length(reply.get()) == 0 && reply->bytes_after == 0) {
        // The empty chunk ends the text.
        Finish(transfer, DecodedData(transfer));
        return;
    }
    // A text past the bound, a chunk of other items and a type that changes end the transfer: the
    // owner is not asked for more.
    const bool sameType = transfer.data.empty() || reply->type == transfer.type;
    if (!IsTextWithin(*reply, room) || !sameType) {
        Finish(transfer, std::nullopt);
        return;
    }
    transfer.type = reply->type;
    transfer.data += BytesOf(*reply);
    // Deleting it asks for the next chunk.
    xcb_delete_property(m_Connection, transfer.window, m_Atoms.transfer);
}

std::optional<std::string> CX11Selections::DecodedData(const CTransfer& transfer) const
{
    if (transfer.type == m_Atoms.utf8)
        return transfer.data;
    if (transfer.type == XCB_ATOM_STRING)
        return Latin1ToUTF8(transfer.data);
    return std::nullopt;
}

void CX11Selections::Finish(CTransfer& transfer, std::optional<std::string> text)
{
    const std::unique_ptr<CTransfer> ended = std::move(m_Transfers[SelectionIndex(transfer.selection)]);
    if (ended->deadline != 0)
        m_Loop->RemoveTimer(ended->deadline);
    // The window takes the property with it; the owner is asked nothing more.
    if (!xcb_connection_has_error(m_Connection)) {
        xcb_destroy_window(m_Connection, ended->window);
        xcb_flush(m_Connection);
    }
    for (CSelectionReceiver& receiver : ended->receivers)
        m_Loop->PerformCall(
            new CFunctionCall([receiver = std::move(receiver), text]() mutable { receiver(std::move(text)); }));
}

}  // namespace Zephal::Desktop
