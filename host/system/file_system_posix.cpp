// POSIX implementation of the file-system services.
#include "file_system.h"

#include <fcntl.h>
#include <limits.h>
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
    if (f == nullptr) {
        if (why != nullptr) *why = std::strerror(errno);
        ::close(fd);
        ::unlink(path.c_str());
    }
    return f;
}

bool MoveIntoPlace(const std::string &from, const std::string &to, std::string *why) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    if (why != nullptr) *why = std::strerror(errno);
    return false;
}

bool RemoveFile(const std::string &path) { return ::unlink(path.c_str()) == 0; }

bool IsTerminal(std::FILE *stream) { return ::isatty(::fileno(stream)) != 0; }

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

std::string ProgramFolder() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string exe(buf, static_cast<size_t>(n));
    const size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

}  // namespace host
