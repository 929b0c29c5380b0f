#pragma once

#include "Core/2DPoint.h"
#include "Core/Color.h"
#include "Graphics/PixelIterators.h"

#include <cstddef>

namespace Zephal::Graphics {

// Reads and writes single pixels of a bitmap. Points are not checked: callers pass points inside
// the bitmap.
class IRGBPixelAccess
{
public:
    virtual CColor GetPixel(const Core::C2DPoint& at) const = 0;
    virtual void SetPixel(const Core::C2DPoint& at, const CColor& colour) = 0;
    virtual ~IRGBPixelAccess() = default;
};

// Pixel access over the memory of one format (an iterator of PixelIterators.h).
template <class TIterator>
class TDIBPixelAccess : public virtual IRGBPixelAccess
{
public:
    TDIBPixelAccess(unsigned char* pixels, int width, int height)
        : m_Pixels(pixels), m_Width(width), m_Height(height), m_Stride(TIterator::GetStride(width))
    {
    }

    CColor GetPixel(const Core::C2DPoint& at) const override { return TIterator::Get(Row(at.y), at.x); }
    void SetPixel(const Core::C2DPoint& at, const CColor& colour) override
    {
        TIterator::Write(Row(at.y), at.x, TIterator::Pack(colour));
    }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

private:
    unsigned char* Row(int y) const { return m_Pixels + std::size_t(y) * m_Stride; }

    unsigned char* m_Pixels;
    int m_Width;
    int m_Height;
    std::size_t m_Stride;
};

}  // namespace Zephal::Graphics
