/*
 * Builds the image reader's test inputs. The twin cases pair a picture with a writer for one
 * format and the largest channel difference allowed against its PNG twin. The hostile cases come
 * from one valid base file per format, written into the scratch folder and read back as bytes,
 * then cut short or patched at known header offsets. Cut, Patch and ReadLittleEndian edit and read
 * those bytes, and JpegFrameSizeOffset, PatchTiffTag and PatchTiffArray find the fields to patch.
 * WriteImageReaderCorpus writes both sets into one folder and deletes the base files.
 */
#include "support/ImageReaderCases.h"

#include "Support/TestFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace Zephal::DrawingTest {

namespace {

using namespace TestSupport;

std::string Cut(std::string bytes, std::size_t length)
{
    // A length at or past the end keeps every byte, so cutting a 10-byte string at 20 returns all
    // 10.
    bytes.resize(std::min(length, bytes.size()));
    return bytes;
}

// Writes count (1 to 4) bytes of value at offset; bytes too short stay as they are. Made anew by
// appending: GCC 12 warns falsely on writing the bytes in place (-Wstringop-overflow) and on replacing
// them (-Wrestrict).
std::string Patch(std::string bytes, std::size_t offset, std::uint32_t value, int count, bool bigEndian = false)
{
    // A count outside 1 to 4 or a field running past the end returns the bytes unchanged, so a
    // failed patch never grows or shortens a file.
    if (count < 1 || count > 4 || offset + std::size_t(count) > bytes.size())
        return bytes;
    // Example: value 0x1234 with count 2 gives 34 12 little-endian; big-endian the low byte goes
    // to patch[1], giving 12 34.
    char patch[4] = {};
    for (int i = 0; i < count; ++i)
        patch[bigEndian ? count - 1 - i : i] = char(value >> (8 * i) & 0xFF);
    std::string patched;
    patched.reserve(bytes.size());
    // Prefix, patch and suffix joined keep the original size, so the offsets of every later field
    // stay valid.
    patched.append(bytes, 0, offset).append(patch, std::size_t(count)).append(bytes, offset + std::size_t(count));
    return patched;
}

std::uint32_t ReadLittleEndian(const std::string& bytes, std::size_t offset, int count)
{
    std::uint32_t value = 0;
    // Reads the highest byte first and shifts it up, so bytes 34 12 give 0x1234; when the field
    // runs past the end the loop never runs and the result is 0.
    for (int i = count - 1; i >= 0 && offset + std::size_t(count) <= bytes.size(); --i)
        value = value << 8 | (unsigned char)bytes[offset + std::size_t(i)];
    return value;
}

// The offset of the frame header's height (width two bytes on): after the first start-of-frame
// marker, its length and its sample precision.
std::size_t JpegFrameSizeOffset(const std::string& bytes)
{
    // Starts after the two-byte start-of-image marker and stops at the first baseline (C0) or
    // progressive (C2) frame marker. The +5 skips the marker, the two-byte length and the
    // precision byte. With no frame marker the size is returned, so Patch leaves the file
    // unchanged and Cut at frame + 4 keeps all of it.
    for (std::size_t i = 2; i + 1 < bytes.size(); ++i)
        if ((unsigned char)bytes[i] == 0xFF &&
            ((unsigned char)bytes[i + 1] == 0xC0 || (unsigned char)bytes[i + 1] == 0xC2))
            return i + 5;
    return bytes.size();
}

// The same file with one entry of its first directory (a little-endian file) set to a 32-bit value.
std::string PatchTiffTag(std::string bytes, std::uint16_t tag, std::uint32_t value)
{
    // The TIFF header holds the first directory's offset at byte 4. The directory starts with a
    // two-byte entry count, and each 12-byte entry holds tag, type, value count and an inline
    // value or offset.
    const std::size_t directory = ReadLittleEndian(bytes, 4, 4);
    const std::uint32_t count = ReadLittleEndian(bytes, directory, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + 12 * std::size_t(i);
        if (ReadLittleEndian(bytes, entry, 2) == tag) {
            // The type becomes 4, a 32-bit value, with a count of 1, so the new value fits inline
            // whatever type and count the entry had before.
            bytes = Patch(bytes, entry + 2, 4, 2);  // a 32-bit value
            bytes = Patch(bytes, entry + 4, 1, 4);
            return Patch(bytes, entry + 8, value, 4);
        }
    }
    // A tag not found in the first directory leaves the file as it was.
    return bytes;
}

// The same file with element `index` of an array entry of its first directory (a little-endian file,
// 16- or 32-bit values) set to value.
std::string PatchTiffArray(std::string bytes, std::uint16_t tag, std::uint32_t index, std::uint32_t value)
{
    const std::size_t directory = ReadLittleEndian(bytes, 4, 4);
    const std::uint32_t count = ReadLittleEndian(bytes, directory, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + 12 * std::size_t(i);
        if (ReadLittleEndian(bytes, entry, 2) != tag)
            continue;
        // Type 3 marks 16-bit values; every other type is taken as 32-bit.
        const int size = ReadLittleEndian(bytes, entry + 2, 2) == 3 ? 2 : 4;
        const std::uint32_t values = ReadLittleEndian(bytes, entry + 4, 4);
        // Values that fit in four bytes sit inline in the entry; otherwise the field holds their
        // offset. Example: two 32-bit strip offsets take 8 bytes, so they are found through the
        // offset at entry + 8.
        const std::size_t start = values * std::uint32_t(size) <= 4 ? entry + 8 : ReadLittleEndian(bytes, entry + 8, 4);
        // An index at or past the value count leaves the file unchanged.
        return index < values ? Patch(bytes, start + std::size_t(size) * index, value, size) : bytes;
    }
    return bytes;
}

std::string WriteAndRead(const std::string& path, const CTestPicture& picture,
                         const std::function<bool(const std::string&, const CTestPicture&)>& write)
{
    // An empty string marks a base file that could not be made; Cut and Patch keep it empty, so
    // the case is reported as not made.
    return write(path, picture) ? ReadTestFile(path) : std::string();
}

std::function<bool(const std::string&, const CTestPicture&)> Jpeg(int quality, bool progressive, bool grey)
{
    // Captures the options by value, so the writer stays valid after the factory returns.
    return [=](const std::string& path, const CTestPicture& p) {
        return WriteJpegFile(path, p, quality, progressive, grey);
    };
}

std::function<bool(const std::string&, const CTestPicture&)> Gif(bool interlaced, int margin)
{
    return [=](const std::string& path, const CTestPicture& p) { return WriteGifFile(path, p, interlaced, margin); };
}

std::function<bool(const std::string&, const CTestPicture&)> Tiff(CTiffOptions options)
{
    return [=](const std::string& path, const CTestPicture& p) { return WriteTiffFile(path, p, options); };
}

std::function<bool(const std::string&, const CTestPicture&)> Bmp(CBmpOptions options)
{
    return [=](const std::string& path, const CTestPicture& p) { return WriteBmpFile(path, p, options); };
}

}  // namespace

