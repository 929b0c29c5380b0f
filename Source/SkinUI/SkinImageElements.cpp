// Images named by elements: resolved with their state variants, merged with their masks, given hit
// masks, and stored into drawers; the IMAGE and IMAGE_GROUP_BOX elements.

#include "Core/AttributeReaders.h"
#include "GUI/GraphicsLightWidget.h"
#include "Graphics/GraphicResourcesManager.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinImageStore.h"
#include "SkinUI/SkinUIElementsHandler.h"
#include "Widgets/Images/ImageGroupBox.h"
#include "Widgets/Images/PushableImageWidgetGraphics.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace Zephal::SkinEngine {

using Containers::IsAttributeEqual;
using DataModel::GUIWidgets::CImageGroupBoxGraphics;
using DataModel::GUIWidgets::CPushableImageWidgetGraphics;

namespace {

// A path the parser returned (a new array), freed with the holder.
using CPath = std::unique_ptr<char[]>;

// The one picture of an image drawer, seen as a target with indexes.
class CSingleImageTarget
{
public:
    explicit CSingleImageTarget(Graphics::CImageGraphics& drawer) : m_Drawer(drawer) {}
    void SetImage(int, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask)
    {
        m_Drawer.SetImage(image, mask);
    }
    void SetAlphaImage(int, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                       std::uint8_t opacity)
    {
        m_Drawer.SetAlphaImage(image, mask, opacity);
    }

private:
    Graphics::CImageGraphics& m_Drawer;
};

}  // namespace

bool CSkinUIElementsHandler::LoadImageAttributes(const Attributes& attributes, const CNameParts& parts,
                                                 Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& hitMask)
{
    image = nullptr;
    hitMask = nullptr;
    if (m_Parser == nullptr || m_Resources == nullptr)
        return false;
    const CPath path{m_Parser->ResolveFirstFileAttribute(attributes, parts)};
    if (path == nullptr)
        return false;
    const CPath maskPath{m_Parser->ResolveStateImageAttribute(attributes, parts, MakeNameParts({"_mask"}))};
    const char* mask = maskPath != nullptr ? maskPath.get() : "";
    const CPath mouseMaskPath{
        m_Parser->ResolveStateImageAttribute(attributes, parts, MakeNameParts({"_mouse", "_mask"}))};
    // A picture the window's budget cannot hold, with the picture its mouse mask is read from, is
    // refused from their headers, before they are decoded.
    if (!CanDecodePicture(GetNewPictureBytes(path.get(), mask, mouseMaskPath.get()), path.get()))
        return false;
    bool alpha = false;
    std::unique_ptr<Graphics::ISharedImage> picture{m_Resources->GetCombinedImage(path.get(), mask, &alpha)};
    if (picture == nullptr)
        return false;
    // The hit mask is read from a picture that stays with it: the mouse mask's, else the picture's
    // own alpha (that of its file, before any mask was combined in).
    const char* hitPath = mouseMaskPath != nullptr ? mouseMaskPath.get() : path.get();
    std::unique_ptr<Graphics::ISharedBitmap> hit;
    if (mouseMaskPath != nullptr)
        hit.reset(m_Resources->GetMaskBitmap(hitPath));
    else if (alpha)
        hit.reset(m_Resources->GetAlphaBitmap(hitPath));
    const std::unique_ptr<Graphics::ISharedImage> hitPicture{hit != nullptr ? m_Resources->GetImage(hitPath, nullptr)
                                                                            : nullptr};
    if (!ChargePicture(*picture, hitPicture.get(), path.get())) {
        // Past the window's budget the picture is left out, and its memory freed unless another
        // window shows it.
        hit.reset();
        picture.reset();
        m_Resources->Purge(false);
        return false;
    }
    // What was decoded only to be combined goes now, unless it is shown or read as a hit mask.
    if (*mask != '\0') {
        m_Resources->ReleaseUnusedImage(path.get());
        m_Resources->ReleaseUnusedImage(mask);
    }
    image = picture.release();
    hitMask = hit.release();
    return alpha;
}

