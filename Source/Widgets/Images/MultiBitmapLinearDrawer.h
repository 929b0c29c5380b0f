#pragma once

#include "Graphics/2DGraphicsBase.h"
#include "Graphics/ImageCatalog.h"
#include "Graphics/PictureHolder.h"

namespace Zephal::DataModel::GUIWidgets {

// A bar made of an unlit and a lit image of equal size: the part for the value comes from the lit
// image, the rest from the unlit one, with fixed margins at both ends. Horizontal bars fill from
// the left, vertical ones from the bottom. Main thread.
class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase, public Graphics::IPictureHolder
{
public:
    // Not clamped; a NaN or an equal value changes nothing.
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    void SetImageIndex(int index);
    int GetImageIndex() const { return m_ImageIndex; }
    void SetReversed(bool reversed);
    bool IsReversed() const { return m_Reversed; }
    void SetHorizontal(bool horizontal);
    bool IsHorizontal() const { return m_Horizontal; }
    void SetMarginBefore(int margin);
    int GetMarginBefore() const { return m_MarginBefore; }
    void SetMarginAfter(int margin);
    int GetMarginAfter() const { return m_MarginAfter; }
    // The largest width and height over the slots of both catalogs.
    void FitSizeToImages();
    Graphics::CDynamicImageCatalog& GetOffCatalog() { return m_OffCatalog; }
    Graphics::CDynamicImageCatalog& GetOnCatalog() { return m_OnCatalog; }

    // The moving length: the bar's length less both margins (negative when they exceed it).
    int GetMovingLength() const;
    // The lit part of the moving length, trunc(length x value + 0.5).
    int GetLitLength() const;

    // Draws the whole bar whatever the region.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    // Both catalogs' images go; the bar then draws nothing.
    void ReleasePictures() override
    {
        m_OffCatalog.ReleaseImages();
        m_OnCatalog.ReleaseImages();
    }
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

private:
    // Draws one part from the on (lit) or the off catalog, swapped when reversed.
    void DrawPart(Graphics::IDrawSurface& surface, const Core::C2DRectangle& part, bool lit) const;

    Graphics::CDynamicImageCatalog m_OffCatalog;
    Graphics::CDynamicImageCatalog m_OnCatalog;
    float m_Value = 0.0f;
    int m_ImageIndex = 0;
    bool m_Reversed = false;
    bool m_Horizontal = false;
    int m_MarginBefore = 0;
    int m_MarginAfter = 0;
};

}  // namespace Zephal::DataModel::GUIWidgets
