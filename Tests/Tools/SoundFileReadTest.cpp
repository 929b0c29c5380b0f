// A sound file read block by block gives every sample of the channels asked for, in order, as one
// read of the whole file gives them, whatever the block size and the file's channel count, and reads
// the file in large pieces: a host asks for
// a few hundred frames at a time, and a system call per block made long files slow to read.
#include "orvane-host/Session.h"
#include "orvane-host/Signal.h"

#include "Support/TestFiles.h"
#include "support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sndfile.h>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace OrvaneHost;

// A sample different for every frame and channel.
float SampleAt(long frame, int channel)
{
    return float((frame * 7 + channel * 1001) % 65536 - 32768) / 32768.0f;
}

// The file's channels as libsndfile gives them in one read of the whole file.
std::vector<std::vector<float>> ReadWhole(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> interleaved(size_t(info.frames * info.channels));
    const sf_count_t frames = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    std::vector<std::vector<float>> channels(static_cast<size_t>(info.channels));
    for (size_t c = 0; c < channels.size(); ++c) {
        for (sf_count_t frame = 0; frame < frames; ++frame)
            channels[c].push_back(interleaved[size_t(frame) * channels.size() + c]);
    }
    return channels;
}

// Reads the whole source in blocks of the size into channelCount channels.
std::vector<std::vector<float>> ReadInBlocks(CSignalSource& source, int channelCount, size_t block)
{
    std::vector<std::vector<float>> read(static_cast<size_t>(channelCount));
    std::vector<std::vector<float>> buffers(static_cast<size_t>(channelCount), std::vector<float>(block));
    std::vector<float*> pointers;
    for (auto& buffer : buffers)
        pointers.push_back(buffer.data());
    for (size_t count; (count = source.Read(pointers.data(), channelCount, block)) > 0;) {
        for (int c = 0; c < channelCount; ++c)
            read[size_t(c)].insert(read[size_t(c)].end(), buffers[size_t(c)].begin(),
                                   buffers[size_t(c)].begin() + long(count));
    }
    return read;
}

// The read system calls this process has made so far.
long ReadSystemCalls()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    long value = 0;
    while (io >> name >> value) {
        if (name == "syscr:")
            return value;
    }
    return -1;
}

TEST(SoundFileReadTest, EverySampleOfTheChannelsAskedForInOrder)
{
    struct
    {
        int m_FileChannels;
        int m_Format;
        int m_ChannelsAsked;
    } cases[] = {{2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2},
                 {2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
                 {1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2},  // the one channel repeated
                 {3, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
                 {2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1}};
    // More frames than one piece read from the file holds, and not a multiple of any block.
    constexpr long kFrames = 70001;
    Zephal::TestSupport::CScratchFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.GetPath() + "/in.wav";
        OrvaneHostTests::WriteSoundFile(path, 48000, c.m_FileChannels, kFrames, SampleAt, c.m_Format);
        const auto whole = ReadWhole(path);
        ASSERT_EQ(whole.size(), size_t(c.m_FileChannels));
        ASSERT_EQ(whole[0].size(), size_t(kFrames));
        for (const size_t block : {size_t(1), size_t(511), size_t(40000), size_t(100000)}) {
            const auto source = OpenSoundFile(path);
            const auto read = ReadInBlocks(*source, c.m_ChannelsAsked, block);
            for (int channel = 0; channel < c.m_ChannelsAsked; ++channel) {
                const size_t from = size_t(std::min(channel, c.m_FileChannels - 1));
                EXPECT_EQ(read[size_t(channel)], whole[from])
                    << c.m_FileChannels << " channels in the file, channel " << channel << ", blocks of " << block;
            }
        }
    }
}

TEST(SoundFileReadTest, SmallBlocksReadTheFileInLargePieces)
{
    Zephal::TestSupport::CScratchFolder folder;
    const std::string path = folder.GetPath() + "/in.wav";
    constexpr long kFrames = 48000 * 4;  // 1.5 MB of stereo floats
    OrvaneHostTests::WriteSoundFile(path, 48000, 2, kFrames, SampleAt);
    const auto source = OpenSoundFile(path);
    const long before = ReadSystemCalls();
    ASSERT_GE(before, 0) << "no read count in /proc/self/io";
    const auto read = ReadInBlocks(*source, 2, 512);
    const long calls = ReadSystemCalls() - before;
    ASSERT_EQ(read[0].size(), size_t(kFrames));
    // 375 blocks of 512 frames; the file itself in pieces of 256 kB at least, and the count's own
    // reads of /proc.
    EXPECT_LT(calls, 40);
}

// The message of the failure OpenSoundFile throws, or "" when it opens the file.
std::string FailureOf(const std::string& path)
{
    try {
        OpenSoundFile(path);
    } catch (const CToolError& error) {
        return error.m_Message;
    }
    return {};
}

// A file that cannot be read is told in the tool's words, never in the sound library's ("System
// error : No such file or directory.").
TEST(SoundFileReadTest, AFileThatCannotBeReadIsToldInTheToolsWords)
{
    namespace fs = std::filesystem;
    Zephal::TestSupport::CScratchFolder folder;
    folder.Write("plain", "a file");
    folder.Write("empty.wav", "");
    folder.Write("locked.wav", "RIFF");
    ::chmod(folder.Path("locked.wav").c_str(), 0);
    fs::create_directory(folder.Path("dir.wav"));
    fs::create_symlink("loop2.wav", folder.Path("loop1.wav"));
    fs::create_symlink("loop1.wav", folder.Path("loop2.wav"));
    const struct
    {
        const char* name;
        const char* says;
    } cases[] = {
        {"missing.wav", "no such file"},
        {"plain/in.wav", "a part of its path is not a directory"},
        {"dir.wav", "it is a directory"},
        {"loop1.wav", "its symbolic links loop"},
        {"empty.wav", "not a sound file in a format this tool reads (WAV, AIFF, FLAC, Ogg, ...)"},
        // Anyone may read anything as the superuser.
        {"locked.wav", ::geteuid() == 0 ? nullptr : "permission denied"},
    };
    for (const auto& c : cases) {
        if (c.says == nullptr)
            continue;
        EXPECT_EQ(FailureOf(folder.Path(c.name)), "cannot read " + folder.Path(c.name) + ": " + c.says);
    }
    EXPECT_EQ(ReadFailure(EACCES), "permission denied");
    EXPECT_EQ(ReadFailure(EPERM), "permission denied");
    EXPECT_EQ(ReadFailure(EIO), "input/output error");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
