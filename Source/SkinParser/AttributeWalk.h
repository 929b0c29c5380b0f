/*
 * Walks an attribute set's name and value iterators side by side and calls visit for each pair. It
 * stops when either iterator runs out, and does nothing when the set gives no iterator.
 */
#pragma once

#include "Core/NamedAttributes.h"

#include <memory>

namespace Zephal::SkinEngine {

// Calls visit(name, value) for every attribute, in the set's iteration order.
template <class TVisit>
void ForEachAttribute(const Containers::IConstNamedAttributes& attributes, const TVisit& visit)
{
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes.GetNamesIterator());
    const std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.GetValuesIterator());
    if (names == nullptr || values == nullptr)
        return;
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        visit(names->GetValue(), values->GetValue());
}

}  // namespace Zephal::SkinEngine
