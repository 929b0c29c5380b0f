#include "SkinParser/SkinParser.h"

#include "Core/MemDataObject.h"
#include "support/ParserFixture.h"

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

TEST_F(SkinFileLookupTest, AttributePathsLieUnderTheRootFolder)
{
    m_Attributes.SetValue("image", "img/knob.png");
    m_Attributes.SetValue("cursor", "//img//hand.png");
    EXPECT_EQ(Take(m_Parser.GetFilePathAttribute(m_Attributes, "image")), m_Root + "img/knob.png");
    EXPECT_EQ(Take(m_Parser.GetFilePathAttribute(m_Attributes, "cursor")), m_Root + "img/hand.png");
    EXPECT_EQ(Take(m_Parser.GetFilePathAttribute(m_Attributes, "absent")), "(null)");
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