std::uint64_t CSkinUIElementsHandler::GetNewPictureBytes(const char* path, const char* mask,
                                                         const char* mouseMask) const
{
    const std::uint64_t bytes = m_Resources->GetNewImageBytes(path, mask);
    const bool counted = mouseMask == nullptr || std::strcmp(mouseMask, path) == 0 || std::strcmp(mouseMask, mask) == 0;
    return counted ? bytes : bytes + m_Resources->GetNewImageBytes(mouseMask, "");
}

bool CSkinUIElementsHandler::LoadImageAttribute(const Attributes& attributes, const char* name,
                                                Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& hitMask)
{
    return LoadImageAttributes(attributes, MakeNameParts({name}), image, hitMask);
}

bool CSkinUIElementsHandler::SetWidgetImages(CPushableImageWidgetGraphics& target, const Attributes& attributes,
                                             const CNameParts& parts, int index)
{
    return StoreImage(*this, target, attributes, parts, index);
}

bool CSkinUIElementsHandler::SetWidgetImages(CImageGroupBoxGraphics& target, const Attributes& attributes,
                                             const CNameParts& parts, int index)
{
    return StoreImage(*this, target, attributes, parts, index);
}

bool CSkinUIElementsHandler::LoadStateImages(CPushableImageWidgetGraphics& target, const Attributes& attributes)
{
    const std::pair<int, const char*> states[] = {
        {1, nullptr}, {0, "_disabled"}, {3, "_hover"}, {2, "_focus"}, {4, "_pushed"}};
    for (const auto& [index, suffix] : states)
        SetWidgetImages(target, attributes,
                        suffix != nullptr ? MakeNameParts({"image", suffix}) : MakeNameParts({"image"}), index);
    target.FitSizeToImages();
    return true;
}

bool CSkinUIElementsHandler::OnImageElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* widget = new GUI::LightWidgets::CBitmapLightWidget();
    Graphics::CImageGraphics& drawer = *widget->GetGraphics();
    CSingleImageTarget target(drawer);
    StoreImage(*this, target, attributes, MakeNameParts({"image"}), 0);
    const bool repeat = IsAttributeEqual(attributes, "repeat", "true");
    if (repeat)
        drawer.SetDrawMode(1);
    if (IsAttributeEqual(attributes, "stretch", "true"))
        drawer.SetDrawMode(2);
    drawer.SetSizeToImage();
    const int width = ReadIntAttribute(attributes, "width", -1, -1, kMaxPixels);
    const int height = ReadIntAttribute(attributes, "height", -1, -1, kMaxPixels);
    const Core::C2DSize imageSize = drawer.GetSize();
    const Core::C2DSize size(width != -1 ? width : imageSize.width, height != -1 ? height : imageSize.height);
    ChargeStretchedCopy(drawer, size);
    return OpenWidgetCommon(widget, attributes, false, size, width == -1 && repeat, height == -1 && repeat, true);
}

bool CSkinUIElementsHandler::OnImageGroupBoxElement(const Attributes& attributes)
{
    PushTextStyle(attributes);
    auto* box = new DataModel::GUIWidgets::CGUIImageGroupBox();
    CImageGroupBoxGraphics& drawer = *box->GetGraphics();
    const std::pair<int, const char*> frame[] = {{0, "_top_left"},    {4, "_top"},    {1, "_top_right"},
                                                 {5, "_left"},        {8, "_center"}, {6, "_right"},
                                                 {2, "_bottom_left"}, {7, "_bottom"}, {3, "_bottom_right"}};
    for (const auto& [index, suffix] : frame)
        SetWidgetImages(drawer, attributes, MakeNameParts({"image", suffix}), index);
    const int width = ReadIntAttribute(attributes, "width", -1, -1, kMaxPixels);
    const int height = ReadIntAttribute(attributes, "height", -1, -1, kMaxPixels);
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    const bool opened = OpenWidgetCommon(box, attributes, false, size, width == -1, height == -1, true);
    if (width != -1 && height != -1)
        drawer.SetSize(size);
    return opened;
}

}  // namespace Zephal::SkinEngine
