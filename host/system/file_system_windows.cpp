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
    const std::wstring wide = Widened(path);
    // Shared for deletion, so that a console interruption can remove the
    // file while it is still open (interrupt_cleanup_windows.cpp).
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (why != nullptr) *why = LastErrorText();
        return nullptr;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        if (why != nullptr) *why = std::strerror(errno);
        CloseHandle(handle);
        DeleteFileW(wide.c_str());
        return nullptr;
    }
    std::FILE *f = ::_fdopen(fd, "wb");
    if (f == nullptr) {
        if (why != nullptr) *why = std::strerror(errno);
        ::_close(fd);
        DeleteFileW(wide.c_str());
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

bool IsFolder(const std::string &path) {
    const DWORD attributes = GetFileAttributesW(Widened(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsRegularFile(const std::string &path) {
    const DWORD attributes = GetFileAttributesW(Widened(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

FileKind KindOfFile(const std::string &path) {
    const DWORD attributes = GetFileAttributesW(Widened(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder : FileKind::Regular;
}

// Windows has no names for a process's streams that a path reaches.
bool IsOpenStreamName(const std::string &) { return false; }

std::FILE *OpenInPlace(const std::string &path, std::string *why) {
    std::FILE *f = ::_wfopen(Widened(path).c_str(), L"ab");
    if (f == nullptr && why != nullptr) *why = std::strerror(errno);
    return f;
}

bool MayWrite(const std::string &path, std::string *why) {
    if (::_waccess(Widened(path).c_str(), 2) == 0) return true;
    if (why != nullptr) *why = std::strerror(errno);
    return false;
}

namespace {

// The volume and index that identify a file, as the system keeps them.
bool FileIdentity(const std::string &path, BY_HANDLE_FILE_INFORMATION *info) {
    const HANDLE handle = CreateFileW(Widened(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const BOOL ok = GetFileInformationByHandle(handle, info);
    CloseHandle(handle);
    return ok != 0;
}

}  // namespace

bool MakeFolders(const std::string &path, std::string *why) {
    // Each folder from the top down, after a drive ("C:") or a server's share
    // (\\server\share), which cannot be made; one that appears meanwhile
    // is as good.
    const bool unc = path.size() > 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
    int separators = 0;
    for (size_t end = path.find_first_of("\\/", 1);; end = path.find_first_of("\\/", end + 1)) {
        const std::string part = path.substr(0, end);
        const bool top = (part.size() == 2 && part[1] == ':') || (unc && ++separators <= 3);
        if (!part.empty() && !top && !IsFolder(part) && !CreateDirectoryW(Widened(part).c_str(), nullptr) &&
            !IsFolder(part)) {
            if (why != nullptr) *why = part + ": " + LastErrorText();
            return false;
        }
        if (end == std::string::npos) return true;
    }
}

std::vector<std::string> FolderEntries(const std::string &folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(Widened(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = Narrowed(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool SameFile(const std::string &a, const std::string &b) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return FileIdentity(a, &ia) && FileIdentity(b, &ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool IsRootedPath(const std::string &path) {
    if (path.empty()) return false;
    if (path[0] == '/' || path[0] == '\\') return true;
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string FileBehindLinks(const std::string &path) {
    const std::wstring wide = Widened(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
    // Opened through the link, the handle names the final file. A link
    // whose target does not exist yet cannot be opened: it is written as
    // named then (replacing the link), as the system's own tools would.
    const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return path;
    std::wstring resolved(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(handle, &resolved[0], static_cast<DWORD>(resolved.size()), FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    if (n == 0 || n >= resolved.size()) return path;
    resolved.resize(n);
    // "\\?\C:\..." and "\\?\UNC\server\..." in the forms other programs show.
    if (resolved.compare(0, 8, L"\\\\?\\UNC\\") == 0) resolved = L"\\\\" + resolved.substr(8);
    else if (resolved.compare(0, 4, L"\\\\?\\") == 0) resolved = resolved.substr(4);
    return Narrowed(resolved);
}

bool IsTerminal(std::FILE *stream) { return ::_isatty(::_fileno(stream)) != 0; }

unsigned long ProcessId() { return GetCurrentProcessId(); }

std::string ProgramFolder() {
    const std::string exe = ModuleFileName(nullptr);
    const size_t slash = exe.find_last_of("\\/");
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

}  // namespace host
