#pragma once
// Small readers of attribute texts shared by the model factory's element handlers.

#include "Core/CharString.h"
#include "Core/CharStringTokenizer.h"

#include <string>
#include <string_view>

namespace Zephal::SkinEngine {

// The text, or null when it is missing or empty.
inline const char* NonEmptyText(const char* text)
{
    return text != nullptr && *text != '\0' ? text : nullptr;
}

// An attribute or published key behind its prefix (null: none), e.g. "x_" + "zoom", in a buffer of
// its own for the usual lengths: reading an element's attributes builds many such names.
class CPrefixedName
{
public:
    CPrefixedName(const char* prefix, const char* key)
    {
        const std::string_view head(prefix != nullptr ? prefix : "");
        const std::string_view tail(key != nullptr ? key : "");
        if (head.size() + tail.size() < sizeof m_Local) {
            head.copy(m_Local, head.size());
            tail.copy(m_Local + head.size(), tail.size());
            m_Local[head.size() + tail.size()] = '\0';
        } else {
            m_Large.append(head).append(tail);
            m_Text = m_Large.c_str();
        }
    }
    CPrefixedName(const CPrefixedName&) = delete;
    CPrefixedName& operator=(const CPrefixedName&) = delete;

    const char* c_str() const { return m_Text; }

private:
    char m_Local[48];
    std::string m_Large;
    const char* m_Text = m_Local;
};

inline CPrefixedName Prefixed(const char* prefix, const char* key)
{
    return CPrefixedName(prefix, key);
}

// Visits each piece of a ';'-separated list, empty pieces included; nothing for a null or empty text.
template <class Visit>
void ForEachListItem(const char* list, Visit visit)
{
    if (list == nullptr || *list == '\0')
        return;
    const Core::CCharString text(list);
    Core::CCharStringTokenizer tokens(text, ';');
    for (tokens.First(); !tokens.IsEnd(); tokens.Next())
        visit(tokens.GetToken().GetString());
}

}  // namespace Zephal::SkinEngine
