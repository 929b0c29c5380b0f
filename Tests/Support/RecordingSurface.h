#pragma once

// A draw surface that draws nothing and records every drawing call with its coordinates, the colour
// in effect, the clip and the origin, for tests that check what drawers and widgets draw.
#include "Graphics/DrawSurface.h"

#include <string>
#include <vector>

namespace Zephal::TestSupport {

// One drawing call. Coordinates are those the caller passed (relative to the origin then in
// effect); clip and origin are in surface coordinates.
struct CDrawCall
{
    std::string name;  // the operation, "FillRectangle", "DrawBitmapAlpha" ...
    // FillRectangle and DrawRectangle: the rectangle; bitmap and image copies: (source point, size);
    // stretched copies and text in a rectangle: the destination.
    Core::C2DRectangle rect;
    Core::C2DPoint from;           // lines: the first end; copies: the source point; points: the first
    Core::C2DPoint to;             // lines: the second end; copies: the destination point
    int count = 0;                 // polylines and point lists: the number of points
    Graphics::CColor colour;       // the fill colour for fills, else the stroke colour
    int alpha = 255;               // the constant opacity of alpha copies
    const void* source = nullptr;  // the bitmap or image copied
    std::string text;
    Core::C2DRectangle clip;
    Core::C2DPoint origin;

    // "FillRectangle (1,2,3,4) colour 255,0,0 clip (0,0,10,10) origin (5,5)" and the like.
    std::string Describe() const;
};

class CRecordingSurface : public virtual Graphics::IDrawSurface
{
public:
    // The clip starts as the given bounds (surface coordinates).
    explicit CRecordingSurface(const Core::C2DRectangle& bounds = Core::C2DRectangle(-(1 << 20), -(1 << 20), 1 << 21,
                                                                                     1 << 21));

    const std::vector<CDrawCall>& GetCalls() const { return m_Calls; }
    std::vector<CDrawCall> GetCallsNamed(const char* name) const;
    // Each call's Describe, one per line.
    std::string Describe() const;
    void ClearCalls() { m_Calls.clear(); }
    // Saved states not yet restored.
    int GetStateDepth() const { return int(m_Saved.size()); }
    int GetSaveCount() const { return m_SaveCount; }

    Graphics::CNativeContext* GetNativeContext() const override { return nullptr; }
    void SetColor(const Graphics::CColor& colour) override { m_State.colour = colour; }
    void SetPenStyle(int style) override { m_State.penStyle = style; }
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void DrawPoint(const Core::C2DPoint& point) override;
    void DrawPoints(const Core::C2DPoint* points, int count) override;
    void DrawRectangle(const Core::C2DRectangle& rect) override;
    void DrawLineF(const Graphics::C2DFloatPoint& from, const Graphics::C2DFloatPoint& to) override;
    void DrawPolylineF(const Graphics::C2DFloatPoint* points, int count) override;
    void DrawPointF(const Graphics::C2DFloatPoint& point) override;
    void DrawPointsF(const Graphics::C2DFloatPoint* points, int count) override;
    void SetFillColor(const Graphics::CColor& colour) override { m_State.fill = colour; }
    void FillRectangle(const Core::C2DRectangle& rect) override;
    void DrawImage(const Graphics::IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                   const Core::C2DSize& size) override;
    void DrawImageAlpha(const Graphics::IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                        const Core::C2DSize& size, std::uint8_t alpha) override;
    void DrawImageStretched(const Graphics::IImage& image, const Core::C2DRectangle& source,
                            const Core::C2DRectangle& destination) override;
    void DrawBitmap(const Graphics::IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                    const Core::C2DSize& size) override;
    void DrawBitmapAlpha(const Graphics::IBitmap& bitmap, const Core::C2DPoint& source,
                         const Core::C2DPoint& destination, const Core::C2DSize& size, std::uint8_t alpha) override;
    void DrawBitmapStretched(const Graphics::IBitmap& bitmap, const Core::C2DRectangle& source,
                             const Core::C2DRectangle& destination) override;
    void DrawLayer(const Graphics::IImage& layer, const Core::C2DPoint& at) override;
    void DrawLayerAlpha(const Graphics::IImage& layer, const Core::C2DPoint& at, std::uint8_t alpha) override;
    void DrawLayerInRect(const Graphics::IImage& layer, const Core::C2DRectangle& rect) override;
    void DrawText(const char* utf8Text, const Core::C2DPoint& topLeft) override;
    void DrawTextInRect(const char* utf8Text, const Core::C2DRectangle& rect,
                        const Graphics::CTextOptions& options) override;
    void SetFont(const Graphics::IFont&) override {}
    void SetTransparentText(bool transparent) override { m_State.transparentText = transparent; }
    // Every character 6 x 10 pixels.
    Core::C2DSize GetTextSize(const char* utf8Text) override;
    Core::C2DSize GetTextSizeWithOptions(const char* utf8Text, const Graphics::CTextOptions& options,
                                         int maxWidth) override;
    // Saturates at the int range.
    void Translate(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetTranslation() const override { return m_State.origin; }
    // In the current coordinates.
    Core::C2DRectangle GetClipRectangle() const override;
    void ClipToRectangle(const Core::C2DRectangle& rect) override;
    void SaveState() override;
    void RestoreState() override;
    Graphics::IBitmap* GetBitmap() override { return nullptr; }
    const Graphics::IBitmap* GetBitmap() const override { return nullptr; }

private:
    struct CState
    {
        Core::C2DPoint origin;
        Core::C2DRectangle clip;
        Graphics::CColor colour;
        Graphics::CColor fill;
        int penStyle = 0;
        bool transparentText = true;
    };

    CDrawCall& Record(const char* name);
    void RecordPoints(const char* name, const Core::C2DPoint* first, int count);
    void RecordCopy(const char* name, const void* source, const Core::C2DPoint& from, const Core::C2DPoint& to,
                    const Core::C2DSize& size, int alpha);
    void RecordStretch(const char* name, const void* source, const Core::C2DRectangle& destination);

    CState m_State;
    std::vector<CState> m_Saved;
    std::vector<CDrawCall> m_Calls;
    int m_SaveCount = 0;
};

}  // namespace Zephal::TestSupport
