/*
 * Tests CFilePath's text handling and its folder creation on disk. The text cases cover collapsing
 * separators, appending, splitting into folder, name, stem and extension, inserting before the
 * extension, handing the buffer over and back, and making a path relative to a base or absolute
 * from one. Table-driven cases feed each input through one call and compare GetString or a
 * returned heap string. The folder tests work under a scratch folder and check permission bits
 * against the process umask.
 */
#include "Core/FilePath.h"

#include "Support/TestFiles.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::CFilePath;

// The getters return new[] buffers: the unique_ptr frees one with delete[] after it is copied. A
// null result maps to "<null>" so the comparison fails with a readable value rather than building
// a std::string from a null pointer.
std::string Take(char* text)
{
    std::unique_ptr<char[]> owner(text);
    return text ? std::string(text) : std::string("<null>");
}

struct NormalizeCase
{
    const char* input;
    const char* expected;
};

// gtest calls this to name a failing parameter by its input text.
void PrintTo(const NormalizeCase& c, std::ostream* out)
{
    *out << '"' << c.input << '"';
}

class FilePathNormalizeTest : public ::testing::TestWithParam<NormalizeCase>
{
};

TEST_P(FilePathNormalizeTest, CollapsesSeparatorsOnly)
{
    CFilePath path(GetParam().input);
    path.Normalize();
    EXPECT_STREQ(path.GetString(), GetParam().expected);
}

// Only separators change. Backslashes become slashes and each run becomes one slash, so three
// backslashes give "/". "." and ".." are kept, and so is letter case.
INSTANTIATE_TEST_SUITE_P(Table, FilePathNormalizeTest,
                         ::testing::Values(NormalizeCase{"a\\b//c/", "a/b/c/"}, NormalizeCase{"//x", "/x"},
                                           NormalizeCase{"name.png", "name.png"}, NormalizeCase{"", ""},
                                           NormalizeCase{"/", "/"}, NormalizeCase{"\\\\\\", "/"},
                                           NormalizeCase{"a/./../b", "a/./../b"},
                                           NormalizeCase{"Mixed\\Case//X.XML", "Mixed/Case/X.XML"},
                                           NormalizeCase{"tail//", "tail/"}));

TEST(FilePathTest, NullTextIsAnEmptyPath)
{
    CFilePath path(nullptr);
    EXPECT_STREQ(path.GetString(), "");
    EXPECT_EQ(path.Detach(), nullptr);
}

TEST(FilePathTest, AppendPutsOneSeparatorBetweenParts)
{
    const struct
    {
        const char* path;
        const char* component;
        const char* expected;
    } cases[] = {{"", "b", "b"},       {"a/", "b", "a/b"}, {"a", "b", "a/b"},
                 {"a", nullptr, "a/"}, {"a", "", "a/"},    {"", nullptr, ""}};
    // On a non-empty path a null or empty component still leaves one trailing separator. An empty
    // path takes the component as it is, and stays empty for null.
    for (const auto& c : cases) {
        CFilePath path(c.path);
        path.Append(c.component);
        EXPECT_STREQ(path.GetString(), c.expected) << c.path;
    }
}

TEST(FilePathTest, SplitsIntoFolderNameAndExtension)
{
    const struct
    {
        const char* path;
        const char* folder;
        const char* name;
        const char* stem;
        const char* extension;
    } cases[] = {
        {"a/b/c.txt", "a/b/", "c.txt", "c", ".txt"}, {"dir.d/file", "dir.d/", "file", "file", ".d/file"},
        {"plain", "", "plain", "plain", ""},         {"x.y.z", "", "x.y.z", "x.y", ".z"},
        {"folder/", "folder/", "", "", ""},          {"", "", "", "", ""},
        {"/.hidden", "/", ".hidden", "", ".hidden"},
    };
    // The cases fix the extension as starting at the last dot of the whole text: "dir.d/file"
    // gives ".d/file" while its stem is "file". A name that starts with its only dot has an empty
    // stem.
    for (const auto& c : cases) {
        const CFilePath path(c.path);
        EXPECT_EQ(Take(path.GetFolder()), c.folder) << c.path;
        EXPECT_EQ(Take(path.GetFileName()), c.name) << c.path;
        EXPECT_EQ(Take(path.GetFileNameWithoutExtension()), c.stem) << c.path;
        EXPECT_EQ(Take(path.GetExtension()), c.extension) << c.path;
        // The static overload, given the raw text, must agree with the member.
        EXPECT_EQ(Take(CFilePath::GetExtension(c.path)), c.extension) << c.path;
    }
}

