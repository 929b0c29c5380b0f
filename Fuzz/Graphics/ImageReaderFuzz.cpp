// Reads arbitrary bytes as an image file through both readers (the PNG reader, and the platform
// reader that knows PNG, JPEG, GIF, TIFF and BMP files by their content): nothing may fault or
// leak, and whatever decodes must be a premultiplied image within the size limits.
#include "Drawing/NativeImage.h"
#include "Graphics/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

using namespace Zephal::Graphics;

namespace {

void CheckImage(CNativeImage* image)
{
    if (image == nullptr)
        return;
    if (image->GetBitsPerPixel() != 32 || std::size_t(image->GetBytesPerRow()) * image->GetHeight() > kMaxBitmapBytes)
        std::abort();
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x) {
            const unsigned char* p = image->GetPixels() + std::size_t(y) * image->GetBytesPerRow() + 4 * x;
            if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3])
                std::abort();
        }
    ReleaseNativeObject(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/zephal-image-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    const bool written = write(fd, data, size) == ssize_t(size);
    close(fd);
    if (written) {
        const std::string png = std::string(path) + ".png";
        if (std::rename(path, png.c_str()) == 0) {
            CheckImage(LoadImageFile(png.c_str(), nullptr));
            CheckImage(LoadPlatformImageFile(png.c_str(), nullptr));
            std::remove(png.c_str());
            return 0;
        }
    }
    std::remove(path);
    return 0;
}
