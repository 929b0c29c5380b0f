#include "SkinParser/SkinParser.h"

#include "Core/MemDataObject.h"
#include "support/ParserFixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Containers::CNamedAttributes;
using Zephal::SkinEngine::CNameParts;
using ZephalTest::CParserFixture;

CNameParts Parts(std::initializer_list<const char*> texts)
{
    return Zephal::SkinEngine::MakeNameParts(texts);
}

// Owns a path handed out by the parser.
std::string Take(char* path)
{
    const std::unique_ptr<char[]> owned(path);
    return path != nullptr ? std::string(path) : std::string("(null)");
}

class SkinFileLookupTest : public ::testing::Test, public CParserFixture
{
protected:
    // The parser resolves names under the folder, as while a skin of that folder is read.
    void SetUp() override
    {
        Zephal::Serialization::CMemDataObject state;
        state.WriteString("rootFilePath", (m_Folder.GetPath() + "/").c_str());
        state.WriteString("currentFile", (m_Folder.GetPath() + "/skin.xml").c_str());
        ASSERT_TRUE(m_Parser.GetPublicState().DeSerialize(state));
        m_Root = m_Folder.GetPath() + "/";
    }

    std::string m_Root;
    CNamedAttributes m_Attributes;
};

TEST_F(SkinFileLookupTest, TheCacheAnswersUntilCleared)
{
    const std::string path = Write("img/knob.png", "png");
    EXPECT_TRUE(m_Parser.FileExists(path.c_str()));
    m_Folder.Remove("img/knob.png");
    EXPECT_TRUE(m_Parser.FileExists(path.c_str()));
    m_Parser.ClearFileCache();
    EXPECT_FALSE(m_Parser.FileExists(path.c_str()));
    Write("img/knob.png", "png");
    EXPECT_FALSE(m_Parser.FileExists(path.c_str()));  // absence is remembered too
    EXPECT_FALSE(m_Parser.FileExists(nullptr));
    EXPECT_FALSE(m_Parser.FileExists(""));
}

// A file's real path, links resolved, is asked of the system once per load (a skin names the same
// folders and pictures again and again): a link put in a checked file's place is seen once the
// cache is cleared, as the next load clears it.
TEST_F(SkinFileLookupTest, RealPathsAreKeptUntilTheCacheIsCleared)
{
    Zephal::TestSupport::CScratchFolder outside;
    const std::string picture = outside.Write("picture.png", "png");
    Write("in/knob.png", "png");
    m_Attributes.SetValue("image", "in/knob.png");
    EXPECT_EQ(Take(m_Parser.GetFilePathAttribute(m_Attributes, "image")), m_Root + "in/knob.png");
    m_Folder.Remove("in/knob.png");
    std::filesystem::create_symlink(picture, m_Root + "in/knob.png");
    EXPECT_EQ(Take(m_Parser.GetFilePathAttribute(m_Attributes, "image")), m_Root + "in/knob.png");
    EXPECT_TRUE(Messages().empty());
    m_Parser.ClearFileCache();
    EXPECT_EQ(Take(m_Parser.GetFilePathAttribute(m_Attributes, "image")), "(null)");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("file lies outside the skin's folder, refused"), std::string::npos) << Messages()[0];
}

TEST_F(SkinFileLookupTest, AttributePathsLieUnderTheRootFolder)
{
    m_Attributes.SetValue("image", "img/knob.png");
    m_Attributes.SetValue("cursor", "//img//hand.png");
    EXPECT_EQ(Take(m_Parser.GetFilePathAttribute(m_Attributes, "image")), m_Root + "img/knob.png");
    EXPECT_EQ(Take(m_Parser.GetFilePathAttribute(m_Attributes, "cursor")), m_Root + "img/hand.png");
    EXPECT_EQ(Take(m_Parser.GetFilePathAttribute(m_Attributes, "absent")), "(null)");
}

// Every file a skin names is confined as INCLUDE's are: what exists outside the root folder and the
// data folder (by "..", an absolute path or a link, a state variant's too) is refused once with an
// error naming the file; what does not exist is left to its reader; the data folder is allowed.
TEST_F(SkinFileLookupTest, FilesOutsideTheSkinsFoldersAreRefused)
{
    Zephal::TestSupport::CScratchFolder outside;
    const std::string picture = outside.Write("picture.png", "png");
    outside.Write("picture_hover.png", "png");
    Write("in/knob.png", "png");
    std::filesystem::create_symlink(picture, m_Root + "in/link.png");
    std::filesystem::create_symlink(outside.GetPath() + "/picture_hover.png", m_Root + "in/knob_hover.png");
    const std::string relative = std::filesystem::relative(picture, m_Root).string();
    struct CCase
    {
        const char* name;
        std::string value;
        const char* refused;  // the path the error names, or null when the file is allowed
    };
    const CCase cases[] = {
        {"inside", "in/knob.png", nullptr},         {"missing", "../../missing.png", nullptr},
        {"dot dot", relative, "picture.png"},       {"device", "../../../../../../../../dev/zero", "/dev/zero"},
        {"link out", "in/link.png", "in/link.png"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Log.Clear();
        m_Attributes.SetValue("image", c.value.c_str());
        const std::string path = Take(m_Parser.GetFilePathAttribute(m_Attributes, "image"));
        const std::vector<std::string> messages = Messages();
        if (c.refused == nullptr) {
            EXPECT_NE(path, "(null)");
            EXPECT_TRUE(messages.empty());
            continue;
        }
        EXPECT_EQ(path, "(null)");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.refused), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("file lies outside the skin's folder, refused"), std::string::npos) << messages[0];
        // Once per path: asked again, the lookup refuses without a second error.
        EXPECT_EQ(Take(m_Parser.GetFilePathAttribute(m_Attributes, "image")), "(null)");
        EXPECT_EQ(Messages().size(), 1u);
    }
    // A state variant found beside an allowed picture is refused when it leads outside.
    m_Log.Clear();
    m_Attributes.SetValue("image", "in/knob.png");
    EXPECT_EQ(Take(m_Parser.ResolveFirstFileAttribute(m_Attributes, Parts({"image", "_hover"}))),
              m_Root + "in/knob.png");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("knob_hover.png"), std::string::npos);
    // The data folder is as good as the skin's own.
    m_Parser.SetDataFolder(outside.GetPath().c_str());
    m_Attributes.SetValue("image", relative.c_str());
    EXPECT_EQ(Take(m_Parser.GetFilePathAttribute(m_Attributes, "image")), m_Root + relative);
}