TEST(FilePathTest, InsertsBeforeTheLastDot)
{
    CFilePath image("img/knob.png");
    // "_over" goes before ".png", so "knob.png" becomes "knob_over.png". Without a dot, or with a
    // null suffix, the path is left unchanged.
    image.InsertBeforeExtension("_over");
    EXPECT_STREQ(image.GetString(), "img/knob_over.png");

    CFilePath noDot("img/knob");
    noDot.InsertBeforeExtension("_over");
    EXPECT_STREQ(noDot.GetString(), "img/knob");

    CFilePath nullSuffix("a.b");
    nullSuffix.InsertBeforeExtension(nullptr);
    EXPECT_STREQ(nullSuffix.GetString(), "a.b");
}

TEST(FilePathTest, AttachAndDetachMoveTheBuffer)
{
    CFilePath path;
    char* buffer = new char[4]{'a', '/', 'b', '\0'};
    // Attach takes the new[] buffer as its own. Detach hands it back and leaves the path empty, so
    // the unique_ptr<char[]> frees it once.
    path.Attach(buffer);
    EXPECT_STREQ(path.GetString(), "a/b");
    std::unique_ptr<char[]> detached(path.Detach());
    EXPECT_STREQ(detached.get(), "a/b");
    EXPECT_STREQ(path.GetString(), "");
    path.Attach(nullptr);
    EXPECT_STREQ(path.GetString(), "");
}

TEST(FilePathTest, MakeRelativeStripsTheBaseFolder)
{
    const struct
    {
        const char* path;
        const char* base;
        bool result;
        const char* expected;
    } cases[] = {
        {"/data/Skins/X.xml", "/data", true, "Skins/X.xml"},
        {"/data/Skins/X.xml", "/data/", true, "Skins/X.xml"},
        {"//data\\Skins//X.xml", "/data//", true, "Skins/X.xml"},
        {"/data/Skins/X.xml", "/other", false, "/data/Skins/X.xml"},
        {"/database/X.xml", "/data", false, "/database/X.xml"},
        {"/data", "/data", false, "/data"},
        {"/data/", "/data", true, ""},
        // Different letter case names a different folder on this system.
        {"/Data/Skins/X.xml", "/data", false, "/Data/Skins/X.xml"},
        // Normalised even when nothing is stripped.
        {"a//b", "/x", false, "a/b"},
        {"/x/y", "", false, "/x/y"},
        {"/x/y", nullptr, false, "/x/y"},
        {"/x/y", "/", true, "x/y"},
    };
    // Both sides are normalised before comparing, and the base must match whole components:
    // "/database" is not under "/data". A path equal to the base gives false, while "/data/" gives
    // true and an empty result. An empty or null base gives false.
    for (const auto& c : cases) {
        CFilePath path(c.path);
        EXPECT_EQ(path.MakeRelative(c.base), c.result) << c.path << " base " << (c.base ? c.base : "null");
        EXPECT_STREQ(path.GetString(), c.expected) << c.path;
    }
}

TEST(FilePathTest, MakeAbsolutePrefixesTheNormalisedBase)
{
    const struct
    {
        const char* path;
        const char* base;
        bool result;
        const char* expected;
    } cases[] = {
        {"Skins/X.xml", "/data/", true, "/data/Skins/X.xml"},
        {"Skins/X.xml", "/data", true, "/data/Skins/X.xml"},
        {"Skins/X.xml", "//data\\", true, "/data/Skins/X.xml"},
        {"", "/data", true, "/data/"},
        {"/abs", "/data", false, "/abs"},
        {"rel", "", false, "rel"},
        {"rel", nullptr, false, "rel"},
    };
    // Only a relative path gets the base. The base is normalised and given one separator, so an
    // empty path becomes "/data/". An absolute path, or an empty or null base, returns false with
    // the text unchanged.
    for (const auto& c : cases) {
        CFilePath path(c.path);
        EXPECT_EQ(path.MakeAbsolute(c.base), c.result) << c.path;
        EXPECT_STREQ(path.GetString(), c.expected) << c.path;
    }
}

