// Windows implementation of library loading.
#include "dynamic_library.h"

#include "system_text.h"
#include "host_interface.h"

namespace host {

const char kLibrarySuffix[] = QUORVANE_LIBRARY_SUFFIX;

namespace {

// A path made full against the working folder, as POSIX reads a path with a
// slash. The system would otherwise look for a relative path in the
// program's folder and along its search path first, and load what it finds
// there.
std::wstring FullPath(const std::string &path) {
    const std::wstring wide = Widened(path);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return wide;
    std::wstring full(size, L'\0');
    const DWORD n = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
    if (n == 0 || n >= size) return wide;
    full.resize(n);
    return full;
}

}  // namespace

LibraryHandle LoadLibraryFile(const std::string &path, std::string *error) {
    // The library's own folder first for what it imports, as the simulator
    // loads modules from their folder (this needs a full path).
    HMODULE module = LoadLibraryExW(FullPath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr && error != nullptr) *error = LastErrorText();
    return module;
}

void UnloadLibrary(LibraryHandle library) {
    if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

void *LibraryExport(LibraryHandle library, const char *name) {
    if (library == nullptr) return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

std::string LibraryFile(LibraryHandle library) {
    if (library == nullptr) return std::string();
    return ModuleFileName(static_cast<HMODULE>(library));
}

bool IsLibraryLoaded(const std::string &path) {
    HMODULE module = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, FullPath(path).c_str(), &module) != 0;
}

}  // namespace host
