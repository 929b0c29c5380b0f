/*
 * Declares the drawing interfaces and the surface over a platform context. IDrawSurface is the
 * full set of drawing, text, transform, clip and state calls, IAdaptedDrawSurface adds taking the
 * context back, and CDrawSurface implements both over one held context. Beside the context,
 * CDrawSurface keeps the stroke colour with its own stack, an owned font, the transparent-text
 * flag and a lazily made bitmap view. Subclasses may swap the context with SetContext and read the
 * colour and font through protected getters. CTextOptions carries the layout flags and alignments
 * taken by the text-measuring and text-drawing calls.
 */
#pragma once

#include "Core/2DRectangle.h"
#include "Core/Color.h"
#include "Graphics/2DFloatPoint.h"
#include "Graphics/BitmapContext.h"

#include <cstdint>
#include <vector>

namespace Zephal::Graphics {

// These are declared only, since the interface uses them by reference or pointer.
class IBitmap;
class IFont;
class IImage;
class CBitmapAdapter;

// Text layout options: flags (bit 0 single line, bit 1 word break), then the vertical (0 top,
// 2 bottom, else centre) and horizontal (0 left, 2 right, else centre) alignments.
class CTextOptions
{
public:
    // These are bit values tested in flags; both may be set at once, giving 3.
    static constexpr std::int32_t kSingleLine = 1;
    static constexpr std::int32_t kWordBreak = 2;

    // Each field starts at 0, which means a multi-line layout without word break, aligned
    // top-left.
    std::int32_t flags = 0;
    std::int32_t verticalAlignment = 0;
    std::int32_t horizontalAlignment = 0;
};

// The canvas every drawer paints on, in a top-left, y-down pixel space. Strokes run through pixel
// centres. Used on the thread that redraws (the main thread); no lock.
class IDrawSurface
{
public:
    // Returns the context the surface draws through, without adding a reference.
    virtual CNativeContext* GetNativeContext() const = 0;
    virtual void SetColor(const CColor& colour) = 0;
    virtual void SetPenStyle(int style) = 0;
    // Every drawing call comes in an integer form and an F form taking float points.
    virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) = 0;
    virtual void DrawPolyline(const Core::C2DPoint* points, int count) = 0;
    virtual void DrawPoint(const Core::C2DPoint& point) = 0;
    virtual void DrawPoints(const Core::C2DPoint* points, int count) = 0;
    virtual void DrawRectangle(const Core::C2DRectangle& rect) = 0;
    virtual void DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to) = 0;
    virtual void DrawPolylineF(const C2DFloatPoint* points, int count) = 0;
    virtual void DrawPointF(const C2DFloatPoint& point) = 0;
    virtual void DrawPointsF(const C2DFloatPoint* points, int count) = 0;
    virtual void SetFillColor(const CColor& colour) = 0;
    virtual void FillRectangle(const Core::C2DRectangle& rect) = 0;
    // Source is the top-left corner in the image and destination the top-left corner on the
    // surface, copied at one size. The Alpha forms take 0 to 255, where 255 is opaque, and the
    // Stretched forms map one rectangle onto another.
    virtual void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                           const Core::C2DSize& size) = 0;
    virtual void DrawImageAlpha(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                                const Core::C2DSize& size, std::uint8_t alpha) = 0;
    virtual void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                                    const Core::C2DRectangle& destination) = 0;
    virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                            const Core::C2DSize& size) = 0;
    virtual void DrawBitmapAlpha(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                                 const Core::C2DSize& size, std::uint8_t alpha) = 0;
    virtual void DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                     const Core::C2DRectangle& destination) = 0;
    virtual void DrawLayer(const IImage& layer, const Core::C2DPoint& at) = 0;
    virtual void DrawLayerAlpha(const IImage& layer, const Core::C2DPoint& at, std::uint8_t alpha) = 0;
    virtual void DrawLayerInRect(const IImage& layer, const Core::C2DRectangle& rect) = 0;
    virtual void DrawText(const char* utf8Text, const Core::C2DPoint& topLeft) = 0;
    virtual void DrawTextInRect(const char* utf8Text, const Core::C2DRectangle& rect, const CTextOptions& options) = 0;
    virtual void SetFont(const IFont& font) = 0;
    virtual void SetTransparentText(bool transparent) = 0;
    virtual Core::C2DSize GetTextSize(const char* utf8Text) = 0;
    virtual Core::C2DSize GetTextSizeWithOptions(const char* utf8Text, const CTextOptions& options, int maxWidth) = 0;
    // GetTranslation reports the origin as the negated translation of the context, not as the sum
    // of the offsets passed here.
    virtual void Translate(const Core::C2DPoint& offset) = 0;
    virtual Core::C2DPoint GetTranslation() const = 0;
    virtual Core::C2DRectangle GetClipRectangle() const = 0;
    virtual void ClipToRectangle(const Core::C2DRectangle& rect) = 0;
    // SaveState and RestoreState are meant to be paired, because CDrawSurface's RestoreState also
    // pops the stroke colour.
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
    virtual IBitmap* GetBitmap() = 0;
    virtual const IBitmap* GetBitmap() const = 0;
    virtual ~IDrawSurface() = default;
};

