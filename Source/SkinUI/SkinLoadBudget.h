#pragma once

#include "Graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace Zephal::SkinEngine {

// What one window's skin may make of the costly kinds of objects, so that a skin cannot multiply
// them past what a window needs: the bytes of its decoded pictures (each picture counted once, at
// four bytes a pixel, however many elements show it), its OpenGL views (an off-screen context
// each) and its native views. An element past a limit is refused with a report. The factory skin
// and the test skins stay far below every limit. Main thread; reset when the skin closes.
class CSkinLoadBudget
{
public:
    static constexpr std::uint64_t kMaxPictureBytes = 128ull << 20;
    static constexpr int kMaxGLViews = 16;
    static constexpr int kMaxNativeViews = 1024;

    // True when the picture is already counted or fits in what is left; false leaves it uncounted.
    // A counted picture is known by its platform image; the budget keeps a share of it so that a
    // refused load can tell which pictures are still held once its drawers let go.
    bool ChargePicture(const Graphics::ISharedImage& picture, std::uint64_t bytes)
    {
        const void* key = picture.GetNativeImage();
        if (m_Pictures.count(key) != 0)
            return true;
        if (bytes > kMaxPictureBytes - m_PictureBytes)
            return false;
        m_Pictures.emplace(key, CChargedPicture{bytes, std::unique_ptr<Graphics::ISharedImage>(picture.Share())});
        m_PictureBytes += bytes;
        return true;
    }
    // After a refused load's drawers let go of their pictures: a picture that no one holds but this
    // budget and the cache (its native image in cached) is uncounted, the others stay counted, and
    // every share of the budget goes, so that the cache's purge frees what nobody shows.
    void ReleasePictures(const std::unordered_set<const void*>& cached)
    {
        for (auto entry = m_Pictures.begin(); entry != m_Pictures.end();) {
            CChargedPicture& picture = entry->second;
            const int others =
                picture.share == nullptr ? 1 : picture.share->GetReferenceCount() - 1 - int(cached.count(entry->first));
            picture.share.reset();
            if (others > 0) {
                ++entry;
                continue;
            }
            m_PictureBytes -= picture.bytes;
            entry = m_Pictures.erase(entry);
        }
    }
    bool ChargeGLView() { return Charge(m_GLViews, kMaxGLViews); }
    bool ChargeNativeView() { return Charge(m_NativeViews, kMaxNativeViews); }

    std::uint64_t GetPictureBytes() const { return m_PictureBytes; }
    int GetGLViewCount() const { return m_GLViews; }
    int GetNativeViewCount() const { return m_NativeViews; }

    // True the first time for each kind (0 pictures, 1 OpenGL views, 2 native views), so that a
    // skin repeating a refused element gets one report of it.
    bool TakeFirstRefusal(int kind)
    {
        const bool first = kind >= 0 && kind < 3 && !m_Reported[kind];
        if (first)
            m_Reported[kind] = true;
        return first;
    }

    void Reset() { *this = CSkinLoadBudget(); }
    // The views still held once a refused load let go of what it could; the refusals stay reported.
    void SetHeldViews(int glViews, int nativeViews)
    {
        m_GLViews = glViews;
        m_NativeViews = nativeViews;
    }

private:
    struct CChargedPicture
    {
        std::uint64_t bytes = 0;
        std::unique_ptr<Graphics::ISharedImage> share;
    };

    static bool Charge(int& count, int limit)
    {
        if (count >= limit)
            return false;
        ++count;
        return true;
    }

    std::unordered_map<const void*, CChargedPicture> m_Pictures;
    std::uint64_t m_PictureBytes = 0;
    int m_GLViews = 0;
    int m_NativeViews = 0;
    bool m_Reported[3] = {false, false, false};
};

}  // namespace Zephal::SkinEngine
