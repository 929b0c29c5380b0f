/*
 * An AAX_IString backed by a std::string. Set and both Assign overloads copy the text, with null
 * becoming empty. Get stays valid until the next change.
 */
#pragma once

#include "AAXHost/HostInterfaces.h"

#include <string>

namespace ZephalExt::AAXHost {

// The host's own AAX_IString, handed to the plug-in for texts it answers.
class CHostString : public AAX_IString
{
public:
    // Counts bytes of the stored text.
    uint32_t Length() const override { return static_cast<uint32_t>(m_Text.size()); }
    uint32_t MaxLength() const override { return static_cast<uint32_t>(-2); }
    const char* Get() const override { return m_Text.c_str(); }
    void Set(const char* text) override { m_Text = text ? text : ""; }
    AAX_IString& Assign(const AAX_IString& other) override
    {
        Set(other.Get());
        return *this;
    }
    AAX_IString& Assign(const char* text) override
    {
        Set(text);
        return *this;
    }

private:
    std::string m_Text;
};

}  // namespace ZephalExt::AAXHost
