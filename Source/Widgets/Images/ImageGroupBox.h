#pragma once

#include "GUI/LightWidget.h"
#include "Graphics/2DGraphicsBase.h"
#include "Graphics/ImageGraphics.h"
#include "Graphics/PictureHolder.h"

#include <array>
#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

// A frame of nine images: four corners at their own size, four edges repeated along the sides and
// a centre repeated over the inside, laid out whenever the box is sized. Where a box smaller than
// its corners makes parts overlap, the part of the higher index is drawn on top. Main thread only.
class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase, public Graphics::IPictureHolder
{
public:
    enum EPart : int
    {
        kTopLeft = 0,
        kTopRight = 1,
        kBottomLeft = 2,
        kBottomRight = 3,
        kTop = 4,
        kLeft = 5,
        kRight = 6,
        kBottom = 7,
        kCenter = 8,
        kPartCount = 9,
    };
    // The suffixes of the parts' image names in skins, by part.
    static constexpr std::array<const char*, kPartCount> kPartSuffixes{
        "_top_left", "_top_right", "_bottom_left", "_bottom_right", "_top", "_left", "_right", "_bottom", "_center"};

    CImageGroupBoxGraphics();

    // Set a part's image (opaque, or blended at an opacity) and redraw; the layout waits for the
    // next SetSize. A part outside [0, 9) is ignored.
    void SetImage(int part, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int part, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                       std::uint8_t opacity);
    // Stores the size as every drawer does and lays the parts out again, also when it is unchanged.
    void SetSize(const Core::C2DSize& size) override;
    // A part's rectangle in the box from the last layout; empty outside [0, 9).
    Core::C2DRectangle GetPartRectangle(int part) const;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;
    // Every part's image goes; the frame then draws nothing (the layout stays).
    void ReleasePictures() override
    {
        for (Graphics::CImageGraphics& part : m_Parts)
            part.ReleasePictures();
    }

private:
    static bool IsPart(int part) { return part >= 0 && part < kPartCount; }
    void Layout();

    std::array<Graphics::CImageGraphics, kPartCount> m_Parts;
    std::array<Core::C2DRectangle, kPartCount> m_Rectangles{};
};

// The image group box of skins: a light widget drawing the nine-image frame behind its children.
// It never takes the mouse itself; its children do.
class CGUIImageGroupBox : public GUI::CLightWidget
{
public:
    CGUIImageGroupBox();
    ~CGUIImageGroupBox() override;

    CImageGroupBoxGraphics* GetGraphics() override { return &m_Graphics; }

private:
    CImageGroupBoxGraphics m_Graphics;
};

}  // namespace Zephal::DataModel::GUIWidgets
