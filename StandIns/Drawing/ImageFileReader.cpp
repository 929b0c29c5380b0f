#include "Drawing/ImageFileReader.h"

#include "Drawing/NativeImage.h"

#include <png.h>

#include <cstddef>
#include <cstdint>

namespace Zephal::Drawing {

namespace {

void Premultiply(unsigned char* pixels, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* p = pixels + 4 * i;  // B, G, R, A
        const unsigned a = p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = (unsigned char)(p[c] * a / 255);
    }
}

bool WithinLimits(const png_image& image, std::size_t bytesPerPixel)
{
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide)
        return false;
    return std::size_t(image.width) * std::size_t(image.height) * bytesPerPixel <= kMaxImageBytes;
}

void DeletePixels(void*, void* pixels)
{
    delete[] static_cast<unsigned char*>(pixels);
}

}  // namespace

CNativeImage* ReadImageFile(const char* path)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0)
        return nullptr;
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    const std::size_t bytesPerPixel = alpha ? 4 : 3;
    if (!WithinLimits(image, bytesPerPixel)) {
        png_image_free(&image);
        return nullptr;
    }
    const std::size_t rowBytes = std::size_t(image.width) * bytesPerPixel;
    unsigned char* pixels = new unsigned char[rowBytes * image.height];
    if (png_image_finish_read(&image, nullptr, pixels, png_int_32(rowBytes), nullptr) == 0) {
        png_image_free(&image);
        delete[] pixels;
        return nullptr;
    }
    if (alpha)
        Premultiply(pixels, std::size_t(image.width) * image.height);
    CNativeImage* result = CNativeImage::CreateOverPixels(int(image.width), int(image.height), int(rowBytes),
                                                          alpha ? EPixelLayout::Argb32 : EPixelLayout::Bgr24, pixels,
                                                          DeletePixels, nullptr);
    if (result == nullptr)
        delete[] pixels;
    return result;
}

}  // namespace Zephal::Drawing
