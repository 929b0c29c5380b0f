#pragma once

#include "Core/SingletonInstance.h"
#include "Graphics/Image.h"
#include "Graphics/SharedBitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Zephal::Graphics {

// Loads each image file of a skin once and hands out shared references: images by path (and
// combined with a second file's grey level as alpha), hit masks and alpha bitmaps. Every getter
// returns a new reference that the caller deletes; the cache keeps its own. A failed image load
// is remembered until a full purge. Main thread only; no lock.
class CGraphicResourcesManager
{
public:
    CGraphicResourcesManager() = default;
    virtual ~CGraphicResourcesManager();
    CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
    CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;

    ISharedImage* GetImage(const char* path, bool* hasAlpha);
    // The image of path with its alpha from the grey level of path2 (just the image of path
    // when path2 is empty, or when path2 cannot be loaded; that result is not cached).
    ISharedImage* GetCombinedImage(const char* path, const char* path2, bool* hasAlpha);
    // The bytes of decoded pixels that GetCombinedImage would newly make for the same paths, four a
    // pixel of each picture as its file's header declares it (nothing is decoded): the image of
    // path, the image of path2 and their combination, each unless the cache holds it already, with
    // the two copies the combination is made from (which it holds at once with the others).
    std::uint64_t GetNewImageBytes(const char* path, const char* path2) const;
    // The combination and the two drawn copies it is made from, each of the first picture's size.
    static constexpr std::uint64_t kCombinationCopies = 3;
    // The image's alpha as an 8-bit grey hit mask; null when it does not load or has no alpha.
    // Both masks are read from the image itself (a share of it, no pixels of their own).
    ISharedBitmap* GetAlphaBitmap(const char* path);
    // The grey levels of the image drawn over black, used as hit mask; null when it does not load.
    ISharedBitmap* GetMaskBitmap(const char* path);
    // Drops the cached image of path when nobody but the cache holds it (a remembered failure
    // stays): a picture decoded only to be combined with another goes as soon as it is done with.
    void ReleaseUnusedImage(const char* path);
    // All: empty both caches. Otherwise drop the entries nobody but the cache holds (a remembered
    // failure stays).
    void Purge(bool all);
    // The platform images the cache holds a reference to.
    std::unordered_set<const void*> GetCachedImages() const;

private:
    class CImageEntry
    {
    public:
        std::unique_ptr<ISharedImage> image;  // null for a failed load
        bool hasAlpha = false;
    };

    ISharedImage* LoadCombinedImage(const char* path, const char* path2, bool& hasAlpha, bool& secondMissing);
    std::uint64_t GetNewFileBytes(const char* path) const;
    static ISharedImage* ShareOf(const CImageEntry& entry, bool* hasAlpha);

    std::unordered_map<std::string, CImageEntry> m_Images;
    std::unordered_map<std::string, std::unique_ptr<ISharedBitmap>> m_Bitmaps;
};

}  // namespace Zephal::Graphics

namespace Zephal::GUI {

// The graphic resources of the process, shared by every plug-in window. Its users own its
// lifetime: each holds a CResourcesManager::CUser (any thread; it locks while the count changes
// and allocates the manager for the first user); the manager itself is used on the main thread.
class CResourcesManager : public Graphics::CGraphicResourcesManager
{
public:
    using CUser = Core::TSingletonInstance<CResourcesManager>;

    // The shared manager while some user holds it, else null.
    static CResourcesManager* GetInstance() { return CUser::GetInstance(); }
};

}  // namespace Zephal::GUI
