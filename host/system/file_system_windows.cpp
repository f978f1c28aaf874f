// Windows implementation of the file-system services.
#include "file_system.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "system_text.h"

namespace host {

std::FILE *CreateNewFile(const std::string &path, std::string *why) {
    const int fd = ::_wopen(Widened(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                            _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        if (why != nullptr) *why = std::strerror(errno);
        return nullptr;
    }
    std::FILE *f = ::_fdopen(fd, "wb");
    if (f == nullptr) {
        if (why != nullptr) *why = std::strerror(errno);
        ::_close(fd);
        ::_wunlink(Widened(path).c_str());
    }
    return f;
}

bool MoveIntoPlace(const std::string &from, const std::string &to, std::string *why) {
    // rename() refuses an existing target on Windows; this replaces it.
    if (MoveFileExW(Widened(from).c_str(), Widened(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (why != nullptr) *why = LastErrorText();
    return false;
}

bool RemoveFile(const std::string &path) { return DeleteFileW(Widened(path).c_str()) != 0; }

bool IsTerminal(std::FILE *stream) { return ::_isatty(::_fileno(stream)) != 0; }

unsigned long ProcessId() { return GetCurrentProcessId(); }

std::string ProgramFolder() {
    const std::string exe = ModuleFileName(nullptr);
    const size_t slash = exe.find_last_of("\\/");
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

}  // namespace host
