#pragma once

#include "Core/MessageLog.h"
#include "Graphics/Image.h"
#include "SkinParser/ParserElementHandler.h"
#include "Widgets/Common/DrawWork.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Zephal::SkinEngine {

// What one window's skin may make of the costly kinds of objects, so that a skin cannot multiply
// them past what a window needs: the bytes of its decoded pictures (each picture counted once, at
// four bytes a pixel, however many elements show it or read their hit masks from it, and refused
// from its file's header before it is decoded) with the stretched copies its drawers keep, its
// OpenGL views (an off-screen context each), its native views, its repeated items
// (REPEAT copies and collection items together, however nested: each count has its own cap, but
// nesting multiplies them) and the widgets it builds (every element that builds a widget, a layout
// group, a tooltip or a 3-D object, written out, repeated or in a collection item: each costs a few
// kilobytes, and a flat document or items of several widgets would otherwise make hundreds of
// megabytes within the other limits). An element past a limit is refused with a report. The window's
// formula work (the skin parser's, summed over its parses: the skin's and every collection item's)
// has the bound of one parse: past it, every further formula of the window is refused. The
// factory skin and the test skins stay far below every limit. Main thread; reset when the skin
// closes.
class CSkinLoadBudget : public IRepeatBudget
{
public:
    static constexpr std::uint64_t kMaxPictureBytes = 128ull << 20;
    static constexpr int kMaxGLViews = 16;
    static constexpr int kMaxNativeViews = 1024;
    static constexpr int kMaxRepeatedItems = 12000;
    static constexpr int kMaxWidgets = 10500;

    // What a collection item holds of its window's budget, given back when it goes: the repeated
    // items (itself and the REPEAT copies of its build), the widgets and the formula work its
    // build made.
    struct CItemCharge
    {
        int repeats = 0;
        int widgets = 0;
        std::size_t formulaWork = 0;
    };

