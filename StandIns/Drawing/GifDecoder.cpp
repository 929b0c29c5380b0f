#include "Drawing/DecodedPixels.h"
#include "Drawing/ImageDecoders.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Zephal::Drawing {

namespace {

int ReadGifBytes(GifFileType* gif, GifByteType* bytes, int count)
{
    return int(std::fread(bytes, 1, std::size_t(std::max(count, 0)), static_cast<std::FILE*>(gif->UserData)));
}

// Reads one extension; a graphic control block sets the transparent colour of the next picture.
bool ReadGifExtension(GifFileType& gif, int& transparentIndex)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(&gif, &code, &block) == GIF_ERROR)
        return false;
    GraphicsControlBlock control{};
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
        DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparentIndex = control.TransparentColor;
    while (block != nullptr)
        if (DGifGetExtensionNext(&gif, &block) == GIF_ERROR)
            return false;
    return true;
}

// The picture's rows in the order the file holds them: interlaced files in four passes.
std::vector<int> GifRowOrder(int height, bool interlaced)
{
    std::vector<int> order;
    order.reserve(std::size_t(height));
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
        for (int y = interlaced ? starts[pass] : 0; y < height; y += interlaced ? steps[pass] : 1)
            order.push_back(y);
    return order;
}

void PutGifRow(const std::vector<GifPixelType>& line, const ColorMapObject& map, int transparentIndex,
               unsigned char* target, bool alpha)
{
    for (GifPixelType index : line) {
        const bool transparent = int(index) == transparentIndex;
        // An index past the palette shows black, as though the palette were padded with it.
        const GifColorType colour = index < map.ColorCount ? map.Colors[index] : GifColorType{0, 0, 0};
        if (!transparent) {
            target[0] = colour.Blue;
            target[1] = colour.Green;
            target[2] = colour.Red;
            if (alpha)
                target[3] = 255;
        }
        target += alpha ? 4 : 3;
    }
}

// The first picture, on a canvas of its own size: the logical screen and the picture's place on it
// are not used, so a file that declares a large screen around a small picture costs no more than
// the picture.
bool ReadGifPicture(GifFileType& gif, int transparentIndex, CDecodedPixels& pixels)
{
    if (DGifGetImageDesc(&gif) == GIF_ERROR)
        return false;
    const GifImageDesc& picture = gif.Image;
    const ColorMapObject* map = picture.ColorMap != nullptr ? picture.ColorMap : gif.SColorMap;
    if (map == nullptr || map->Colors == nullptr || picture.Width <= 0 || picture.Height <= 0)
        return false;
    const bool alpha = transparentIndex != NO_TRANSPARENT_COLOR;
    if (!pixels.Allocate(std::uint64_t(picture.Width), std::uint64_t(picture.Height),
                         alpha ? EPixelLayout::Argb32 : EPixelLayout::Bgr24))
        return false;
    std::vector<GifPixelType> line(std::size_t(picture.Width));
    for (int y : GifRowOrder(picture.Height, picture.Interlace)) {
        if (DGifGetLine(&gif, line.data(), picture.Width) == GIF_ERROR)
            return false;
        PutGifRow(line, *map, transparentIndex, pixels.GetRow(std::size_t(y)), alpha);
    }
    return true;
}

bool ReadFirstGifPicture(GifFileType& gif, CDecodedPixels& pixels)
{
    int transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(&gif, &type) == GIF_ERROR)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return ReadGifPicture(gif, transparentIndex, pixels);
        if (type != EXTENSION_RECORD_TYPE || !ReadGifExtension(gif, transparentIndex))
            return false;
    }
}

}  // namespace

bool DecodeGif(std::FILE* file, CDecodedPixels& pixels)
{
    int error = 0;
    GifFileType* gif = DGifOpen(file, ReadGifBytes, &error);
    if (gif == nullptr)
        return false;
    const bool decoded = ReadFirstGifPicture(*gif, pixels);
    DGifCloseFile(gif, &error);
    return decoded;
}

}  // namespace Zephal::Drawing