TEST(FilePathTest, RelativeAndAbsoluteRoundTrip)
{
    CFilePath path("/opt/plug data/Skins/dark.xml");
    // Names with spaces must survive the trip there and back.
    ASSERT_TRUE(path.MakeRelative("/opt/plug data"));
    ASSERT_TRUE(path.MakeAbsolute("/opt/plug data"));
    EXPECT_STREQ(path.GetString(), "/opt/plug data/Skins/dark.xml");
}

class FilePathFolderTest : public ::testing::Test
{
protected:
    // With an empty root, Append("made") would give "made", and the folders would be made under
    // the working directory.
    void SetUp() override { ASSERT_FALSE(m_Root.empty()); }

    Zephal::TestSupport::CScratchFolder m_Folder;
    // This is initialised after m_Folder only because it is declared after it.
    const std::string m_Root = m_Folder.GetPath();
};

TEST_F(FilePathFolderTest, CreatesTheLastComponentOwnerOnly)
{
    CFilePath folder(m_Root.c_str());
    folder.Append("made");
    EXPECT_FALSE(folder.Exists());
    ASSERT_TRUE(folder.CreateFolder());
    EXPECT_TRUE(folder.Exists());
    EXPECT_TRUE(CFilePath::Exists(folder.GetString()));

    struct stat status;
    ASSERT_EQ(stat(folder.GetString(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The umask can be read only by setting it, so it is put back at once. The expected mode is
    // 0700 less the masked bits.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0700 & ~mask);

    // An existing folder counts as success.
    EXPECT_TRUE(folder.CreateFolder());
}

TEST_F(FilePathFolderTest, RefusesWhatItCannotCreate)
{
    CFilePath nested(m_Root.c_str());
    nested.Append("missing/inner");
    // CreateFolder makes only the last component, so a missing parent makes it fail.
    EXPECT_FALSE(nested.CreateFolder());
    EXPECT_FALSE(nested.Exists());

    // A file of that name is not a folder.
    CFilePath file(m_Root.c_str());
    file.Append("file");
    FILE* handle = fopen(file.GetString(), "w");
    ASSERT_NE(handle, nullptr);
    fclose(handle);
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.CreateFolder());

    // An empty path creates nothing and does not exist.
    EXPECT_FALSE(CFilePath().CreateFolder());
    EXPECT_FALSE(CFilePath().Exists());
    EXPECT_FALSE(CFilePath::Exists(nullptr));
}

TEST_F(FilePathFolderTest, CreatesMissingParentsButNotThroughAFile)
{
    CFilePath nested(m_Root.c_str());
    // The doubled slash is tolerated, and each parent made gets the same owner-only mode.
    nested.Append("missing//inner/most");
    ASSERT_TRUE(nested.CreateFolderAndParents());
    EXPECT_TRUE(nested.Exists());
    const mode_t mask = umask(0);
    umask(mask);
    struct stat status;
    ASSERT_EQ(stat((m_Root + "/missing").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700 & ~mask);
    EXPECT_TRUE(nested.CreateFolderAndParents());  // already there

    CFilePath file(m_Root.c_str());
    file.Append("file");
    FILE* handle = fopen(file.GetString(), "w");
    ASSERT_NE(handle, nullptr);
    fclose(handle);
    CFilePath throughFile(file.GetString());
    throughFile.Append("inner");
    // A file in place of a parent stops the creation.
    EXPECT_FALSE(throughFile.CreateFolderAndParents());
    EXPECT_FALSE(CFilePath().CreateFolderAndParents());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
