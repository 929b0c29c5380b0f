/*
 * A second X client for tests, which owns and asks for selections over its own xcb connection and
 * input-only window. Serve polls pending events and hands each to Handle. Handle answers selection
 * requests from the offers set by Own, marks lost selections, stores the result of a conversion,
 * records server time and feeds incremental transfers. Nothing runs in the background, so callers
 * must call Serve again and again to send answers and take in replies. AskConversion starts a
 * request whose result lands in m_Conversion once Serve sees the notify.
 */
#include "SelectionClient.h"

#include "Desktop/Display/X11Selections.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace Zephal::Desktop::Testing {

namespace {

// Wraps an xcb reply in a unique_ptr that frees it with std::free; a null reply stays null.
template <class T>
std::unique_ptr<T, decltype(&std::free)> Reply(T* reply)
{
    return std::unique_ptr<T, decltype(&std::free)>(reply, &std::free);
}

}  // namespace

std::vector<std::uint32_t> CSelectionClient::CConversion::Items() const
{
    // Reads the data as 32-bit items and drops any tail shorter than four bytes, e.g. 10 bytes
    // give 2 items.
    std::vector<std::uint32_t> items(data.size() / 4);
    std::memcpy(items.data(), data.data(), items.size() * 4);
    return items;
}

CSelectionClient::CSelectionClient(const std::string& display)
{
    m_Connection = xcb_connect(display.c_str(), nullptr);
    // After a failed connect the window and property stay unset, and IsConnected reports the
    // failure.
    if (xcb_connection_has_error(m_Connection))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_Connection)).data;
    m_Window = xcb_generate_id(m_Connection);
    // Property-change events on this window are how ServerTime learns the time.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_Connection, 0, m_Window, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    // Conversions asked by this client are delivered into this property.
    m_Property = Atom("TEST_SELECTION");
}

CSelectionClient::~CSelectionClient()
{
    if (m_Connection != nullptr)
        xcb_disconnect(m_Connection);
}

bool CSelectionClient::IsConnected() const
{
    return m_Connection != nullptr && xcb_connection_has_error(m_Connection) == 0;
}