    // True when the picture is already counted or fits in what is left; false leaves it uncounted.
    // A counted picture is known by its platform image; the budget keeps a share of it so that a
    // refused load can tell which pictures are still held once its drawers let go.
    bool ChargePicture(const Graphics::ISharedImage& picture, std::uint64_t bytes)
    {
        const void* key = picture.GetNativeImage();
        if (m_Pictures.count(key) != 0)
            return true;
        if (bytes > kMaxPictureBytes - GetPixelBytes())
            return false;
        m_Pictures.emplace(key, CChargedPicture{bytes, std::unique_ptr<Graphics::ISharedImage>(picture.Share())});
        m_PictureBytes += bytes;
        return true;
    }
    // The same for a picture and the one its hit mask is read from (often the picture itself): both
    // are counted, or neither.
    bool ChargePicture(const Graphics::ISharedImage& picture, std::uint64_t bytes,
                       const Graphics::ISharedImage& maskPicture, std::uint64_t maskBytes)
    {
        const bool same = maskPicture.GetNativeImage() == picture.GetNativeImage();
        const std::uint64_t wanted =
            GetUncountedBytes(picture, bytes) + (same ? 0 : GetUncountedBytes(maskPicture, maskBytes));
        if (wanted > kMaxPictureBytes - GetPixelBytes())
            return false;
        return ChargePicture(picture, bytes) && ChargePicture(maskPicture, maskBytes);
    }
    // The stretched copy of a picture that one drawer keeps, counted with the pictures: true when
    // its bytes fit in what is left (a drawer refused one stretches its picture at each draw).
    bool ChargeStretchedCopy(std::uint64_t bytes)
    {
        if (bytes > kMaxPictureBytes - GetPixelBytes())
            return false;
        m_PictureBytes += bytes;
        m_CopyBytes += bytes;
        return true;
    }
    // After a refused load's drawers let go of their pictures and copies: a picture that no one
    // holds but this budget and the cache (its native image in cached) is uncounted, the others
    // stay counted, and every share of the budget goes, so that the cache's purge frees what nobody
    // shows.
    void ReleasePictures(const std::unordered_set<const void*>& cached)
    {
        m_PictureBytes -= m_CopyBytes;
        m_CopyBytes = 0;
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
    // True when bytes more of pictures fit in what is left.
    bool CanHoldPicture(std::uint64_t bytes) const { return bytes <= kMaxPictureBytes - GetPixelBytes(); }
    // REPEAT copies: charged to the window and to the collection item being built, if any, which
    // gives them back when it goes.
    int GrantRepeats(int wanted) override
    {
        const int granted = Grant(wanted);
        if (m_ItemCharge != nullptr)
            m_ItemCharge->repeats += granted;
        return granted;
    }
    // Collection items, each given back by itself when it goes.
    int GrantItems(int wanted) { return Grant(wanted); }
    // Formula work: charged to the window and to the collection item being built, if any. The
    // first refusal of a load is reported.
    bool ChargeFormulaWork(std::size_t cost) override
    {
        if (cost > kMaxFormulaWork - m_FormulaWork) {
            if (TakeFirstRefusal(kFormulaKind) && m_Log != nullptr) {
                const std::string text =
                    "the window's limit of " + std::to_string(kMaxFormulaWork) +
                    " bytes of formula work (a formula's length at every evaluation, " +
                    std::to_string(kFormulaCompileWeight) +
                    " times it when first compiled, in the skin and its collection items together) is reached: no "
                    "further formula is evaluated for this window";
                m_Log->Log(Core::IMessageLog::kError, text.c_str(), 0);
            }
            return false;
        }
        m_FormulaWork += cost;
        if (m_ItemCharge != nullptr)
            m_ItemCharge->formulaWork += cost;
        return true;
    }
    // One widget more, asked before it is built; charged to the collection item being built, if
    // any. False past the limit: the first refusal of a load is reported.
    bool ChargeWidget()
    {
        if (m_Widgets >= kMaxWidgets) {
            if (TakeFirstRefusal(kWidgetKind) && m_Log != nullptr) {
                const std::string text = "the window's limit of " + std::to_string(kMaxWidgets) +
                                         " widgets (with layout groups, tooltips and 3-D objects) is reached: this "
                                         "element and any further are left out, with what they hold";
                m_Log->Log(Core::IMessageLog::kWarning, text.c_str(), 0);
            }
            return false;
        }
        ++m_Widgets;
        if (m_ItemCharge != nullptr)
            ++m_ItemCharge->widgets;
        return true;
    }
    // What a collection item held, given back when it goes.
    void Return(const CItemCharge& charge)
    {
        m_Repeated = std::max(0, m_Repeated - std::max(charge.repeats, 0));
        m_Widgets = std::max(0, m_Widgets - std::max(charge.widgets, 0));
        m_FormulaWork -= std::min(m_FormulaWork, charge.formulaWork);
    }
    // Where the REPEAT copies and widgets made from now on are counted as well (null: nowhere);
    // the previous.
    CItemCharge* SetItemCharge(CItemCharge* charge) { return std::exchange(m_ItemCharge, charge); }
    int GetRepeatedCount() const { return m_Repeated; }
    int GetWidgetCount() const { return m_Widgets; }
    std::size_t GetFormulaWork() const { return m_FormulaWork; }
    // A pass that makes every copy and widget anew (the pre-pass, then the main pass) starts from
    // a full budget; a shortfall already reported is not reported again.
    void StartRepeatPass()
    {
        m_Repeated = 0;
        m_Widgets = 0;
        m_FormulaWork = 0;
    }
    // The log that hears of the first repeated item refused in a load; kept over Reset.
    void SetLog(Core::IMessageLog* log) { m_Log = log; }

    bool ChargeGLView() { return Charge(m_GLViews, kMaxGLViews); }
    bool ChargeNativeView() { return Charge(m_NativeViews, kMaxNativeViews); }

    std::uint64_t GetPictureBytes() const { return m_PictureBytes; }
    int GetGLViewCount() const { return m_GLViews; }
    int GetNativeViewCount() const { return m_NativeViews; }

    // Surfaces: the pixels the window keeps at sizes its skin gives (its back buffers, the
    // off-screen bitmaps its views draw through, its 3-D views' buffers, the caches its widgets
    // keep), counted against the pictures' limit together with the pictures, so that neither can
    // take what the other was granted. Counted as a whole, in place of the count before: first what
    // the SKIN element's size reserves, then what the laid-out widgets need. True when it fits
    // beside the pictures; false leaves the count as it was.
    bool SetSurfaceBytes(std::uint64_t bytes)
    {
        if (bytes > kMaxPictureBytes - m_PictureBytes)
            return false;
        m_SurfaceBytes = bytes;
        return true;
    }
    // Takes all that is left, for a window that will be refused: no picture is decoded for it.
    void FillWithSurfaces() { m_SurfaceBytes = kMaxPictureBytes - m_PictureBytes; }
    std::uint64_t GetSurfaceBytes() const { return m_SurfaceBytes; }

    // True the first time for each kind (0 pictures, 1 OpenGL views, 2 native views, 3 repeated
    // items, 4 widgets, 5 formula work), so that a skin repeating a refused element gets one report
    // of it.
    bool TakeFirstRefusal(int kind)
    {
        const bool first = kind >= 0 && kind < kKinds && !m_Reported[kind];
        if (first)
            m_Reported[kind] = true;
        return first;
    }

    void Reset()
    {
        Core::IMessageLog* log = m_Log;
        *this = CSkinLoadBudget();
        m_Log = log;
    }
    // The views still held once a refused load let go of what it could; the refusals stay reported.
    void SetHeldViews(int glViews, int nativeViews)
    {
        m_GLViews = glViews;
        m_NativeViews = nativeViews;
    }

    // --- Formula work of the views ---
    // The share of formula work that every view of the window evaluating curves or surfaces takes
    // part in, collection items' too (Widgets/Common/DrawWork.h). A new load's views share anew.
    const std::shared_ptr<DataModel::GUIWidgets::CDrawWorkShare>& GetDrawWorkShare() const { return m_DrawWorkShare; }

private:
    struct CChargedPicture
    {
        std::uint64_t bytes = 0;
        std::unique_ptr<Graphics::ISharedImage> share;
    };

    // Pictures, their copies and the surfaces: what the limit holds.
    std::uint64_t GetPixelBytes() const { return m_PictureBytes + m_SurfaceBytes; }

    std::uint64_t GetUncountedBytes(const Graphics::ISharedImage& picture, std::uint64_t bytes) const
    {
        return m_Pictures.count(picture.GetNativeImage()) != 0 ? 0 : bytes;
    }

    static constexpr int kKinds = 6;
    static constexpr int kRepeatedKind = 3;
    static constexpr int kWidgetKind = 4;
    static constexpr int kFormulaKind = 5;

    int Grant(int wanted)
    {
        const int granted = std::clamp(wanted, 0, kMaxRepeatedItems - m_Repeated);
        m_Repeated += granted;
        if (granted < wanted && TakeFirstRefusal(kRepeatedKind) && m_Log != nullptr) {
            const std::string text = "the window's limit of " + std::to_string(kMaxRepeatedItems) +
                                     " repeated items (REPEAT copies and COLLECTION or FOREACH items, however "
                                     "nested) is reached: " +
                                     std::to_string(wanted - granted) + " of " + std::to_string(wanted) +
                                     " and any further are left out";
            m_Log->Log(Core::IMessageLog::kWarning, text.c_str(), 0);
        }
        return granted;
    }

    static bool Charge(int& count, int limit)
    {
        if (count >= limit)
            return false;
        ++count;
        return true;
    }

    std::unordered_map<const void*, CChargedPicture> m_Pictures;
    std::uint64_t m_PictureBytes = 0;
    std::uint64_t m_CopyBytes = 0;  // of m_PictureBytes, the stretched copies
    std::uint64_t m_SurfaceBytes = 0;
    int m_GLViews = 0;
    int m_NativeViews = 0;
    int m_Repeated = 0;
    int m_Widgets = 0;
    std::size_t m_FormulaWork = 0;
    CItemCharge* m_ItemCharge = nullptr;
    Core::IMessageLog* m_Log = nullptr;
    bool m_Reported[kKinds] = {false, false, false, false, false, false};
    std::shared_ptr<DataModel::GUIWidgets::CDrawWorkShare> m_DrawWorkShare =
        std::make_shared<DataModel::GUIWidgets::CDrawWorkShare>();
};

}  // namespace Zephal::SkinEngine
