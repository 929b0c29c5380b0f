#include "SkinParser/XercesText.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <mutex>
#include <string>

namespace Zephal::SkinEngine {

using XERCES_CPP_NAMESPACE::XMLPlatformUtils;
namespace {

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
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
// locale: skin texts are UTF-8 whatever the host's locale. A lone surrogate becomes U+FFFD.
CXercesText::CXercesText(const XMLCh* text)
{
    if (text == nullptr)
        return;
    for (const XMLCh* unit = text; *unit != 0; ++unit) {
        char32_t code = *unit;
        if (IsHighSurrogate(code) && IsLowSurrogate(unit[1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(unit[1]) - 0xDC00);
            ++unit;
        } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
            code = 0xFFFD;
        }
        AppendUtf8(m_Text, code);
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
