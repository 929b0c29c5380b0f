#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <string>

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
