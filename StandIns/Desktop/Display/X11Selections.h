#pragma once

#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Selection.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zephal::Desktop {

class IPresenterDesktop;

// The desktop's selections on an X display, as the ICCCM has selections owned and converted: the
// clipboard is CLIPBOARD, the primary selection PRIMARY. A window of its own (never shown) owns
// them and receives what other programs send.
//
// Owning: when the desktop takes a selection, it is owned from a timestamp of the server's (the
// time of a property change of the window), and checked owned; requests for it are answered with
// the desktop's text as UTF8_STRING, with TARGETS, TIMESTAMP and MULTIPLE, and refused (property
// None) for any other target, for a request older than the ownership, and for a text beyond
// kMaxSelectionBytes or the display's largest request. When another program takes it
// (SelectionClear), the desktop loses its text.
//
// Reading: a paste converts the selection to UTF8_STRING (STRING, read as Latin-1, when the owner
// refuses that) into a property of a window of the transfer's own, taken whole or incrementally
// (INCR). A transfer ends with no text for the receiver as soon as its text passes
// kMaxSelectionBytes, on a reply of another type or format, and kTransferTimeoutMs after it began
// (in any mode of the loop) however the owner goes on: its window goes with the property, so that
// nothing the owner sends later is read or answered. A paste asked while one of the same selection
// is under way supersedes it: the transfer under way is abandoned and a new one asks the owner of
// now, for both receivers. The two selections are read side by side. Receivers are called through
// the run loop.
//
// One thread, the presenter's; the connection must outlive the object.
class CX11Selections
{
public:
    static constexpr std::uint64_t kTransferTimeoutMs = 2000;

    // Null, with the cause in error, when the display does not give what it needs.
    static std::unique_ptr<CX11Selections> Open(xcb_connection_t* connection, const xcb_screen_t& screen,
                                                IPresenterDesktop& desktop, std::shared_ptr<CRunLoop> loop,
                                                std::string& error);
    CX11Selections(const CX11Selections&) = delete;
    CX11Selections& operator=(const CX11Selections&) = delete;
    // Pastes still waiting receive none; the window goes while the connection lasts.
    ~CX11Selections();

    xcb_window_t GetWindow() const { return m_Window; }
    // Whether the display has the selection owned by the window now, as far as it was heard.
    bool Owns(ESelection selection) const { return m_OwnedSince[SelectionIndex(selection)] != 0; }

    void Take(ESelection selection);
    void Release(ESelection selection);
    void Request(ESelection selection, const CSelectionReceiver& receiver);
    // An event of the display: true when it was for the selections alone (the presenter has
    // nothing more to do with it).
    bool HandleEvent(const xcb_generic_event_t& event);

private:
    struct CAtoms
    {
        xcb_atom_t clipboard = 0;
        xcb_atom_t targets = 0;
        xcb_atom_t multiple = 0;
        xcb_atom_t timestamp = 0;
        xcb_atom_t utf8 = 0;
        xcb_atom_t incremental = 0;
        xcb_atom_t atomPair = 0;
        xcb_atom_t transfer = 0;  // the property of a transfer's window that conversions are put in
        xcb_atom_t clock = 0;     // the window's property changed to learn the server's time
    };
    // The conversion of one selection under way (defined with the code).
    struct CTransfer;

    CX11Selections(xcb_connection_t* connection, const xcb_screen_t& screen, IPresenterDesktop& desktop,
                   std::shared_ptr<CRunLoop> loop);

    xcb_atom_t AtomOf(ESelection selection) const;
    std::optional<ESelection> SelectionOf(xcb_atom_t atom) const;
    void NoteTime(const xcb_generic_event_t& event);

    // Owning.
    void TakePending(xcb_timestamp_t time);
    void TakeSelectionClear(const xcb_selection_clear_event_t& event);
    void TakeRequest(const xcb_selection_request_event_t& event);
    bool Convert(ESelection selection, xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool ConvertMultiple(ESelection selection, xcb_window_t requestor, xcb_atom_t property);

    // Reading.
    void Start(ESelection selection, std::vector<CSelectionReceiver> receivers);
    void AskOwner(const CTransfer& transfer);
    CTransfer* TransferOf(xcb_window_t window);
    void TakeNotify(const xcb_selection_notify_event_t& event);
    void TakeChunk(CTransfer& transfer);
    void Finish(CTransfer& transfer, std::optional<std::string> text);
    std::optional<std::string> DecodedData(const CTransfer& transfer) const;

    xcb_connection_t* m_Connection;
    IPresenterDesktop& m_Desktop;
    std::shared_ptr<CRunLoop> m_Loop;
    xcb_window_t m_Root;
    xcb_window_t m_Window = 0;
    CAtoms m_Atoms;
    std::size_t m_MaxSentBytes = 0;
    xcb_timestamp_t m_LastTime = XCB_CURRENT_TIME;

    std::array<xcb_timestamp_t, kSelectionCount> m_OwnedSince{};
    std::array<bool, kSelectionCount> m_TakePending{};
    bool m_ClockAsked = false;

    std::array<std::unique_ptr<CTransfer>, kSelectionCount> m_Transfers;
    // What ends a transfer that runs out of time, one for each selection.
    std::array<std::unique_ptr<Core::ICommand>, kSelectionCount> m_TimeoutCalls;
};

// Answers a selection request: tells its requestor that the conversion is in property (XCB_NONE:
// refused).
void SendSelectionNotify(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                         xcb_atom_t property);

}  // namespace Zephal::Desktop
