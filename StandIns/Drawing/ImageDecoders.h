#pragma once

#include <cstdio>

namespace Zephal::Drawing {

class CDecodedPixels;

// The decoders of the image file reader. Each reads the file from its start, leaves it open, checks
// the picture's size in its header through CDecodedPixels::Allocate before decoding any pixel, and
// answers false for a damaged file (pixels then lie unused). Opaque pictures may be written as
// Bgr24 rows (widened on release), the others as premultiplied Argb32.
bool DecodePng(std::FILE* file, CDecodedPixels& pixels);
bool DecodeJpeg(std::FILE* file, CDecodedPixels& pixels);
bool DecodeGif(std::FILE* file, CDecodedPixels& pixels);
bool DecodeTiff(std::FILE* file, CDecodedPixels& pixels);
bool DecodeBmp(std::FILE* file, CDecodedPixels& pixels);

}  // namespace Zephal::Drawing
