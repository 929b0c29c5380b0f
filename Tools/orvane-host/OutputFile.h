#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace OrvaneHost {

// The device and inode of a file the tool reads, so that no output replaces it.
struct CFileIdentity
{
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
};

// The identity of an existing file (following symbolic links); false when it cannot be found.
bool IdentifyFile(const std::string& path, CFileIdentity& identity);

// Whether two output paths name one file, however spelt: through links, "." and "..", or another
// name of the same folder; a file not made yet is named by its folder's identity and its name.
// "-" is the same as "-" only.
bool SameOutput(const std::string& a, const std::string& b);

// Whether the output path lies in the folder (at any depth, through links), compared by device and
// inode; false for "-" and for a folder that does not exist.
bool LiesInFolder(const std::string& path, const std::string& folder);

// The data folder a module reads beside itself: its file name without extension, then " data".
std::string DataFolderOf(const std::string& module);
// Outputs never replace the module or a file of its data folder (named as given, or through
// links); throws CToolError.
void CheckNotTheModule(const std::string& output, const std::string& module);

// Makes SIGINT, SIGTERM, SIGHUP and SIGPIPE remove every temporary file of the process (the outputs
// still open, and the files the loaded module is saving whole), then end the process by the same
// signal (a shell reports 128 + its number). Call once, from main.
void RemoveTemporaryOutputsOnSignals();

// Where text output goes.
class ITextSink
{
public:
    virtual void Write(std::string_view bytes) = 0;

protected:
    ~ITextSink() = default;
};

// An output as ordinary tools write one. "-" is standard output. A regular file (new, existing, or
// the target of a symbolic link, which stays a link) is written to a temporary file beside it and
// renamed over it by Commit, with the mode it had (a new one: 0666 less the umask), so a failed run
// leaves the old contents whole. Other files (FIFOs, devices) are written in place. A directory, or
// a file the tool reads, is refused when opened. Writes are buffered (a piece as large as the buffer
// is written at once); every failure throws CToolError with the system's reason.
class COutputFile final : public ITextSink
{
public:
    COutputFile(const std::string& path, const std::vector<CFileIdentity>& inputs);
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;
    // Without Commit: removes the temporary file; the target stays as it was.
    ~COutputFile();

    void Write(std::string_view bytes) override;
    // Flushes, closes and puts the file in place.
    void Commit();
    bool IsStandardOutput() const { return m_Path == "-"; }
    const std::string& GetPath() const { return m_Path; }

private:
    void Flush();
    void WriteAll(std::string_view bytes);
    [[noreturn]] void Fail(int error);

    std::string m_Path;
    std::string m_Target;     // the file to replace (the link's target for a link); empty in place
    std::string m_Temporary;  // empty when written in place
    int m_SignalSlot = -1;    // where the process's table of temporaries holds m_Temporary; -1: not there
    int m_Descriptor = -1;
    bool m_OwnsDescriptor = false;
    mode_t m_Mode = 0;
    std::string m_Buffer;
};

}  // namespace OrvaneHost