xcb_atom_t CSelectionClient::Atom(const std::string& name)
{
    const auto reply = Reply(xcb_intern_atom_reply(
        m_Connection, xcb_intern_atom(m_Connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    // Gives XCB_NONE when the server returns no reply.
    return reply != nullptr ? reply->atom : XCB_NONE;
}

std::string CSelectionClient::AtomName(xcb_atom_t atom)
{
    const auto reply = Reply(xcb_get_atom_name_reply(m_Connection, xcb_get_atom_name(m_Connection, atom), nullptr));
    if (reply == nullptr)
        return {};
    return std::string(xcb_get_atom_name_name(reply.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

xcb_window_t CSelectionClient::OwnerOf(const std::string& selection)
{
    const auto reply = Reply(
        xcb_get_selection_owner_reply(m_Connection, xcb_get_selection_owner(m_Connection, Atom(selection)), nullptr));
    return reply != nullptr ? reply->owner : XCB_NONE;
}

// The server's time now: that of a change of a property of the client's window.
xcb_timestamp_t CSelectionClient::ServerTime()
{
    // Cleared first so a time from an earlier call is not taken.
    m_Time.reset();
    // Appending zero items changes nothing, but the server still sends a PropertyNotify that
    // carries its timestamp.
    xcb_change_property(m_Connection, XCB_PROP_MODE_APPEND, m_Window, Atom("TEST_CLOCK"), XCB_ATOM_INTEGER, 32, 0,
                        nullptr);
    xcb_flush(m_Connection);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_Time && std::chrono::steady_clock::now() < deadline) {
        Serve();
        if (!m_Time)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // If no notify arrives within 5 seconds, XCB_CURRENT_TIME is returned.
    return m_Time.value_or(XCB_CURRENT_TIME);
}

bool CSelectionClient::Own(const std::string& selection, const COffer& offer)
{
    const xcb_atom_t atom = Atom(selection);
    m_Offers[atom] = offer;
    m_Lost[atom] = false;
    // Ownership is claimed with a real server time, and success is checked by asking the server
    // who owns the selection now.
    xcb_set_selection_owner(m_Connection, m_Window, atom, ServerTime());
    return OwnerOf(selection) == m_Window;
}

bool CSelectionClient::HasLost(const std::string& selection) const
{
    for (const auto& [atom, lost] : m_Lost) {
        // m_Lost is keyed by atom, so each atom's name is fetched from the server for comparison;
        // the cast is there because AtomName is not const.
        if (lost && const_cast<CSelectionClient*>(this)->AtomName(atom) == selection)
            return true;
    }
    return false;
}

void CSelectionClient::Serve()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_Connection)) {
        Handle(*event);
        std::free(event);
    }
    xcb_flush(m_Connection);
}

void CSelectionClient::Handle(const xcb_generic_event_t& event)
{
    // The top bit marks events sent by another client, so it is masked off to match those as well.
    switch (event.response_type & 0x7F) {
    case XCB_SELECTION_REQUEST:
        Answer(reinterpret_cast<const xcb_selection_request_event_t&>(event));
        break;
    case XCB_SELECTION_CLEAR:
        m_Lost[reinterpret_cast<const xcb_selection_clear_event_t&>(event).selection] = true;
        break;
    case XCB_SELECTION_NOTIFY: {
        const auto& notice = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
        if (notice.property == XCB_NONE) {
            // A refused conversion stores a CConversion whose first field is true and that carries
            // no data.
            m_Conversion = CConversion{true, {}, 0, {}};
        } else {
            m_Conversion = ReadProperty(AtomName(notice.property));
            // Deleting the property after reading it tells the owner the data was taken.
            xcb_delete_property(m_Connection, m_Window, notice.property);
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (change.window == m_Window && change.atom == Atom("TEST_CLOCK")) {
            m_Time = change.time;
            break;
        }
        // A deletion of a sending's property by its requestor asks for the next chunk; sendings
        // marked done are dropped after the loop.
        for (CSending& sending : m_Sending) {
            if (!sending.done && change.window == sending.requestor && change.atom == sending.property &&
                change.state == XCB_PROPERTY_DELETE)
                SendNextChunk(sending);
        }
        std::erase_if(m_Sending, [](const CSending& sending) { return sending.done; });
        break;
    }
    default:
        break;
    }
}

void CSelectionClient::Answer(const xcb_selection_request_event_t& request)
{
    // Every request is counted, also those left unanswered.
    ++m_Requests;
    const auto offer = m_Offers.find(request.selection);
    // Unknown selections and silent offers get no notify at all, so the requester is left waiting.
    if (offer == m_Offers.end() || offer->second.silent)
        return;
    const COffer& what = offer->second;
    const std::string target = AtomName(request.target);
    xcb_atom_t property = request.property;
    // Text goes out only for the target that matches the offer: UTF8_STRING normally, STRING when
    // latin1Only.
    const bool asksText = (target == "UTF8_STRING" && !what.latin1Only) || (target == "STRING" && what.latin1Only);
    if (target == "TARGETS") {
        const xcb_atom_t targets[] = {Atom("TARGETS"), Atom(what.latin1Only ? "STRING" : "UTF8_STRING")};
        xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 2,
                            targets);
    } else if (asksText && what.chunk > 0) {
        // Incremental: the size first, then a chunk after each deletion of the property.
        const auto size = static_cast<std::uint32_t>(what.text.size());
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // The requestor's window is made to report property changes to this client, so its
        // deletions drive SendNextChunk.
        xcb_change_window_attributes(m_Connection, request.requestor, XCB_CW_EVENT_MASK, &events);
        // The INCR property holds the total size as one 32-bit item.
        xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, request.requestor, property, Atom("INCR"), 32, 1,
                            &size);
        m_Sending.push_back(
            {request.requestor, property, Atom(what.type), what.format, what.text, 0, what.chunk, what.endless, false});
    } else if (asksText) {
        // The item count is bytes divided by bytes per item, e.g. 12 bytes at format 32 make 3
        // items.
        const int unit = what.format / 8;
        xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, request.requestor, property, Atom(what.type),
                            static_cast<std::uint8_t>(what.format), static_cast<std::uint32_t>(what.text.size() / unit),
                            what.text.data());
    } else {
        // Unsupported targets get a notify with property None, which the requester reads as a
        // refusal.
        property = XCB_NONE;
    }
    // Each request that got past the checks above ends with a SelectionNotify to the requestor
    // naming the property or None.
    Zephal::Desktop::SendSelectionNotify(m_Connection, request, property);
}

void CSelectionClient::SendNextChunk(CSending& sending)
{
    std::string bytes;
    if (sending.endless) {
        // An endless sending repeats its data to fill each chunk, e.g. data "abc" with chunk 5
        // sends "abcab", so its chunks are never empty unless the data is.
        while (bytes.size() < sending.chunk && !sending.data.empty())
            bytes += sending.data.substr(0, sending.chunk - bytes.size());
    } else {
        // Otherwise the next piece starts at sent; once sent reaches the size, substr returns an
        // empty string.
        bytes = sending.data.substr(sending.sent, sending.chunk);
    }
    const int unit = sending.format / 8;
    xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, sending.requestor, sending.property, sending.type,
                        static_cast<std::uint8_t>(sending.format), static_cast<std::uint32_t>(bytes.size() / unit),
                        bytes.data());
    sending.sent += bytes.size();
    ++m_Chunks;
    m_ChunkBytes += bytes.size();
    // The empty chunk ends the transfer.
    sending.done = bytes.empty();
}

void CSelectionClient::AskConversion(const std::string& selection, const std::string& target, xcb_timestamp_t time,
                                     const std::vector<std::string>& multiplePairs)
{
    m_Conversion.reset();
    // Old data is removed first so a stale value cannot be read as the answer.
    xcb_delete_property(m_Connection, m_Window, m_Property);
    // For a MULTIPLE request, the target and property atom pairs are put in the property first,
    // where the owner reads them.
    if (!multiplePairs.empty()) {
        std::vector<xcb_atom_t> pairs;
        for (const std::string& name : multiplePairs)
            pairs.push_back(Atom(name));
        xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, m_Window, m_Property, Atom("ATOM_PAIR"), 32,
                            static_cast<std::uint32_t>(pairs.size()), pairs.data());
    }
    xcb_convert_selection(m_Connection, m_Window, Atom(selection), Atom(target), m_Property, time);
    xcb_flush(m_Connection);
}

CSelectionClient::CConversion CSelectionClient::ReadProperty(const std::string& name)
{
    const auto reply = Reply(xcb_get_property_reply(
        m_Connection, xcb_get_property(m_Connection, 0, m_Window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 22),
        nullptr));
    CConversion conversion;
    if (reply == nullptr)
        return conversion;
    // A property whose type is None yields an empty type name.
    conversion.type = reply->type != XCB_NONE ? AtomName(reply->type) : std::string();
    conversion.format = reply->format;
    conversion.data.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    return conversion;
}

}  // namespace Zephal::Desktop::Testing