TEST_F(SkinFileLookupTest, StateImagesFallBackByFileName)
{
    m_Attributes.SetValue("image", "img/knob.png");
    const CNameParts image = Parts({"image"});
    const CNameParts mask = Parts({"_mask"});
    const CNameParts mouseMask = Parts({"_mouse", "_mask"});

    EXPECT_EQ(Take(m_Parser.ResolveStateImageAttribute(m_Attributes, image, mask)), "(null)");
    m_Parser.ClearFileCache();
    Write("img/knob_mask.png", "png");
    EXPECT_EQ(Take(m_Parser.ResolveStateImageAttribute(m_Attributes, image, mask)), m_Root + "img/knob_mask.png");
    // The mouse mask falls back to the plain mask.
    EXPECT_EQ(Take(m_Parser.ResolveStateImageAttribute(m_Attributes, image, mouseMask)), m_Root + "img/knob_mask.png");
    Write("img/knob_mouse_mask.png", "png");
    m_Parser.ClearFileCache();
    EXPECT_EQ(Take(m_Parser.ResolveStateImageAttribute(m_Attributes, image, mouseMask)),
              m_Root + "img/knob_mouse_mask.png");
    // An explicit attribute wins without any existence test.
    m_Attributes.SetValue("image_mask", "other/none.png");
    EXPECT_EQ(Take(m_Parser.ResolveStateImageAttribute(m_Attributes, image, mask)), m_Root + "other/none.png");
}

TEST_F(SkinFileLookupTest, WithoutExtensionOnlyTheBaseImageItselfCanBeFound)
{
    m_Attributes.SetValue("image", "img/plain");
    const CNameParts image = Parts({"image"});
    EXPECT_EQ(Take(m_Parser.ResolveStateImageAttribute(m_Attributes, image, Parts({"_mask"}))), "(null)");
    m_Parser.ClearFileCache();
    Write("img/plain", "raw");
    EXPECT_EQ(Take(m_Parser.ResolveStateImageAttribute(m_Attributes, image, Parts({"_mask"}))), m_Root + "img/plain");
}

TEST_F(SkinFileLookupTest, FirstFileFallsBackFromTheStateToTheBaseImage)
{
    m_Attributes.SetValue("image", "knob.png");
    const CNameParts hover = Parts({"image", "_hover"});
    EXPECT_EQ(Take(m_Parser.ResolveFirstFileAttribute(m_Attributes, hover)), "(null)");
    m_Parser.ClearFileCache();
    Write("knob.png", "png");
    EXPECT_EQ(Take(m_Parser.ResolveFirstFileAttribute(m_Attributes, hover)), m_Root + "knob.png");
    m_Parser.ClearFileCache();
    Write("knob_hover.png", "png");
    EXPECT_EQ(Take(m_Parser.ResolveFirstFileAttribute(m_Attributes, hover)), m_Root + "knob_hover.png");
    EXPECT_EQ(Take(m_Parser.ResolveFileAttribute(m_Attributes, hover)), m_Root + "knob_hover.png");
    m_Attributes.SetValue("image_hover", "given.png");
    EXPECT_EQ(Take(m_Parser.ResolveFirstFileAttribute(m_Attributes, hover)), m_Root + "given.png");
}

TEST_F(SkinFileLookupTest, PublicStateRoundTripsAndIsWhatALaterParseStartsFrom)
{
    Zephal::Serialization::CMemDataObject saved;
    ASSERT_TRUE(m_Parser.GetPublicState().Serialize(saved));
    Zephal::CoreUtilities::CMemMessageLog log;
    Zephal::SkinEngine::CSkinParser other(&log);
    ASSERT_TRUE(other.GetPublicState().DeSerialize(saved));
    EXPECT_EQ(other.GetRootFolder(), m_Root);
    EXPECT_EQ(std::string(other.GetCurrentFile()), m_Folder.GetPath() + "/skin.xml");
    Zephal::Serialization::CMemDataObject empty;
    EXPECT_FALSE(other.GetPublicState().DeSerialize(empty));
    EXPECT_STREQ(other.GetRootFolder(), "");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
