#pragma once

#include <string>

namespace Zephal::Core {

// A '/'-separated path with the operations the system needs to locate its files.
// Operations that return `char*` hand out a new array-allocated text that the caller frees with
// delete[].
class CFilePath
{
public:
    explicit CFilePath(const char* path = nullptr);
    CFilePath(const CFilePath& other) = default;
    CFilePath& operator=(const CFilePath& other) = default;
    ~CFilePath() = default;

    // The path text, "" when empty.
    const char* GetString() const { return m_Path.c_str(); }
    operator const char*() const { return GetString(); }

    // Takes over an array-allocated buffer (null empties the path).
    void Attach(char* buffer);
    // Hands the text over as an array-allocated buffer (null when the path is empty) and empties the path.
    char* Detach();

    // Puts one '/' between the path and the component unless the path is empty or ends with '/'.
    void Append(const char* component);
    // Turns '\' into '/' and collapses runs of '/'; nothing else changes.
    void Normalize();

    char* GetFileName() const;
    char* GetFolder() const;
    char* GetExtension() const;
    // The extension of any path text, as the member does it.
    static char* GetExtension(const char* path);
    char* GetFileNameWithoutExtension() const;
    void InsertBeforeExtension(const char* suffix);

    // Strips baseFolder (with or without its trailing '/') from the front of the normalised path.
    bool MakeRelative(const char* baseFolder);
    // Puts the normalised baseFolder in front of a relative path.
    bool MakeAbsolute(const char* baseFolder);

    // Creates the last component with mode 0700; an existing folder counts as success.
    bool CreateFolder() const;
    // Creates the last component and every missing folder above it, each with mode 0700 (as the
    // XDG rule asks of a configuration folder that does not exist yet); true when the path then
    // is a folder.
    bool CreateFolderAndParents() const;
    bool Exists() const;
    static bool Exists(const char* path);

private:
    std::string m_Path;
};

}  // namespace Zephal::Core
