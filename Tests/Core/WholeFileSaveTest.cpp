// Files saved over older ones are replaced whole: through links, with their modes, never into a
// FIFO, a device or a folder, and a failed save leaves the old file as it was and nothing beside it.
#include "Core/WholeFileSave.h"

#include "Core/CharString.h"
#include "Core/XmlDataObject.h"

#include "Support/SignalledChild.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::CoreUtilities::SaveFileWhole;
using Zephal::TestSupport::CScratchFolder;
using Zephal::TestSupport::ReadTestFile;
namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path)
{
    struct stat status = {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Every name in the folder: a save leaves no temporary file behind, whatever happened.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Save(const std::string& path, const std::string& text, std::string* reason = nullptr)
{
    return SaveFileWhole(path.c_str(), text.data(), text.size(), reason);
}

TEST(WholeFileSaveTest, ANewFileGetsTheUsualModeAndAnOldOneKeepsItsOwn)
{
    CScratchFolder folder;
    const std::string path = folder.Path("global.pref");
    ASSERT_TRUE(Save(path, "first"));
    EXPECT_EQ(ReadTestFile(path), "first");
    EXPECT_EQ(ModeOf(path), 0666 & ~CurrentUmask());
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(Save(path, "second, longer than the first"));
    EXPECT_EQ(ReadTestFile(path), "second, longer than the first");
    EXPECT_EQ(ModeOf(path), 0640u);
    ASSERT_TRUE(Save(path, ""));
    EXPECT_EQ(ReadTestFile(path), "");
    EXPECT_EQ(Names(folder.GetPath()), std::vector<std::string>{"global.pref"});
}

// A link is followed to the file it names, which is replaced; the link stays a link. A link to
// nothing yet makes the file where it points.
TEST(WholeFileSaveTest, ALinkIsFollowedAndStays)
{
    CScratchFolder folder;
    fs::create_directory(folder.Path("real"));
    folder.Write("real/settings.xml", "old");
    fs::create_symlink("real/settings.xml", folder.Path("link.xml"));
    fs::create_symlink("link.xml", folder.Path("second.xml"));
    fs::create_symlink(folder.Path("real/later.xml"), folder.Path("dangling.xml"));
    ASSERT_TRUE(Save(folder.Path("second.xml"), "new"));
    EXPECT_TRUE(fs::is_symlink(folder.Path("link.xml")));
    EXPECT_TRUE(fs::is_symlink(folder.Path("second.xml")));
    EXPECT_EQ(ReadTestFile(folder.Path("real/settings.xml")), "new");
    ASSERT_TRUE(Save(folder.Path("dangling.xml"), "made"));
    EXPECT_TRUE(fs::is_symlink(folder.Path("dangling.xml")));
    EXPECT_EQ(ReadTestFile(folder.Path("real/later.xml")), "made");
    EXPECT_EQ(Names(folder.Path("real")), (std::vector<std::string>{"later.xml", "settings.xml"}));
}

// What stands in the file's place that is not a regular file is left alone: the save neither opens
// it (a FIFO would block the saver for ever) nor replaces it, and tells why.
TEST(WholeFileSaveTest, OnlyARegularFileIsReplaced)
{
    CScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.Path("fifo.pref").c_str(), 0600), 0);
    fs::create_directory(folder.Path("folder.pref"));
    fs::create_symlink("/dev/null", folder.Path("device.pref"));
    fs::create_symlink("/dev/full", folder.Path("full.pref"));
    fs::create_symlink("loop2.pref", folder.Path("loop1.pref"));
    fs::create_symlink("loop1.pref", folder.Path("loop2.pref"));
    folder.Write("plain", "a file");
    const struct
    {
        const char* name;
        const char* cause;
        std::function<bool()> leftAlone;
    } cases[] = {
        {"fifo.pref", "a FIFO stands there", [&] { return fs::is_fifo(folder.Path("fifo.pref")); }},
        {"folder.pref", "a folder stands there", [&] { return fs::is_empty(folder.Path("folder.pref")); }},
        {"device.pref", "a device stands there", [&] { return fs::is_symlink(folder.Path("device.pref")); }},
        {"full.pref", "a device stands there", [&] { return fs::is_character_file("/dev/full"); }},
        {"loop1.pref", "Too many levels of symbolic links", [&] { return fs::is_symlink(folder.Path("loop1.pref")); }},
        {"plain/x.pref", "Not a directory", [&] { return ReadTestFile(folder.Path("plain")) == "a file"; }},
        {"missing/x.pref", "No such file or directory", [] { return true; }},
    };
    const std::vector<std::string> before = Names(folder.GetPath());
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(Save(folder.Path(c.name), "text", &reason)) << c.name;
        EXPECT_NE(reason.find(c.cause), std::string::npos) << c.name << ": " << reason;
        EXPECT_TRUE(c.leftAlone()) << c.name;
    }
    EXPECT_EQ(Names(folder.GetPath()), before);
    std::string reason;
    EXPECT_FALSE(SaveFileWhole(nullptr, "x", 1, &reason));
    EXPECT_FALSE(SaveFileWhole("", "x", 1, &reason));
}

