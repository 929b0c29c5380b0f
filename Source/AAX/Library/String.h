/*
 * AAX_CString keeps its text in a std::string, so the text grows as the host or plug-in sets it;
 * both the constructor and Set turn null input into empty text.
 */
#pragma once

#include "AAXHost/HostInterfaces.h"

#include <string>

namespace ZephalExt::AAXPlugin {

using AAXHost::AAX_IString;

// The binding's string where the host expects an AAX_IString: one growable text.
class AAX_CString : public AAX_IString
{
public:
    AAX_CString() = default;
    explicit AAX_CString(const char* text) : m_Text(text ? text : "") {}
    AAX_CString(const AAX_CString& other) = default;
    AAX_CString& operator=(const AAX_CString& other) = default;
    ~AAX_CString() override = default;

    uint32_t Length() const override { return static_cast<uint32_t>(m_Text.size()); }
    // Reports 4294967294, two below 2^32; Set does not check it.
    uint32_t MaxLength() const override { return static_cast<uint32_t>(-2); }
    // The pointer is invalidated by the next Set or Assign.
    const char* Get() const override { return m_Text.c_str(); }
    void Set(const char* text) override { m_Text = text ? text : ""; }
    AAX_IString& Assign(const AAX_IString& other) override;
    AAX_IString& Assign(const char* text) override;

protected:
    std::string m_Text;
};

}  // namespace ZephalExt::AAXPlugin
