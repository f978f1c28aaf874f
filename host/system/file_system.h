// The few file-system and process services the host needs beyond the C++
// library, one implementation per operating system. Paths are UTF-8.
#ifndef QUORVANE_HOST_SYSTEM_FILE_SYSTEM_H
#define QUORVANE_HOST_SYSTEM_FILE_SYSTEM_H

#include <cstdio>
#include <string>
#include <vector>

namespace host {

// A file that did not exist before, created and opened for binary writing;
// null with the reason when the name is taken or the file cannot be made.
std::FILE *CreateNewFile(const std::string &path, std::string *why);

// Puts the file `from` in the place of `to` in one step, replacing `to` when
// it exists: a reader sees the old file or the new one, never a part.
bool MoveIntoPlace(const std::string &from, const std::string &to, std::string *why);

// Removes a file; false when there was none or it could not be removed.
bool RemoveFile(const std::string &path);

// Whether the path names a folder, or a regular file (after links).
bool IsFolder(const std::string &path);
bool IsRegularFile(const std::string &path);

// What a path names after links. A FIFO and a character device (a terminal,
// /dev/null) are written in place, never replaced; other kinds (a block
// device, a socket) are no place for an output.
enum class FileKind { Missing, Folder, Regular, Fifo, CharacterDevice, Other };
FileKind KindOfFile(const std::string &path);

// Whether the name reaches one of this process's open streams ("/dev/stdout",
// "/dev/fd/3", "/proc/self/fd/1"): the shell's file behind it is written in
// place, after what the stream already holds, never replaced.
bool IsOpenStreamName(const std::string &path);

// Opens an existing file for writing in place: without creating it, without
// cutting it short, at its end. A FIFO's open waits for its reader, as any
// writer's does. Null with the reason when it cannot be opened.
std::FILE *OpenInPlace(const std::string &path, std::string *why);

// Whether this process may write the existing file; false with the reason.
bool MayWrite(const std::string &path, std::string *why);

// Makes the folder and every missing folder above it; true when it is there
// at the end, else false with the reason.
bool MakeFolders(const std::string &path, std::string *why);

// The names in a folder (files and folders, without "." and ".."), in the
// system's order; none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string &folder);

// Whether two paths name one file (the same name, a link, a hard link);
// false when either does not exist.
bool SameFile(const std::string &a, const std::string &b);

// Whether a path names its place without the working folder ("/x" on POSIX;
// "C:\x", "C:/x", "\\server\x" and also the drive-relative "\x" and "C:x"
// on Windows, which the working folder does not fully place either).
bool IsRootedPath(const std::string &path);

// The file a path names once symbolic links are followed, so that writing
// it keeps the link; the path itself when it is no link. A link's target
// need not exist yet.
std::string FileBehindLinks(const std::string &path);

// This process's id, for names no other process uses.
unsigned long ProcessId();

// Whether the stream goes to a terminal (a console on Windows).
bool IsTerminal(std::FILE *stream);

// The folder of the running program's file, or "." when it cannot be told.
std::string ProgramFolder();

}  // namespace host

#endif
