#pragma once
// Small readers of attribute texts shared by the model factory's element handlers.

#include "Core/CharString.h"
#include "Core/CharStringTokenizer.h"

#include <string>

namespace Zephal::SkinEngine {

// The text, or null when it is missing or empty.
inline const char* NonEmptyText(const char* text)
{
    return text != nullptr && *text != '\0' ? text : nullptr;
}

// An attribute or published key behind its prefix (null: none), e.g. "x_" + "zoom"; short enough,
// as such names are, to stay in the string's own buffer.
inline std::string Prefixed(const char* prefix, const char* key)
{
    return std::string(prefix != nullptr ? prefix : "") + key;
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
