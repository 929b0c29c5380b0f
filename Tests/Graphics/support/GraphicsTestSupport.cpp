/*
 * Helpers the graphics tests share: paths into the test data folder, a count of open descriptors
 * read from /proc/self/fd, and raw or colour reads of single pixels.
 */
#include "support/GraphicsTestSupport.h"

#include "Graphics/PixelAccess.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace Zephal::GraphicsTest {

std::string DataPath(const char* name)
{
    return std::string(ZEPHAL_TEST_DATA_DIR) + "/" + name;
}

int CountOpenFiles()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

std::uint32_t PixelWord(const Graphics::IBitmap& bitmap, int x, int y)
{
    std::uint32_t word = 0;
    // Assumes rows packed with no padding at four bytes a pixel: for width 3, pixel (1, 2) starts
    // at byte (2 * 3 + 1) * 4 = 28.
    const std::size_t offset = (std::size_t(y) * std::size_t(bitmap.GetSize().width) + std::size_t(x)) * 4;
    std::memcpy(&word, bitmap.GetBits() + offset, 4);
    return word;
}

Graphics::CColor PixelColour(const Graphics::IBitmap& bitmap, int x, int y)
{
    std::unique_ptr<const Graphics::IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    return access->GetPixel(Core::C2DPoint(x, y));
}

}  // namespace Zephal::GraphicsTest
