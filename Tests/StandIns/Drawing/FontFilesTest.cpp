// Font files added to Fontconfig's application fonts: a copy of the test font under a family of its
// own matches by that name once added (and only then), each file is added once, and paths that name
// no font file are refused without scanning anything.
#include "Drawing/NativeFont.h"
#include "Support/ScratchFont.h"
#include "Support/TestFiles.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Zephal::Drawing {
namespace {

int ApplicationFontCount()
{
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    return fonts != nullptr ? fonts->nfont : 0;
}

std::string FamilyMatched(const char* family)
{
    CNativeFont* font = CNativeFont::Create(family, 12.0);
    const std::string name = font != nullptr ? font->GetFamilyName() : "";
    if (font != nullptr)
        font->Release();
    return name;
}

TEST(FontFiles, AnAddedFileMatchesByItsFamilyOncePerFile)
{
    TestSupport::CScratchFolder folder;
    const std::string path = TestSupport::WriteScratchFont(folder.GetPath(), "mono.ttf", "Zephal Drawing 1");
    ASSERT_FALSE(path.empty()) << "the test font is missing: run scripts/setup";
    EXPECT_NE(FamilyMatched("Zephal Drawing 1"), "Zephal Drawing 1");

    ASSERT_TRUE(AddApplicationFontFile(path.c_str()));
    EXPECT_EQ(FamilyMatched("Zephal Drawing 1"), "Zephal Drawing 1");
    const int count = ApplicationFontCount();
    // The same file again, also under another spelling of its path, adds nothing.
    EXPECT_TRUE(AddApplicationFontFile(path.c_str()));
    EXPECT_TRUE(AddApplicationFontFile(
        (folder.GetPath() + "/./../" + std::filesystem::path(folder.GetPath()).filename().string() + "/mono.ttf")
            .c_str()));
    EXPECT_EQ(ApplicationFontCount(), count);
}

TEST(FontFiles, PathsThatNameNoFontFileAreRefused)
{
    TestSupport::CScratchFolder folder;
    // A folder holding a font: Fontconfig would scan it as a font folder.
    std::filesystem::create_directories(folder.Path("inner"));
    TestSupport::WriteScratchFont(folder.Path("inner"), "mono.ttf", "Zephal Drawing 2");
    const std::string cases[] = {folder.Write("empty.ttf", ""), folder.Write("text.ttf", "not a font\n"),
                                 folder.Path("inner"), folder.Path("missing.ttf"), ""};
    const int count = ApplicationFontCount();
    for (const std::string& path : cases)
        EXPECT_FALSE(AddApplicationFontFile(path.c_str())) << path;
    EXPECT_FALSE(AddApplicationFontFile(nullptr));
    EXPECT_EQ(ApplicationFontCount(), count);
    EXPECT_NE(FamilyMatched("Zephal Drawing 2"), "Zephal Drawing 2");
}

}  // namespace
}  // namespace Zephal::Drawing
