/*
 * Maps a dead-key keysym onto an unused key code of the X display for the lifetime of a CDeadKey
 * and clears it again on destruction. The constructor reads the whole keyboard mapping, picks the
 * highest key code whose keysyms are all zero and writes the keysym there. IsMapped tells whether
 * such a code was found; if none was, nothing is changed.
 */
#pragma once

#include "XServer.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Zephal::Desktop::Testing {

// A dead key (acute unless told) put on a free key code of the shared display for one test, and
// taken off after.
class CDeadKey
{
public:
    explicit CDeadKey(CXClient& client, xcb_keysym_t keysym = XKB_KEY_dead_acute) : m_Client(client)
    {
        const xcb_setup_t* setup = xcb_get_setup(client.Get());
        const int first = setup->min_keycode;
        const int count = setup->max_keycode - first + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
            xcb_get_keyboard_mapping_reply(client.Get(),
                                           xcb_get_keyboard_mapping(client.Get(), static_cast<xcb_keycode_t>(first),
                                                                    static_cast<std::uint8_t>(count)),
                                           nullptr),
            &std::free);
        if (reply == nullptr)
            return;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
        // Scans from the highest code down and stops at the first free one; index 0, the lowest
        // code, is never taken.
        for (int code = count - 1; code > 0 && m_Code == 0; --code) {
            bool free = true;
            for (int i = 0; i < reply->keysyms_per_keycode; ++i)
                free = free && symbols[code * reply->keysyms_per_keycode + i] == 0;
            if (free)
                m_Code = static_cast<xcb_keycode_t>(first + code);
        }
        Map(keysym);
    }
    // Mapping keysym 0 clears the key again.
    ~CDeadKey() { Map(0); }
    bool IsMapped() const { return m_Code != 0; }

private:
    void Map(xcb_keysym_t keysym)
    {
        if (m_Code == 0)
            return;
        // Writes one keysym for one key code, and Sync follows so the change is in place before
        // the test goes on.
        xcb_change_keyboard_mapping(m_Client.Get(), 1, m_Code, 1, &keysym);
        m_Client.Sync();
    }

    CXClient& m_Client;
    xcb_keycode_t m_Code = 0;
};

}  // namespace Zephal::Desktop::Testing
