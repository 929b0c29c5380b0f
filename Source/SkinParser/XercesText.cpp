#include "SkinParser/XercesText.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <algorithm>
#include <mutex>
#include <string>

namespace Zephal::SkinEngine {

using XERCES_CPP_NAMESPACE::XMLPlatformUtils;
namespace {

// Writes code's UTF-8 form (at most four bytes) at out; answers the bytes written.
size_t EncodeUtf8(char32_t code, char* out)
{
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// Converted here rather than by the library's transcoders, whose narrow form follows the process
// locale: skin texts are UTF-8 whatever the host's locale.
void AppendXercesText(const XMLCh* text, std::string& out)
{
    if (text == nullptr)
        return;
    const XMLCh* unit = text;
    for (;;) {
        // Skin texts are mostly ASCII: runs of it are narrowed into a buffer on the stack and
        // appended in blocks, rather than character by character.
        char ascii[256];
        size_t length = 0;
        while (length < sizeof ascii && static_cast<XMLCh>(unit[length] - 1) < 0x7F) {
            ascii[length] = static_cast<char>(unit[length]);
            ++length;
        }
        out.append(ascii, length);
        unit += length;
        if (length == sizeof ascii)
            continue;
        if (*unit == 0)
            return;
        char32_t code = *unit;
        if (IsHighSurrogate(code) && IsLowSurrogate(unit[1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(unit[1]) - 0xDC00);
            ++unit;
        } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
            code = 0xFFFD;
        }
        ++unit;
        char encoded[4];
        out.append(encoded, EncodeUtf8(code, encoded));
    }
}

const CXercesNameTable::CName* CXercesNameTable::Find(const XMLCh* name)
{
    if (name == nullptr)
        return nullptr;
    // FNV-1a over the UTF-16 units, which are the name's bytes for the ASCII names kept.
    std::uint32_t hash = 2166136261u;
    const XMLCh* unit = name;
    for (; static_cast<XMLCh>(*unit - 1) < 0x7F; ++unit)
        hash = (hash ^ *unit) * 16777619u;
    const size_t length = static_cast<size_t>(unit - name);
    if (*unit != 0 || length > kMaxNameLength)
        return nullptr;
    return Lookup(name, length, hash);
}

const CXercesNameTable::CName* CXercesNameTable::GuessFirstTime(const XMLCh* name, size_t place)
{
    m_Guesses.resize(kPlaces, nullptr);
    return m_Guesses[place] = Find(name);
}

const CXercesNameTable::CName* CXercesNameTable::FindText(std::string_view name)
{
    // The same hash as Find's, so that a name has one entry whichever way it arrives.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        const auto unit = static_cast<unsigned char>(c);
        if (unit - 1u >= 0x7Fu)
            return nullptr;
        hash = (hash ^ unit) * 16777619u;
    }
    if (name.size() > kMaxNameLength)
        return nullptr;
    return Lookup(name.data(), name.size(), hash);
}

template <class TUnit>
const CXercesNameTable::CName* CXercesNameTable::Lookup(const TUnit* name, size_t length, std::uint32_t hash)
{
    const size_t mask = m_Slots.size() - 1;
    for (size_t slot = hash & mask; !m_Slots.empty() && m_Slots[slot] != nullptr; slot = (slot + 1) & mask) {
        const CName& kept = *m_Slots[slot];
        if (kept.hash != hash || kept.text.size() != length)
            continue;
        size_t same = 0;
        while (same < length && static_cast<unsigned char>(kept.text[same]) == static_cast<XMLCh>(name[same]))
            ++same;
        if (same == length)
            return &kept;
    }
    return Add(name, length, hash);
}

template <class TUnit>
const CXercesNameTable::CName* CXercesNameTable::Add(const TUnit* name, size_t length, std::uint32_t hash)
{
    if (m_Names.size() >= kMaxNames)
        return nullptr;
    // Slots stay at most half full.
    if (2 * (m_Names.size() + 1) > m_Slots.size())
        Rehash(std::max<size_t>(64, 2 * m_Slots.size()));
    CName& added = m_Names.emplace_back(CName{std::string(length, '\0'), std::uint32_t(m_Names.size()), hash});
    std::transform(name, name + length, added.text.begin(), [](TUnit unit) { return static_cast<char>(unit); });
    Place(added);
    return &added;
}

void CXercesNameTable::Rehash(size_t slotCount)
{
    m_Slots.assign(slotCount, nullptr);
    for (const CName& kept : m_Names)
        Place(kept);
}

void CXercesNameTable::Place(const CName& name)
{
    const size_t mask = m_Slots.size() - 1;
    size_t slot = name.hash & mask;
    while (m_Slots[slot] != nullptr)
        slot = (slot + 1) & mask;
    m_Slots[slot] = &name;
}

namespace {

// The XML library keeps process-wide state; its initialisation is guarded here, once per process.
class CXercesUseCount
{
public:
    static CXercesUseCount& Instance()
    {
        static CXercesUseCount instance;
        return instance;
    }

    bool Acquire()
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Count == 0) {
            try {
                XMLPlatformUtils::Initialize("en_US");
            } catch (...) {
                return false;
            }
        }
        ++m_Count;
        return true;
    }

    void Release()
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Count > 0 && --m_Count == 0)
            XMLPlatformUtils::Terminate();
    }

private:
    std::mutex m_Mutex;
    int m_Count = 0;
};

}  // namespace

CXercesUse::CXercesUse() : m_Ready(CXercesUseCount::Instance().Acquire())
{
}

CXercesUse::~CXercesUse()
{
    if (m_Ready)
        CXercesUseCount::Instance().Release();
}

}  // namespace Zephal::SkinEngine
