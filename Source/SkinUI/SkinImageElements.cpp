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
    // A picture the window's budget cannot hold is refused from its header, before it is decoded.
    if (!CanDecodePicture(m_Resources->GetNewImageBytes(path.get(), mask), path.get()))
        return false;
    bool alpha = false;
    image = m_Resources->GetCombinedImage(path.get(), mask, &alpha);
    if (image == nullptr)
        return false;
    if (!ChargePicture(*image, path.get())) {
        // Past the window's budget the picture is left out, and its memory freed unless another
        // window shows it.
        delete image;
        image = nullptr;
        m_Resources->Purge(false);
        return false;
    }
    const CPath mouseMaskPath{
        m_Parser->ResolveStateImageAttribute(attributes, parts, MakeNameParts({"_mouse", "_mask"}))};
    if (alpha && mouseMaskPath == nullptr)
        hitMask = m_Resources->GetAlphaBitmap(path.get());
    else if (mouseMaskPath != nullptr)
        hitMask = m_Resources->GetMaskBitmap(mouseMaskPath.get());
    return alpha;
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
