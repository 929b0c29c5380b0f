#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zephal::Desktop::Testing {

// Another program of the display, as the clipboard tests need one: it owns selections and answers
// their requests as its offer says (also wrongly, slowly or not at all), and converts selections
// others own. Nothing happens unless Serve runs: a test calls it while its own loop runs.
class CSelectionClient
{
public:
    // What the client answers for a selection it owns.
    struct COffer
    {
        std::string text;
        // The type and format it answers a request for text with.
        std::string type = "UTF8_STRING";
        int format = 8;
        // Above 0: sent incrementally (INCR) in chunks of this size (and of the type and format).
        std::size_t chunk = 0;
        // It answers nothing at all.
        bool silent = false;
        // It has only Latin-1: requests for UTF8_STRING are refused, STRING answered.
        bool latin1Only = false;
        // Incrementally, the text over and over without end.
        bool endless = false;
    };
    // What a conversion the client asked for gave.
    struct CConversion
    {
        bool refused = false;
        std::string type;
        int format = 0;
        std::string data;
        std::vector<std::uint32_t> Items() const;
    };

    explicit CSelectionClient(const std::string& display);
    CSelectionClient(const CSelectionClient&) = delete;
    CSelectionClient& operator=(const CSelectionClient&) = delete;
    ~CSelectionClient();

    bool IsConnected() const;
    xcb_atom_t Atom(const std::string& name);
    std::string AtomName(xcb_atom_t atom);
    xcb_window_t OwnerOf(const std::string& selection);

    // Takes the selection with the offer; false when the server did not make it the owner.
    bool Own(const std::string& selection, const COffer& offer);
    // Whether a SelectionClear told it that another took the selection.
    bool HasLost(const std::string& selection) const;
    // Answers the requests, clears and transfer steps that came.
    void Serve();
    int GetRequestCount() const { return m_Requests; }
    // The chunks and their bytes sent incrementally so far, to any requestor.
    std::size_t GetChunkCount() const { return m_Chunks; }
    std::size_t GetChunkBytes() const { return m_ChunkBytes; }

    // Asks the selection's owner to convert it into a property of the client's window (time 0:
    // the current time), after writing the given pairs there for MULTIPLE.
    void AskConversion(const std::string& selection, const std::string& target, xcb_timestamp_t time = 0,
                       const std::vector<std::string>& multiplePairs = {});
    // The answer, once it came (Serve reads it).
    const std::optional<CConversion>& GetConversion() const { return m_Conversion; }
    // A property of the client's window as it is now.
    CConversion ReadProperty(const std::string& name);

private:
    // An incremental transfer to a requestor.
    struct CSending
    {
        xcb_window_t requestor = 0;
        xcb_atom_t property = 0;
        xcb_atom_t type = 0;
        int format = 8;
        std::string data;
        std::size_t sent = 0;
        std::size_t chunk = 0;
        bool endless = false;
        bool done = false;
    };

    void Handle(const xcb_generic_event_t& event);
    void Answer(const xcb_selection_request_event_t& request);
    void SendNextChunk(CSending& sending);
    xcb_timestamp_t ServerTime();

    xcb_connection_t* m_Connection = nullptr;
    xcb_window_t m_Window = 0;
    std::map<xcb_atom_t, COffer> m_Offers;
    std::map<xcb_atom_t, bool> m_Lost;
    std::vector<CSending> m_Sending;
    std::optional<CConversion> m_Conversion;
    xcb_atom_t m_Property = 0;
    std::optional<xcb_timestamp_t> m_Time;
    int m_Requests = 0;
    std::size_t m_Chunks = 0;
    std::size_t m_ChunkBytes = 0;
};

}  // namespace Zephal::Desktop::Testing