std::vector<CTwinCase> MakeTwinCases()
{
    // JPEG's loss on these ramps at quality 95, with the colour halved both ways, is up to 10 levels;
    // 12 lets no swapped channel or row shifted by one through (a row is 17 levels of green).
    const int jpegLoss = 12;
    // Tolerance 0 demands exact pixels and selects the case for the byte-for-byte test, so the
    // grey and 16-bit cases start from pictures passed through ToGrey and ToFiveBitChannels.
    return {
        {"jpeg_baseline", MakeRampPicture(24, 16, false), Jpeg(95, false, false), jpegLoss},
        {"jpeg_progressive", MakeRampPicture(19, 13, false), Jpeg(95, true, false), jpegLoss},
        {"jpeg_grey", ToGrey(MakeRampPicture(16, 9, false)), Jpeg(95, false, true), jpegLoss},
        {"gif_palette", MakePalettePicture(13, 9, 4, false), Gif(false, 0), 0},
        {"gif_interlaced_transparent", MakePalettePicture(11, 17, 5, true), Gif(true, 0), 0},
        {"tiff_rgb", MakeRampPicture(17, 11, false), Tiff({}), 0},
        {"tiff_tiled_lzw", MakeRampPicture(20, 18, false), Tiff({ETiffAlpha::None, false, true, 5}), 0},
        {"tiff_straight_alpha", MakeRampPicture(15, 10, true), Tiff({ETiffAlpha::Straight, false, false, 8}), 0},
        {"tiff_premultiplied_alpha", MakeRampPicture(15, 10, true), Tiff({ETiffAlpha::Premultiplied}), 0},
        {"tiff_grey", ToGrey(MakeRampPicture(12, 7, false)), Tiff({ETiffAlpha::None, true}), 0},
        {"bmp_24_bottom_up", MakeRampPicture(13, 5, false), Bmp({}), 0},
        {"bmp_24_top_down", MakeRampPicture(13, 5, false), Bmp({24, true}), 0},
        {"bmp_32_alpha_masks", MakeRampPicture(7, 6, true), Bmp({32, false, false, true}), 0},
        {"bmp_32_unused_fourth_byte", MakeRampPicture(7, 6, false), Bmp({32}), 0},
        {"bmp_16", ToFiveBitChannels(MakeRampPicture(11, 6, false)), Bmp({16}), 0},
        {"bmp_8", MakePalettePicture(21, 4, 37, false), Bmp({8}), 0},
        {"bmp_4", MakePalettePicture(9, 5, 11, false), Bmp({4}), 0},
        {"bmp_1", MakePalettePicture(19, 3, 2, false), Bmp({1}), 0},
        {"bmp_core_header", MakePalettePicture(10, 4, 5, false), Bmp({8, false, true}), 0},
    };
}

