#pragma once
// The five state pictures of a drawer whose slots are the pushable widget states. Used on the thread
// that parses the skin.

#include "SkinUI/SkinImageStore.h"
#include "SkinUI/SkinUIElementsHandler.h"
#include "Widgets/Common/PushableWidgetState.h"

#include <utility>

namespace Zephal::SkinEngine {

// The pictures named by the base name and its "_disabled", "_hover", "_focus" and "_pushed" variants,
// in that order; a missing one leaves its slot as it was.
template <class Target>
void SetStateImages(CSkinUIElementsHandler& handler, Target& target,
                    const Containers::IConstNamedAttributes& attributes, const char* baseName)
{
    using namespace DataModel::GUIWidgets::PushableWidget;
    const std::pair<int, const char*> states[] = {
        {kDisabled, "_disabled"}, {kMouseOver, "_hover"}, {kFocused, "_focus"}, {kPushed, "_pushed"}};
    StoreImage(handler, target, attributes, MakeNameParts({baseName}), kNormal);
    for (const auto& [index, suffix] : states)
        StoreImage(handler, target, attributes, MakeNameParts({baseName, suffix}), index);
}

}  // namespace Zephal::SkinEngine
