#pragma once

#include <cstddef>
#include <string>

namespace Zephal::CoreUtilities {

// Saves bytes as the whole new content of the file at path, so that a reader at any moment sees
// either the old file or the new one, never a part, and a failed save leaves the old file whole:
// the bytes go to a new file beside the target, are flushed to the disk, and the new file is
// renamed over the target. A symbolic link is followed to the file it names (the link stays); an
// existing file keeps its permission bits, a new one gets 0666 less the umask. Only a regular file
// (or nothing) is replaced: a FIFO, a device, a folder or a socket in its place is left alone and
// the save fails. Nothing opened blocks. The new file ("." name "." process "." clock "." attempt
// ".tmp") stands in the process's table of temporary files while it is written, so that a program
// ending by a signal removes it; and a save first removes the new files of the same target that
// processes since gone left behind (killed while they saved). True on success; otherwise false with
// reason (when given) set to the cause as a user reads it. Any thread; several savers of one file
// leave one of their versions whole.
bool SaveFileWhole(const char* path, const char* bytes, std::size_t size, std::string* reason = nullptr);

// Writes one line to the process's error stream (standard error), where a plug-in's problems that
// stop nothing are reported, in one write so that lines of several threads do not mix.
void ReportProblem(const std::string& line);

}  // namespace Zephal::CoreUtilities