std::vector<CHostileCase> MakeHostileCases(const std::string& scratchFolder)
{
    // The base files stay in scratchFolder after this returns; WriteImageReaderCorpus removes them
    // from its corpus folder.
    const std::string jpeg =
        WriteAndRead(scratchFolder + "/base.jpg", MakeRampPicture(24, 16, false), Jpeg(90, false, false));
    const std::string gif =
        WriteAndRead(scratchFolder + "/base.gif", MakePalettePicture(12, 8, 4, false), Gif(false, 0));
    const std::string tiff = WriteAndRead(scratchFolder + "/base.tif", MakeRampPicture(16, 12, false), Tiff({}));
    const std::string bmp = WriteAndRead(scratchFolder + "/base.bmp", MakeRampPicture(13, 5, false), Bmp({}));
    const std::size_t frame = JpegFrameSizeOffset(jpeg);
    // The image descriptor starts here: width at +5, height at +7, its flags at +9 and the LZW
    // minimum code size at +10.
    const std::size_t gifPicture = 13 + 3 * 4;  // after the screen and its four colours
    // GIF byte 10 is the screen's flag byte, and masking with 0x7F clears its global colour table
    // bit. BMP byte 10 holds the pixel data offset, 14 the info header size, 18 the width, 22 the
    // height (negative means top-down), 28 the bits per pixel and 30 the compression. TIFF tags
    // 256, 257 and 273 are width, height and strip offsets.
    return {
        {"jpeg_cut_in_the_middle", Cut(jpeg, jpeg.size() / 2)},
        {"jpeg_cut_in_its_header", Cut(jpeg, frame + 4)},
        {"jpeg_cut_in_its_scan", Cut(jpeg, jpeg.size() - 40)},
        {"jpeg_zero_width", Patch(jpeg, frame + 2, 0, 2, true)},
        {"jpeg_16385_wide", Patch(jpeg, frame + 2, 16385, 2, true)},
        {"jpeg_16384_square_over_memory", Patch(Patch(jpeg, frame, 16384, 2, true), frame + 2, 16384, 2, true)},
        {"jpeg_65500_square", Patch(Patch(jpeg, frame, 65500, 2, true), frame + 2, 65500, 2, true)},
        {"gif_cut_in_the_middle", Cut(gif, gif.size() / 2)},
        {"gif_screen_only", Cut(gif, 13)},
        {"gif_cut_in_its_data", Cut(gif, gif.size() - 4)},
        {"gif_picture_65535_square", Patch(Patch(gif, gifPicture + 5, 65535, 2), gifPicture + 7, 65535, 2)},
        {"gif_picture_zero_high", Patch(gif, gifPicture + 7, 0, 2)},
        {"gif_without_palette", Patch(gif, 10, (unsigned char)gif.at(10) & 0x7F, 1)},
        {"gif_code_size_12", Patch(gif, gifPicture + 10, 12, 1)},
        {"tiff_cut_in_the_middle", Cut(tiff, tiff.size() / 2)},
        {"tiff_header_only", Cut(tiff, 8)},
        {"tiff_zero_width", PatchTiffTag(tiff, 256, 0)},
        {"tiff_100000_wide", PatchTiffTag(tiff, 256, 100000)},
        {"tiff_16384_square_over_memory", PatchTiffTag(PatchTiffTag(tiff, 256, 16384), 257, 16384)},
        {"tiff_strips_miscounted", PatchTiffTag(tiff, 273, 0x7FFFFFF0)},
        {"tiff_second_strip_past_the_end", PatchTiffArray(tiff, 273, 1, 0x7FFFFFF0)},
        {"tiff_directory_past_the_end", Patch(tiff, 4, 0x7FFFFFF0, 4)},
        {"bmp_cut_in_the_middle", Cut(bmp, bmp.size() / 2)},
        {"bmp_cut_in_its_header", Cut(bmp, 20)},
        {"bmp_header_size_0", Patch(bmp, 14, 0, 4)},
        {"bmp_header_size_1000", Patch(bmp, 14, 1000, 4)},
        {"bmp_data_past_the_end", Patch(bmp, 10, 0x7FFFFFF0, 4)},
        {"bmp_data_inside_the_header", Patch(bmp, 10, 20, 4)},
        {"bmp_16385_wide", Patch(bmp, 18, 16385, 4)},
        {"bmp_16385_high_top_down", Patch(bmp, 22, std::uint32_t(-16385), 4)},
        {"bmp_lowest_height", Patch(bmp, 22, 0x80000000u, 4)},
        {"bmp_negative_width", Patch(bmp, 18, std::uint32_t(-5), 4)},
        {"bmp_16384_square_over_memory", Patch(Patch(bmp, 18, 16384, 4), 22, 16384, 4)},
        {"bmp_7_bits_per_pixel", Patch(bmp, 28, 7, 2)},
        {"bmp_run_length_encoded", Patch(Patch(bmp, 28, 8, 2), 30, 1, 4)},
    };
}

bool WriteImageReaderCorpus(const std::string& folder)
{
    bool written = true;
    for (const CTwinCase& c : MakeTwinCases())
        written = c.write(folder + "/" + c.name, c.picture) && written;
    for (const CHostileCase& c : MakeHostileCases(folder))
        written = !c.bytes.empty() && WriteFileBytes(folder + "/" + c.name, c.bytes) && written;
    for (const char* base : {"base.jpg", "base.gif", "base.tif", "base.bmp"})
        std::remove((folder + "/" + base).c_str());
    return written;
}

}  // namespace Zephal::DrawingTest