// A disk that fills up half way through (here: a file size limit) fails the save and leaves the old
// file whole, with nothing beside it.
TEST(WholeFileSaveTest, AFullDiskLeavesTheOldFileWhole)
{
    CScratchFolder folder;
    const std::string path = folder.Path("global.pref");
    ASSERT_TRUE(Save(path, "the user's settings"));
    rlimit previous = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string reason;
    const bool saved = Save(path, std::string(100000, 'x'), &reason);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved);
    EXPECT_NE(reason.find("File too large"), std::string::npos) << reason;
    EXPECT_EQ(ReadTestFile(path), "the user's settings");
    EXPECT_EQ(Names(folder.GetPath()), std::vector<std::string>{"global.pref"});
}

// The data object's save goes the same way and names the cause.
TEST(WholeFileSaveTest, TheDataObjectSavesWholeAndTellsWhyItCouldNot)
{
    CScratchFolder folder;
    Zephal::Serialization::CXmlDataObject document("GlobalSettings");
    document.WriteInt("version", 3);
    const std::string path = folder.Path("global.pref");
    folder.Write("global.pref", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(document.SaveFile(path.c_str()));
    EXPECT_NE(ReadTestFile(path).find("<version>3</version>"), std::string::npos);
    EXPECT_EQ(ModeOf(path), 0600u);
    ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
    Zephal::Core::CCharString reason;
    EXPECT_FALSE(document.SaveFile(folder.Path("fifo").c_str(), &reason));
    EXPECT_NE(std::string(reason.GetString()).find("a FIFO"), std::string::npos) << reason.GetString();
    EXPECT_FALSE(document.SaveFile(nullptr, &reason));
}

std::string TemporaryOf(const std::string& name, const std::string& process, const std::string& clock = "1234567890123",
                        const std::string& attempt = "0")
{
    return "." + name + "." + process + "." + clock + "." + attempt + ".tmp";
}

enum class EPlanted
{
    File,
    Link,
    Folder,
    Fifo,
    OtherUsersFile,
};

// Puts what the case names in the folder; false when this process cannot (another user's file
// needs the right to give files away).
bool Plant(const CScratchFolder& folder, const std::string& name, EPlanted kind)
{
    const std::string path = folder.Path(name.c_str());
    switch (kind) {
    case EPlanted::File:
        folder.Write(name, "what a saver left");
        return true;
    case EPlanted::Link:
        return ::symlink("victim", path.c_str()) == 0;
    case EPlanted::Folder:
        folder.Write(name + "/inside", "kept");
        return true;
    case EPlanted::Fifo:
        return ::mkfifo(path.c_str(), 0600) == 0;
    case EPlanted::OtherUsersFile:
        folder.Write(name, "another user's");
        return ::chown(path.c_str(), 65534, 65534) == 0;
    }
    return false;
}

// A save first removes what savers of the same file, since gone, left beside it (killed while they
// saved): only regular files of this user named as a save names its new file, whose process no
// longer runs. A live process's file stays (this one's: another thread may be saving), so do links
// (and what they name), folders, other users' files, names that only look alike, and other files'.
TEST(WholeFileSaveTest, ASaveSweepsWhatGoneSaversOfItsFileLeftAndNothingElse)
{
    CScratchFolder folder;
    const std::string gone = std::to_string(Zephal::TestSupport::GoneProcessId());
    const std::string self = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());
    const struct
    {
        std::string name;
        EPlanted kind;
        bool swept;
    } planted[] = {
        {TemporaryOf("global.pref", gone), EPlanted::File, true},
        {TemporaryOf("global.pref", gone, "0000000000", "99"), EPlanted::File, true},
        {TemporaryOf("global.pref", self), EPlanted::File, false},
        {TemporaryOf("global.pref", parent), EPlanted::File, false},
        {TemporaryOf("global.pref", "1"), EPlanted::File, false},
        {TemporaryOf("global.pref", gone, "2234567890123"), EPlanted::Link, false},
        {TemporaryOf("global.pref", gone, "3234567890123"), EPlanted::Folder, false},
        {TemporaryOf("global.pref", gone, "4234567890123"), EPlanted::Fifo, false},
        {TemporaryOf("global.pref", gone, "5234567890123"), EPlanted::OtherUsersFile, false},
        {TemporaryOf("global.pref", ""), EPlanted::File, false},
        {TemporaryOf("global.pref", "0"), EPlanted::File, false},
        {TemporaryOf("global.pref", "4194305"), EPlanted::File, false},
        {TemporaryOf("global.pref", "99999999999999999999"), EPlanted::File, false},
        {TemporaryOf("global.pref", "-" + gone), EPlanted::File, false},
        {TemporaryOf("global.pref", "+" + gone), EPlanted::File, false},
        {TemporaryOf("global.pref", "0" + gone), EPlanted::File, false},
        {TemporaryOf("global.pref", gone, "123"), EPlanted::File, false},
        {TemporaryOf("global.pref", gone, "12345678901x3"), EPlanted::File, false},
        {TemporaryOf("global.pref", gone, "1234567890123", "100"), EPlanted::File, false},
        {TemporaryOf("global.pref", gone, "1234567890123", ""), EPlanted::File, false},
        {TemporaryOf("global.pref", gone, "1234567890123", "0."), EPlanted::File, false},
        {TemporaryOf("global.pref", "5." + gone), EPlanted::File, false},
        {TemporaryOf("global.pref.5", gone), EPlanted::File, false},
        {TemporaryOf("other.pref", gone), EPlanted::File, false},
        {TemporaryOf("global.pref", gone) + ".bak", EPlanted::File, false},
        {TemporaryOf("global.pref", gone).substr(1), EPlanted::File, false},
        {".orvane-host-a1B2c3", EPlanted::File, false},
    };
    folder.Write("victim", "what a link names");
    std::vector<std::string> made;
    for (const auto& p : planted) {
        if (Plant(folder, p.name, p.kind))
            made.push_back(p.name);
    }
    ASSERT_TRUE(Save(folder.Path("global.pref"), "saved"));
    EXPECT_EQ(ReadTestFile(folder.Path("global.pref")), "saved");
    for (const auto& p : planted) {
        if (std::find(made.begin(), made.end(), p.name) == made.end())
            continue;
        const bool stands = fs::exists(fs::symlink_status(folder.Path(p.name.c_str())));
        EXPECT_EQ(stands, !p.swept) << p.name;
    }
    EXPECT_EQ(ReadTestFile(folder.Path("victim")), "what a link names");
    // The other file's own save sweeps what its gone saver left.
    ASSERT_TRUE(Save(folder.Path("other.pref"), "saved"));
    EXPECT_FALSE(fs::exists(folder.Path(TemporaryOf("other.pref", gone).c_str())));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
