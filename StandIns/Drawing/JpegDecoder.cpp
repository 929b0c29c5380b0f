#include "Drawing/DecodedPixels.h"
#include "Drawing/ImageDecoders.h"
#include "Drawing/ImageFileReader.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace Zephal::Drawing {

namespace {

// Progressive files may hold any number of scans over the same pixels: more than this is a file
// made to take time, not a picture.
constexpr int kMaxJpegScans = 256;

// The library's error manager with the way back to the decoding frame. Trivially destructible:
// it lives across the long jump.
struct CJpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<CJpegErrors*>(info->err)->jump, 1);
}

// Messages are not shown. A file that ends early or whose data stops inside a segment would
// decode with made-up pixels: those warnings end the decoding as errors do.
void HandleJpegMessage(j_common_ptr info, int level)
{
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        info->err->error_exit(info);
}

void CountJpegScans(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
        info->err->error_exit(info);
}

// Decodes into pixels. No object with a destructor lives in this frame: a library error jumps back
// to its start and answers false.
bool DecodeJpegPixels(jpeg_decompress_struct& info, CJpegErrors& errors, CDecodedPixels& pixels)
{
    if (setjmp(errors.jump) != 0)
        return false;
    jpeg_read_header(&info, TRUE);
    // Four-channel files are printing separations, not screen pictures.
    if (info.num_components != 1 && info.num_components != 3)
        return false;
    info.out_color_space = JCS_EXT_BGR;
    if (!pixels.Allocate(info.image_width, info.image_height, EPixelLayout::Bgr24))
        return false;
    jpeg_start_decompress(&info);
    if (int(info.output_width) != pixels.GetWidth() || int(info.output_height) != pixels.GetHeight() ||
        info.output_components != 3)
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.GetRow(info.output_scanline);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

bool DecodeJpeg(std::FILE* file, CDecodedPixels& pixels)
{
    jpeg_decompress_struct info{};
    CJpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnJpegError;
    errors.manager.emit_message = HandleJpegMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = CountJpegScans;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    info.mem->max_memory_to_use = long(kMaxImageBytes);
    jpeg_stdio_src(&info, file);
    const bool decoded = DecodeJpegPixels(info, errors, pixels);
    jpeg_destroy_decompress(&info);
    return decoded;
}

}  // namespace Zephal::Drawing
