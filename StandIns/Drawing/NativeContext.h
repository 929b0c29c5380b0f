#pragma once

#include "Drawing/DrawingGeometry.h"

#include <cairo.h>

#include <vector>

namespace Zephal::Drawing {

class CNativeImage;

// A 2-D drawing context, reference-counted (plain count: one thread at a time).
//
// Its device space has the origin at the bottom-left corner and y growing upwards; drawing goes
// through the current transform, which starts as the identity, so callers that want a top-left,
// y-down space translate by the height and scale y by -1 themselves. Images are drawn upright in
// the device's y-up sense and glyphs are turned by the text matrix, both as such contexts do.
//
// A bitmap context draws into pixel memory its caller owns; 32-bit pixels are drawn in place, grey
// and x555 pixels through a 32-bit copy converted back after each drawing operation. The clip of
// a bitmap context never leaves the bitmap.
class CNativeContext
{
public:
    // Null for an empty size, an unknown or packed 24-bit layout, no pixels, a short stride or
    // 32-bit rows not aligned to 4 bytes.
    static CNativeContext* CreateBitmap(void* pixels, int width, int height, int bytesPerRow, EPixelLayout layout);
    // A context drawing into a Cairo surface of the given height (a window's), which it keeps a
    // reference on; it has no pixel memory of its own to offer.
    static CNativeContext* CreateOverSurface(cairo_surface_t* surface, int height);

    void Retain() { ++m_References; }
    void Release();

    bool IsBitmap() const { return m_Pixels != nullptr; }
    unsigned char* GetPixels() const { return m_Pixels; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetBytesPerRow() const { return m_BytesPerRow; }
    int GetBitsPerPixel() const { return GetLayoutBitsPerPixel(m_Layout); }
    EPixelLayout GetLayout() const { return m_Layout; }

    // Graphics state: transform, clip, colours, alpha and anti-aliasing.
    void SaveState();
    void RestoreState();

    void Translate(double x, double y);
    void Scale(double x, double y);
    void Rotate(double radians);
    // The translation part of the current transform, in the y-up device space.
    CDrawingPoint GetTranslation() const;
    // Flipped: glyphs are turned upside down (the text matrix (1, 0, 0, -1, 0, 0)); not part of
    // the graphics state.
    void SetTextMatrixFlipped(bool flipped) { m_TextFlipped = flipped; }
    bool IsTextMatrixFlipped() const { return m_TextFlipped; }
    void SetTextPosition(const CDrawingPoint& position) { m_TextPosition = position; }
    CDrawingPoint GetTextPosition() const { return m_TextPosition; }

    void SetStrokeColor(double r, double g, double b, double a);
    void SetFillColor(double r, double g, double b, double a);
    void SetAlpha(double alpha);
    void SetAntialias(bool antialias);

    // Strokes the segments points[0]-points[1], points[2]-points[3], ... at width 1, butt ends.
    void StrokeLineSegments(const CDrawingPoint* points, int count);
    void FillRect(const CDrawingRect& rect);
    void ClipToRect(const CDrawingRect& rect);
    // The bounding box of the clip in user space.
    CDrawingRect GetClipBounds() const;
    // Draws the whole image into rect, upright in the device's y-up sense; interpolated when it is
    // scaled.
    void DrawImage(const CNativeImage& image, const CDrawingRect& rect);
    // Copies the image's part at (x, y), of rect's size, onto rect with the part's row 0 at rect's
    // top, when that is a copy of whole pixels at full alpha in a y-down user space (the transform
    // only moves) from pixels the image shows in place, the part lying inside the image; false
    // (nothing done) otherwise.
    bool CopyImagePart(const CNativeImage& image, int x, int y, const CDrawingRect& rect);

    // For the text operations of the stand-in: the Cairo context, its fill source set to the fill
    // colour with the global alpha. Drawing through it must be bracketed by BeginDrawing (which also
    // hands Cairo the current clip) and EndDrawing.
    cairo_t* GetCairo() const { return m_Cairo; }
    void UseFillColor() const;
    void UseStrokeColor() const;
    // The colour (r, g, b, a) with the global alpha as Cairo's source.
    void UseColour(const double* rgba) const { SetSource(rgba); }
    void BeginDrawing();
    void EndDrawing();

private:
    // A box of whole device pixels, [x0, x1) x [y0, y1); empty ones are (0, 0, 0, 0).
    class CDeviceBox
    {
    public:
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

        bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
        CDeviceBox Intersection(const CDeviceBox& other) const;
        bool operator==(const CDeviceBox&) const = default;
    };

    class CState
    {
    public:
        double stroke[4] = {0, 0, 0, 1};
        double fill[4] = {0, 0, 0, 1};
        double alpha = 1;
        // While the clip is a box of whole device pixels it is kept here, and handed to Cairo only
        // when something is drawn that Cairo must clip: fills and copies of whole pixels are cut to
        // the box directly, which gives the same pixels at a fraction of the cost.
        CDeviceBox clip;
        bool clipIsBox = true;
        mutable bool clipApplied = true;  // Cairo's clip is the box (else it is a larger one)
        mutable bool cairoSaved = false;  // Cairo's state was saved for this state
    };

    CNativeContext() = default;
    ~CNativeContext();
    CNativeContext(const CNativeContext&) = delete;
    CNativeContext& operator=(const CNativeContext&) = delete;

    void SetSource(const double* rgba) const;
    bool UsesScratch() const { return m_Scratch != nullptr; }
    // Starts the context's clip as the extents of what Cairo draws into.
    void InitClip();
    // Saves Cairo's state for the current state before it changes anything Cairo keeps.
    void SaveCairoState() const;
    // Hands Cairo the clip box of the current state when it does not hold it yet.
    void ApplyClip() const;
    // Makes the pixels Cairo draws into current (the 32-bit copy refreshed from the bitmap).
    void PrepareTarget();
    // The current transform, when it only moves and mirrors whole pixels' worth.
    bool GetBoxTransform(cairo_matrix_t& matrix) const;
    // The device pixels of a user-space rectangle, when the current transform maps it onto whole
    // pixels without turning it (false otherwise); matrix receives the transform.
    bool ToDeviceBox(const CDrawingRect& rect, CDeviceBox& box, cairo_matrix_t& matrix) const;
    // Fills the box (cut to the clip) with the fill colour straight in the pixel memory when that
    // colour is opaque over 32-bit pixels; false (nothing done) otherwise.
    bool FillOpaqueBox(const CDeviceBox& box);
    // Copies the image unscaled and upright onto whole pixels at full alpha, cut to the clip box;
    // false (nothing done) when the copy is not such a one.
    bool CopyImageOntoPixels(const CNativeImage& image, const CDrawingRect& rect);
    // Fills the part of target inside the clip box from the image, target's corner showing image
    // pixel (x, y); matrix is the current transform.
    void CopyOntoBox(const CNativeImage& image, int x, int y, const CDeviceBox& target, const cairo_matrix_t& matrix);

    int m_References = 1;
    unsigned char* m_Pixels = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_BytesPerRow = 0;
    EPixelLayout m_Layout = EPixelLayout::Unknown;
    cairo_surface_t* m_Target = nullptr;   // what Cairo draws into
    cairo_surface_t* m_Scratch = nullptr;  // the 32-bit copy of grey and x555 pixels, else null
    cairo_t* m_Cairo = nullptr;
    std::vector<CState> m_States{CState()};
    bool m_TextFlipped = false;
    CDrawingPoint m_TextPosition;
};

}  // namespace Zephal::Drawing
