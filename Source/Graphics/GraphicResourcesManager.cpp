/*
 * Caches decoded skin images by path and hit-mask bitmaps by key. The cache holds one reference to
 * each and hands a new share to every caller. Combined images live in the image map under
 * "path<+>path2"; alpha masks live in the bitmap map under "path:alpha" and grey masks under the
 * bare path. Decoded memory can be predicted from file headers before loading. Purging drops the
 * entries the cache alone holds, bitmaps before images.
 */
#include "Graphics/GraphicResourcesManager.h"

#include "Graphics/Image.h"
#include "Graphics/ImageConversion.h"
#include "Graphics/ImageFile.h"
#include "Graphics/ImageHitMask.h"
#include "Graphics/SharedBitmap.h"

namespace Zephal::Graphics {

namespace {

constexpr const char* kCombinedSeparator = "<+>";
constexpr const char* kAlphaSuffix = ":alpha";

bool IsEmpty(const char* text)
{
    return text == nullptr || *text == '\0';
}

void SetFlag(bool* flag, bool value)
{
    if (flag != nullptr)
        *flag = value;
}

// Drops the entries whose object only the cache still holds.
template <class TMap, class TGet>
void DropUnused(TMap& map, const TGet& get)
{
    for (auto it = map.begin(); it != map.end();) {
        const auto* object = get(it->second);
        // A count of 1 is the cache's own reference. Failed loads have no object and stay.
        if (object != nullptr && object->GetReferenceCount() == 1)
            it = map.erase(it);
        else
            ++it;
    }
}

}  // namespace

CGraphicResourcesManager::~CGraphicResourcesManager()
{
    Purge(true);
}

ISharedImage* CGraphicResourcesManager::ShareOf(const CImageEntry& entry, bool* hasAlpha)
{
    SetFlag(hasAlpha, entry.hasAlpha);
    return entry.image != nullptr ? entry.image->Share() : nullptr;
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* path, bool* hasAlpha)
{
    // Cleared first, so every early return reports no alpha.
    SetFlag(hasAlpha, false);
    if (IsEmpty(path))
        return nullptr;
    auto found = m_Images.find(path);
    if (found != m_Images.end())
        return ShareOf(found->second, hasAlpha);
    // A failed load still gets an entry with a null image, so the file is not read again.
    CImageEntry entry;
    if (CNativeImage* image = LoadImageFile(path, &entry.hasAlpha))
        entry.image = std::make_unique<CSharedImage>(image);
    return ShareOf(m_Images.emplace(path, std::move(entry)).first->second, hasAlpha);
}

ISharedImage* CGraphicResourcesManager::GetCombinedImage(const char* path, const char* path2, bool* hasAlpha)
{
    if (IsEmpty(path2))
        return GetImage(path, hasAlpha);
    SetFlag(hasAlpha, false);
    if (IsEmpty(path))
        return nullptr;
    const std::string key = std::string(path) + kCombinedSeparator + path2;
    auto found = m_Images.find(key);
    if (found != m_Images.end())
        return ShareOf(found->second, hasAlpha);
    // secondMissing stays false unless the first picture loads and the second does not.
    bool alpha = false, secondMissing = false;
    ISharedImage* result = LoadCombinedImage(path, path2, alpha, secondMissing);
    SetFlag(hasAlpha, alpha);
    // When the second picture is missing, the result is just a share of the first picture and is
    // not cached, so a later call tries the combination again.
    if (!secondMissing)
        m_Images.emplace(
            key, CImageEntry{std::unique_ptr<ISharedImage>(result != nullptr ? result->Share() : nullptr), alpha});
    return result;
}

std::uint64_t CGraphicResourcesManager::GetNewFileBytes(const char* path) const
{
    Core::C2DSize size;
    // Zero for an empty path, for a path already cached (a remembered failure included), or for an
    // unreadable header.
    if (IsEmpty(path) || m_Images.count(path) != 0 || !ReadImageFileSize(path, size))
        return 0;
    // Four bytes a pixel: a 200 x 100 picture counts 80,000.
    return std::uint64_t(size.width) * std::uint64_t(size.height) * 4;
}

std::uint64_t CGraphicResourcesManager::GetNewImageBytes(const char* path, const char* path2) const
{
    if (IsEmpty(path))
        return 0;
    if (IsEmpty(path2))
        return GetNewFileBytes(path);
    if (m_Images.count(std::string(path) + kCombinedSeparator + path2) != 0)
        return 0;
    Core::C2DSize size;
    // For example, new 200 x 100 and 50 x 50 pictures give 80,000 + 10,000 + 3 x 80,000 = 330,000
    // bytes.
    const std::uint64_t combined =
        ReadImageFileSize(path, size) ? std::uint64_t(size.width) * std::uint64_t(size.height) * 4 : 0;
    // The combination is made from a copy of each picture drawn at the first one's size.
    return GetNewFileBytes(path) + GetNewFileBytes(path2) + kCombinationCopies * combined;
}

ISharedImage* CGraphicResourcesManager::LoadCombinedImage(const char* path, const char* path2, bool& hasAlpha,
                                                          bool& secondMissing)
{
    // Both parts go through GetImage, so each is cached on its own; the unique pointers release
    // only this call's shares.
    std::unique_ptr<ISharedImage> image(GetImage(path, &hasAlpha));
    if (image == nullptr)
        return nullptr;
    std::unique_ptr<ISharedImage> mask(GetImage(path2, nullptr));
    if (mask == nullptr) {
        secondMissing = true;
        return image.release();
    }
    // The mask's grey level becomes alpha, so the result has alpha whatever the first picture had.
    hasAlpha = true;
    return CombineImageWithMask(*image, *mask);
}

// The hit masks are read from the pictures they are made of: a mask shares its picture, whose
// cache entry therefore stays while the mask is used, and costs nothing beside it.
ISharedBitmap* CGraphicResourcesManager::GetAlphaBitmap(const char* path)
{
    if (IsEmpty(path))
        return nullptr;
    // The suffix keeps the alpha mask apart from the grey mask cached under the bare path.
    const std::string key = std::string(path) + kAlphaSuffix;
    auto found = m_Bitmaps.find(key);
    if (found != m_Bitmaps.end())
        return found->second->Share();
    bool hasAlpha = false;
    std::unique_ptr<ISharedImage> image(GetImage(path, &hasAlpha));
    // An image without alpha yields null and caches nothing under this key.
    if (image == nullptr || !hasAlpha)
        return nullptr;
    ISharedBitmap* mask = CImageHitMask::Create(*image, CImageHitMask::ELevel::kAlpha);
    if (mask == nullptr)
        return nullptr;
    // The returned mask goes to the caller, and the cache keeps a further share.
    m_Bitmaps.emplace(key, std::unique_ptr<ISharedBitmap>(mask->Share()));
    return mask;
}

ISharedBitmap* CGraphicResourcesManager::GetMaskBitmap(const char* path)
{
    if (IsEmpty(path))
        return nullptr;
    auto found = m_Bitmaps.find(path);
    if (found != m_Bitmaps.end())
        return found->second->Share();
    std::unique_ptr<ISharedImage> image(GetImage(path, nullptr));
    if (image == nullptr)
        return nullptr;
    ISharedBitmap* mask = CImageHitMask::Create(*image, CImageHitMask::ELevel::kGrey);
    if (mask == nullptr)
        return nullptr;
    m_Bitmaps.emplace(path, std::unique_ptr<ISharedBitmap>(mask->Share()));
    return mask;
}

void CGraphicResourcesManager::ReleaseUnusedImage(const char* path)
{
    if (IsEmpty(path))
        return;
    auto found = m_Images.find(path);
    // The entry is erased only when it has an image whose single reference is the cache's own.
    if (found != m_Images.end() && found->second.image != nullptr && found->second.image->GetReferenceCount() == 1)
        m_Images.erase(found);
}

std::unordered_set<const void*> CGraphicResourcesManager::GetCachedImages() const
{
    std::unordered_set<const void*> images;
    for (const auto& [path, entry] : m_Images)
        if (entry.image != nullptr)
            images.insert(entry.image->GetNativeImage());
    return images;
}

void CGraphicResourcesManager::Purge(bool all)
{
    if (all) {
        // Bitmaps are cleared before images, so the masks let go of their pictures first.
        m_Bitmaps.clear();
        m_Images.clear();
        return;
    }
    // Bitmaps go first because a mask dropped here can leave its picture held only by the cache.
    // The image pass below then drops that picture in the same purge.
    DropUnused(m_Bitmaps, [](const std::unique_ptr<ISharedBitmap>& bitmap) { return bitmap.get(); });
    DropUnused(m_Images, [](const CImageEntry& entry) { return entry.image.get(); });
}

}  // namespace Zephal::Graphics
