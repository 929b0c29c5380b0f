// Small hostile files that once took gigabytes or hung the host: model documents read through the
// module's model loader, and the per-user settings file. Each is read in bounded time and memory and
// is refused with an error (model documents) or leaves the settings as they were.
#include "Core/MemMessageLog.h"
#include "Plugin/AudioPluginDataPath.h"
#include "Plugin/AudioPluginDefaultSettings.h"
#include "SkinModel/PluginSkinModel.h"
#include "SkinModel/support/ModelDocument.h"
#include "Support/AllocationCounter.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using TestSupport::CScratchFolder;

// Generous bounds, so that the sanitizers never make them flake: the files below took minutes to
// forever and gigabytes before. Time is the process's CPU time, which other work on a busy machine
// does not stretch as it stretches the wall clock.
constexpr double kMaxSeconds = 30.0;
// 64 MiB, which is 67,108,864 bytes of peak heap growth over the load.
constexpr int64_t kMaxBytes = 64 * 1024 * 1024;

// Concatenates count copies of text, reserving the whole size first so that building the large
// hostile documents does not reallocate on each append. A count of zero gives an empty string.
std::string Repeated(const std::string& text, int count)
{
    std::string result;
    result.reserve(text.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// CPU time of the whole process in seconds, with nanosecond resolution; work done on any of the
// process's threads counts toward it.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs load, and checks that it took bounded time and memory.
void ExpectBounded(const std::function<void()>& load)
{
    // The peak counter is reset only after the current total is read, so subtracting before leaves
    // roughly what load itself added at its high-water mark.
    const int64_t before = TestSupport::GetAllocatedBytes();
    TestSupport::ResetPeakAllocatedBytes();
    const double start = ProcessCpuSeconds();
    load();
    // Both bounds are EXPECTs, so a case that exceeds one still goes on to the error checks below.
    EXPECT_LT(ProcessCpuSeconds() - start, kMaxSeconds);
    EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, kMaxBytes);
}

TEST(HostileFilesTest, ModelDocumentsLoadInBoundedTimeAndMemoryWithAnError)
{
    struct TCase
    {
        const char* name;
        std::string document;
        const char* error;  // a part of the error the log must hold
    };
    // Nine entity levels, each holding ten references to the level below. a9 therefore expands to
    // 10^9 copies of 'ha', which is 2×10^9 bytes, from a document under 1 kB.
    const std::string billionLaughs = "<!DOCTYPE MODEL [<!ENTITY a0 'ha'>" + [] {
        std::string levels;
        for (int i = 1; i < 10; ++i)
            levels += "<!ENTITY a" + std::to_string(i) + " '" + Repeated("&a" + std::to_string(i - 1) + ";", 10) + "'>";
        return levels;
    }() + "]><MODEL><PARAM id='p' name='&a9;'/></MODEL>";
    // Worked sizes: the doubling variable reaches 8 × 2^39 bytes, about 4.4 TB. The big entity
    // gives 100 kB × 9,000 = 900 MB. The nested repeats give 100,000^3 empty copies, or 10^10
    // includes. Each formula copy holds about 800 characters, so 100,000 copies make roughly 80 MB
    // of formula text.
    const TCase cases[] = {
        {"a million nested elements", "<MODEL>" + Repeated("<A>", 1000000) + Repeated("</A>", 1000000) + "</MODEL>",
         "elements nested deeper than"},
        {"a variable that doubles itself 39 times",
         "<MODEL><VARIABLE id='a' value='xxxxxxxx'/>" +
             Repeated("<VARIABLE id='a' override='true' value='$a$$a$'/>", 39) + "</MODEL>",
         "after expansion"},
        {"a 100 kB entity used 9,000 times",
         "<!DOCTYPE MODEL [<!ENTITY big '" + std::string(100000, 'x') + "'>]><MODEL><PARAM id='p' name='" +
             Repeated("&big;", 9000) + "'/></MODEL>",
         "entity 'big' is longer than"},
        {"a billion laughs", billionLaughs, "entity expansions"},
        {"an external entity",
         "<!DOCTYPE MODEL [<!ENTITY leak SYSTEM '/etc/passwd'>]><MODEL><PARAM id='p' name='&leak;'/></MODEL>",
         "external entity"},
        {"empty repeats nested",
         "<MODEL><REPEAT count='100000'><REPEAT count='100000'><REPEAT count='100000'></REPEAT></REPEAT></REPEAT>"
         "</MODEL>",
         "elements and repeat copies in one load"},
        {"an include inside nested repeats",
         "<MODEL><REPEAT count='100000'><REPEAT count='100000'><INCLUDE file='part.model'/></REPEAT></REPEAT>"
         "</MODEL>",
         "files read in one load"},
        {"an include that leaves the folders", "<MODEL><INCLUDE file='../outside.model'/></MODEL>",
         "lies outside the skin's folder"},
        {"a document that includes itself", "<MODEL><INCLUDE file='model.model'/></MODEL>",
         "recursive inclusion refused"},
        {"a long formula object in every copy",
         "<MODEL><REPEAT count='100000'><FORMULA_PARAM id='f$index$' formula='((a))" + Repeated("+b", 400) +
             "'/></REPEAT></MODEL>",
         "bytes of formula work in one load"},
        {"a link's long formula in every copy",
         "<MODEL><PARAM id='p'/><REPEAT count='100000'><PARAM_LINK from='p' to='p' formula='x" + Repeated("+x", 400) +
             "'/></REPEAT></MODEL>",
         "bytes of formula work in one load"},
    };
    // part.model sits beside model.model inside Model/, and outside.model one level up. So
    // 'part.model' stays inside the document's folder while '../outside.model' leaves it.
    CScratchFolder folder;
    folder.Write("Model/part.model", "<PART/>");
    folder.Write("outside.model", "<PART/>");
    Testing::CIdleTimers timers;
    Testing::CInlineInvoker invoker;
    CPluginModelLoader loader;
    // One loader serves every case, and each case rewrites the same Model/model.model, which is
    // the file the self-inclusion case names.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write("Model/model.model", c.document);
        CoreUtilities::CMemMessageLog log;
        ExpectBounded([&] {
            const auto model = loader.LoadModel(path.c_str(), timers, invoker, nullptr, nullptr, log);
            (void)model;
        });
        // Any error satisfies this check; the phrase search below ties the refusal to the expected
        // cause.
        ASSERT_GT(log.GetMessagesCount(Core::IMessageLog::kError), 0);
        std::string messages;
        // All entries are joined, not only errors, so the whole log is printed when the expected
        // phrase is missing.
        for (int i = 0; i < log.GetAllMessagesCount(); ++i)
            messages += std::string(log.GetEntry(i).text.GetString()) + "\n";
        EXPECT_NE(messages.find(c.error), std::string::npos) << messages;
    }
}

