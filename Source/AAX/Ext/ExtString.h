#pragma once

#include "AAX/Library/String.h"

namespace ZephalExt::AAXPlugin {

// The extension layer's string, used for every text exchanged with parameters and the host.
class AAXExtString : public AAX_CString
{
public:
    AAXExtString() = default;
    explicit AAXExtString(const char* text) : AAX_CString(text) {}
    explicit AAXExtString(const AAX_IString& other) : AAX_CString(other.Get()) {}
    AAXExtString(const AAXExtString& other) = default;
    AAXExtString& operator=(const AAXExtString& other) = default;

    void AssignString(const AAXExtString& other) { m_Text = other.m_Text; }
    void Append(const char* text)
    {
        if (text)
            m_Text += text;
    }
    const char* CStr() const { return m_Text.c_str(); }
};

// Reads one number at the start of text (leading blanks skipped, C locale, trailing text ignored).
// false and 0.0 when the text does not begin with a number.
bool TextToDouble(const AAXExtString& text, double& value);

}  // namespace ZephalExt::AAXPlugin