// A surface over a context its caller may take back.
class IAdaptedDrawSurface : public virtual IDrawSurface
{
public:
    // Hands the context back with its reference; the surface draws nothing afterwards.
    virtual CNativeContext* DetachContext() = 0;
};

// The surface over a platform context, which it holds one reference to.
class CDrawSurface : public virtual IAdaptedDrawSurface
{
public:
    // Adopts the context's reference (null allowed).
    explicit CDrawSurface(CNativeContext* context);
    // The surface cannot be copied, because two copies would release the one context reference
    // twice.
    CDrawSurface(const CDrawSurface&) = delete;
    CDrawSurface& operator=(const CDrawSurface&) = delete;
    ~CDrawSurface() override;

    CNativeContext* GetNativeContext() const override { return m_Context; }
    void SetColor(const CColor& colour) override;
    // CDrawSurface ignores the pen style.
    void SetPenStyle(int) override {}
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void DrawPoint(const Core::C2DPoint& point) override;
    void DrawPoints(const Core::C2DPoint* points, int count) override;
    void DrawRectangle(const Core::C2DRectangle& rect) override;
    void DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to) override;
    void DrawPolylineF(const C2DFloatPoint* points, int count) override;
    void DrawPointF(const C2DFloatPoint& point) override;
    void DrawPointsF(const C2DFloatPoint* points, int count) override;
    void SetFillColor(const CColor& colour) override;
    void FillRectangle(const Core::C2DRectangle& rect) override;
    void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                   const Core::C2DSize& size) override;
    void DrawImageAlpha(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                        const Core::C2DSize& size, std::uint8_t alpha) override;
    void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                            const Core::C2DRectangle& destination) override;
    void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                    const Core::C2DSize& size) override;
    void DrawBitmapAlpha(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                         const Core::C2DSize& size, std::uint8_t alpha) override;
    void DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                             const Core::C2DRectangle& destination) override;
    void DrawLayer(const IImage& layer, const Core::C2DPoint& at) override;
    void DrawLayerAlpha(const IImage& layer, const Core::C2DPoint& at, std::uint8_t alpha) override;
    void DrawLayerInRect(const IImage& layer, const Core::C2DRectangle& rect) override;
    void DrawText(const char* utf8Text, const Core::C2DPoint& topLeft) override;
    void DrawTextInRect(const char* utf8Text, const Core::C2DRectangle& rect, const CTextOptions& options) override;
    void SetFont(const IFont& font) override;
    void SetTransparentText(bool transparent) override { m_TransparentText = transparent; }
    Core::C2DSize GetTextSize(const char* utf8Text) override;
    Core::C2DSize GetTextSizeWithOptions(const char* utf8Text, const CTextOptions& options, int maxWidth) override;
    void Translate(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetTranslation() const override;
    Core::C2DRectangle GetClipRectangle() const override;
    void ClipToRectangle(const Core::C2DRectangle& rect) override;
    void SaveState() override;
    void RestoreState() override;
    IBitmap* GetBitmap() override;
    // The const form reuses the non-const one, because the view is created on first use.
    const IBitmap* GetBitmap() const override { return const_cast<CDrawSurface*>(this)->GetBitmap(); }
    // After this, every drawing call does nothing until SetContext gives a new context.
    CNativeContext* DetachContext() override;

    // (ceil of the width, ceil of ascent + descent) of one line in the held font; (0, 0) without.
    virtual Core::C2DSize MeasureText(const char* utf8Text);

protected:
    // Drops the bitmap view and the current context, then adopts the given one.
    void SetContext(CNativeContext* context);
    const CColor& GetColor() const { return m_Color; }
    const IFont* GetFont() const { return m_Font; }

private:
    // Draws the part (source) of a platform image into destination, upright.
    void DrawNativeImage(CNativeImage* image, const Core::C2DRectangle& source, const Core::C2DRectangle& destination);
    // Wraps the bitmap's context in a platform image for a single draw.
    void DrawBitmapPart(const IBitmap& bitmap, const Core::C2DRectangle& source, const Core::C2DRectangle& destination);
    // Does nothing when there is no view.
    void DropBitmapView();

    // Holds one owned reference, which the destructor and SetContext release and DetachContext
    // hands out.
    CNativeContext* m_Context;
    // Made by GetBitmap and owned here, it is detached from the context before it is deleted.
    CBitmapAdapter* m_BitmapView = nullptr;
    // Pushed by SaveState and popped by RestoreState; it holds stroke colours only.
    std::vector<CColor> m_ColorStack;
    CColor m_Color;
    // The font is owned by the surface and deleted with it.
    IFont* m_Font = nullptr;
    // Text is transparent until SetTransparentText says otherwise.
    bool m_TransparentText = true;
};

// The text's size on a surface holding the font (with no surface at all): what
// GetTextSizeWithOptions gives there; (0, 0) without a font.
Core::C2DSize MeasureTextInFont(const char* utf8Text, const CTextOptions& options, const IFont* font);

}  // namespace Zephal::Graphics