TEST(HostileFilesTest, SettingsFilesThatCannotBeReadLeaveTheSettingsAlone)
{
    CScratchFolder folder;
    // The paths derive from a library path inside the scratch folder. The write and truncate cases
    // strip the folder prefix plus one slash from the settings path, so that path must lie inside
    // the folder.
    const Audio::Plugin::CAudioPluginDllFilePaths paths((folder.GetPath() + "/Hostile.so").c_str(),
                                                        folder.GetPath().c_str());
    const std::string file = paths.GetGlobalSettingsFilePath();
    ASSERT_FALSE(file.empty());
    // A well-formed settings file with a million items whose skinFile would change the skin if it
    // were applied. The check below expects the default skin afterwards.
    const std::string items = "<GlobalSettings><version>3</version><skinFile>/elsewhere.xml</skinFile>"
                              "<inputCCSettings><itemCount>1000000</itemCount>" +
                              Repeated("<item0><enabled>1</enabled></item0>", 1000000) +
                              "</inputCCSettings></GlobalSettings>";
    // Opening a pipe for reading blocks until a writer appears, and /dev/zero never ends. Both
    // therefore hang a reader that opens and reads the path blindly.
    const struct
    {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"a link to an endless device", [&] { ASSERT_EQ(symlink("/dev/zero", file.c_str()), 0); }},
        {"a 300 MB file",
         [&] {
             // Writes an empty file, then extends it with truncate to 300 MiB (314,572,800 bytes)
             // without writing any data.
             ASSERT_EQ(truncate(folder.Write(file.substr(folder.GetPath().size() + 1), "").c_str(), 300L * 1024 * 1024),
                       0);
         }},
        {"a million items", [&] { folder.Write(file.substr(folder.GetPath().size() + 1), items); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file first, because mkfifo and symlink fail when the path
        // already exists.
        std::filesystem::remove(file);
        c.make();
        // A fresh settings object per case, so the check below sees only what this case's file
        // did.
        Audio::Plugin::CAudioPluginDefaultSettings settings(&paths);
        ExpectBounded([&] { settings.Load(); });
        // The returned buffer is freed with delete[] below. Equality with the default skin path
        // shows the hostile file changed nothing.
        char* skin = nullptr;
        settings.GetSkinFile(skin);
        EXPECT_STREQ(skin, paths.GetDefaultSkinFilePath());
        delete[] skin;
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
