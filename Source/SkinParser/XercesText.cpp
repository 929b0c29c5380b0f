#include "SkinParser/XercesText.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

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
        // Skin texts are mostly ASCII and short: runs of it are copied as they stand, in one pass.
        while (*unit != 0 && *unit < 0x80)
            out.push_back(static_cast<char>(*unit++));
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
