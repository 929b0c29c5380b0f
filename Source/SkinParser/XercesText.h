#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Zephal::SkinEngine {

// Appends the UTF-8 form of one of the XML library's UTF-16 texts to out, whatever the process
// locale; a null text appends nothing, a lone surrogate becomes U+FFFD.
void AppendXercesText(const XMLCh* text, std::string& out);

// A UTF-8 copy of one of the XML library's UTF-16 texts, whatever the process locale. A null or
// untranscodable text reads as "".
class CXercesText
{
public:
    explicit CXercesText(const XMLCh* text) { AppendXercesText(text, m_Text); }
    CXercesText(const CXercesText&) = delete;
    CXercesText& operator=(const CXercesText&) = delete;
    ~CXercesText() = default;

    const char* Get() const { return m_Text.c_str(); }

private:
    std::string m_Text;
};

// The element and attribute names a parser has met, each converted from the XML library's UTF-16
// once: a name met again is found by its UTF-16 text rather than converted again, and its number
// lets a reading's record store each distinct name once. Only ASCII names of at most
// kMaxNameLength characters are kept, at most kMaxNames of them (a hostile file's names stay
// bounded); Find answers null for any other name, which the caller converts itself.
// Used by the parsing thread only.
class CXercesNameTable
{
public:
    static constexpr std::uint32_t kMaxNames = 1024;
    static constexpr size_t kMaxNameLength = 64;

    struct CName
    {
        std::string text;
        std::uint32_t number;  // 0 for the first name kept, 1 for the next, ...
        std::uint32_t hash;
    };

    // The kept name, added when new; null when the name is not kept. Entries never move.
    const CName* Find(const XMLCh* name);
    // The same for a UTF-8 text (a name the skin language derives, such as a definition's base type).
    const CName* FindText(std::string_view name);
    // The name kept under number, which Find or FindText answered.
    const CName& At(std::uint32_t number) const { return m_Names[number]; }
    size_t GetCount() const { return m_Names.size(); }
    // The same, trying first the name met last time at the same place (a number the caller gives,
    // below kPlaces): a name met again where it was is recognised by one comparison, unhashed.
    static constexpr size_t kPlaces = 4096;
    const CName* Find(const XMLCh* name, size_t place)
    {
        if (place >= m_Guesses.size()) [[unlikely]]
            return place < kPlaces ? GuessFirstTime(name, place) : Find(name);
        const CName* guess = m_Guesses[place];
        if (guess != nullptr && name != nullptr && Matches(*guess, name)) [[likely]]
            return guess;
        return m_Guesses[place] = Find(name);
    }
    // Makes the numbered name the first guess at place.
    void Expect(size_t place, std::uint32_t number)
    {
        if (place < m_Guesses.size() && number < m_Names.size())
            m_Guesses[place] = &m_Names[number];
    }

private:
    static bool Matches(const CName& kept, const XMLCh* name)
    {
        // Kept texts hold no null character: a shorter name differs at its end, unread beyond.
        const size_t length = kept.text.size();
        for (size_t i = 0; i < length; ++i) {
            if (name[i] != static_cast<unsigned char>(kept.text[i]))
                return false;
        }
        return name[length] == 0;
    }
    const CName* GuessFirstTime(const XMLCh* name, size_t place);

    template <class TUnit>
    const CName* Lookup(const TUnit* name, size_t length, std::uint32_t hash);
    template <class TUnit>
    const CName* Add(const TUnit* name, size_t length, std::uint32_t hash);
    void Rehash(size_t slotCount);
    void Place(const CName& name);

    std::deque<CName> m_Names;
    // Open addressing, a power of two long: the names by hash, null for an empty slot.
    std::vector<const CName*> m_Slots;
    // By place, the name met there last (null for none).
    std::vector<const CName*> m_Guesses;
};

// Holds one use of the XML library, which must be initialised before any reader exists and
// terminated after the last one is gone. Uses are counted process-wide under a lock, so parsers on
// several threads share one initialisation. Any thread; locks; may allocate.
class CXercesUse
{
public:
    CXercesUse();
    CXercesUse(const CXercesUse&) = delete;
    CXercesUse& operator=(const CXercesUse&) = delete;
    ~CXercesUse();

    // False when the library failed to initialise (nothing may be read then).
    bool IsReady() const { return m_Ready; }

private:
    bool m_Ready = false;
};

}  // namespace Zephal::SkinEngine
