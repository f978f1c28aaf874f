// POSIX implementation of the file-system services.
#include "file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

std::FILE *CreateNewFile(const std::string &path, std::string *why) {
    // Created new, with the permissions the user's umask allows for a file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (why != nullptr) *why = std::strerror(errno);
        return nullptr;
    }
    std::FILE *f = ::fdopen(fd, "wb");
    // The file was just created, so it is removed again: a failed call leaves neither a descriptor
    // nor an empty file under the name.
    if (f == nullptr) {
        if (why != nullptr) *why = std::strerror(errno);
        ::close(fd);
        ::unlink(path.c_str());
    }
    return f;
}

bool MoveIntoPlace(const std::string &from, const std::string &to, std::string *why) {
    // rename replaces an existing `to` in one step, but only within one file system; across file
    // systems it fails with EXDEV and `from` stays where it was.
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    if (why != nullptr) *why = std::strerror(errno);
    return false;
}

bool RemoveFile(const std::string &path) { return ::unlink(path.c_str()) == 0; }

bool IsFolder(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileKind KindOfFile(const std::string &path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return FileKind::Missing;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISFIFO(st.st_mode)) return FileKind::Fifo;
    if (S_ISCHR(st.st_mode)) return FileKind::CharacterDevice;
    return FileKind::Other;
}

// Only the start of the path is compared, so "/dev/fd/3" and "/proc/self/fd/12" match through
// their prefixes.
bool IsOpenStreamName(const std::string &path) {
    for (const char *prefix : {"/dev/stdin", "/dev/stdout", "/dev/stderr", "/dev/fd/", "/proc/self/fd/"})
        if (path.compare(0, std::strlen(prefix), prefix) == 0) return true;
    return false;
}

std::FILE *OpenInPlace(const std::string &path, std::string *why) {
    // Without O_CREAT a missing file fails, and without O_TRUNC the content stays. O_APPEND places
    // each write at the end. O_NOCTTY stops a terminal from becoming the process's controlling
    // terminal.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (why != nullptr) *why = std::strerror(errno);
        return nullptr;
    }
    std::FILE *f = ::fdopen(fd, "ab");
    if (f == nullptr) {
        if (why != nullptr) *why = std::strerror(errno);
        ::close(fd);
    }
    return f;
}

bool MayWrite(const std::string &path, std::string *why) {
    if (::access(path.c_str(), W_OK) == 0) return true;
    if (why != nullptr) *why = std::strerror(errno);
    return false;
}

bool MakeFolders(const std::string &path, std::string *why) {
    // Each folder from the top down; one that appears meanwhile is as good.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        // If mkdir fails because another process made the folder meanwhile, the second IsFolder
        // accepts it. The message still carries mkdir's errno.
        if (!part.empty() && !IsFolder(part) && ::mkdir(part.c_str(), 0777) != 0 && !IsFolder(part)) {
            if (why != nullptr) *why = part + ": " + std::strerror(errno);
            return false;
        }
        if (end == std::string::npos) return true;
    }
}

std::vector<std::string> FolderEntries(const std::string &folder) {
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool SameFile(const std::string &a, const std::string &b) {
    struct stat sa, sb;
    // One file is one device and inode pair, which covers links and hard links alike.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool IsRootedPath(const std::string &path) { return !path.empty() && path[0] == '/'; }

std::string FileBehindLinks(const std::string &named) {
    std::string path = named;
    // The 40-hop cap ends a cycle of links by returning whatever path was reached last.
    for (int hops = 0; hops < 40; ++hops) {  // a loop of links ends somewhere
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        // A link's st_size is the length of its target, and 256 is used when the system reports 0.
        // The extra byte lets a read that fills the buffer count as possibly truncated, so the
        // path is returned as it is.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), &target[0], target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) return path;
        target.resize(static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        // A relative target is read against the link's own folder: "/out/log" pointing to "x/y"
        // gives "/out/x/y".
        path = target[0] == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    return path;
}

bool IsTerminal(std::FILE *stream) { return ::isatty(::fileno(stream)) != 0; }

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

std::string ProgramFolder() {
    char buf[PATH_MAX];
    // readlink adds no terminator, so only n bytes are used. Where /proc/self/exe is missing, the
    // call fails and "." is returned.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string exe(buf, static_cast<size_t>(n));
    const size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

}  // namespace host
