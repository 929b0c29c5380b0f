#include "Drawing/DecodedPixels.h"

#include "Drawing/ImageFileReader.h"
#include "Drawing/NativeImage.h"

#include <algorithm>
#include <new>

namespace Zephal::Drawing {

namespace {

void DeletePixels(void*, void* pixels)
{
    delete[] static_cast<unsigned char*>(pixels);
}

}  // namespace

CDecodedPixels::~CDecodedPixels()
{
    delete[] m_Pixels;
}

bool CDecodedPixels::Allocate(std::uint64_t width, std::uint64_t height, EPixelLayout layout)
{
    if (layout != EPixelLayout::Bgr24 && layout != EPixelLayout::Argb32)
        return false;
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    const std::uint64_t bytesPerRow = width * std::uint64_t(GetLayoutBitsPerPixel(layout) / 8);
    if (bytesPerRow * height > kMaxImageBytes || width * height > m_FileBytes * kMaxPixelsPerFileByte)
        return false;
    delete[] m_Pixels;
    m_Pixels = new (std::nothrow) unsigned char[bytesPerRow * height]();
    if (m_Pixels == nullptr)
        return false;
    m_Width = int(width);
    m_Height = int(height);
    m_BytesPerRow = bytesPerRow;
    m_Layout = layout;
    return true;
}

void CDecodedPixels::Premultiply()
{
    const std::size_t count = std::size_t(m_Width) * std::size_t(m_Height);
    for (std::size_t i = 0; i < count && m_Layout == EPixelLayout::Argb32; ++i) {
        unsigned char* p = m_Pixels + 4 * i;
        const unsigned alpha = p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = (unsigned char)(p[c] * alpha / 255);
    }
}

void CDecodedPixels::ClampToAlpha()
{
    const std::size_t count = std::size_t(m_Width) * std::size_t(m_Height);
    for (std::size_t i = 0; i < count && m_Layout == EPixelLayout::Argb32; ++i) {
        unsigned char* p = m_Pixels + 4 * i;
        for (int c = 0; c < 3; ++c)
            p[c] = std::min(p[c], p[3]);
    }
}

void CDecodedPixels::DropAlpha()
{
    if (m_Layout != EPixelLayout::Argb32)
        return;
    const std::size_t count = std::size_t(m_Width) * std::size_t(m_Height);
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            m_Pixels[3 * i + c] = m_Pixels[4 * i + c];
    m_BytesPerRow = 3 * std::size_t(m_Width);
    m_Layout = EPixelLayout::Bgr24;
}

CNativeImage* CDecodedPixels::Release()
{
    if (m_Pixels == nullptr)
        return nullptr;
    CNativeImage* image = CNativeImage::CreateOverPixels(m_Width, m_Height, int(m_BytesPerRow), m_Layout, m_Pixels,
                                                         DeletePixels, nullptr);
    if (image != nullptr)
        m_Pixels = nullptr;
    return image;
}

}  // namespace Zephal::Drawing
