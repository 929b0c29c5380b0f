#pragma once
// Stores a picture named by an element's attributes into any drawer that takes opaque and alpha
// images at an index (a state slot or a frame part). Used on the thread that parses the skin.

#include "SkinUI/SkinUIElementsHandler.h"

#include <cstdint>
#include <memory>

namespace Zephal::SkinEngine {

// False, the target unchanged, when the name parts resolve to no picture.
template <class Target>
bool StoreImage(CSkinUIElementsHandler& handler, Target& target, const Containers::IConstNamedAttributes& attributes,
                const CNameParts& parts, int index)
{
    constexpr std::uint8_t kFullOpacity = 255;
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mask = nullptr;
    const bool alpha = handler.LoadImageAttributes(attributes, parts, image, mask);
    const std::unique_ptr<Graphics::ISharedImage> imageReference{image};
    const std::unique_ptr<Graphics::ISharedBitmap> maskReference{mask};
    if (image == nullptr)
        return false;
    if (alpha)
        target.SetAlphaImage(index, *image, mask, kFullOpacity);
    else
        target.SetImage(index, *image, mask);
    return true;
}

}  // namespace Zephal::SkinEngine
