#pragma once

#include "Core/Color.h"
#include "Graphics/Bitmap.h"

#include <cstdint>
#include <string>

namespace Zephal::GraphicsTest {

// A file of the graphics test data folder.
std::string DataPath(const char* name);

// A fresh folder under the test's temporary folder, removed with everything in it at destruction.
class CScratchFolder
{
public:
    CScratchFolder();
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    std::string Path(const char* name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// The number of open file descriptors of the process.
int CountOpenFiles();

// The 32-bit word of pixel (x, y) of a 32-bit bitmap.
std::uint32_t PixelWord(const Graphics::IBitmap& bitmap, int x, int y);
Graphics::CColor PixelColour(const Graphics::IBitmap& bitmap, int x, int y);

}  // namespace Zephal::GraphicsTest
