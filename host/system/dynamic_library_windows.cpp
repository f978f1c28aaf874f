// Windows implementation of library loading.
#include "dynamic_library.h"

#include "system_text.h"
#include "host_interface.h"

namespace host {

const char kLibrarySuffix[] = QUORVANE_LIBRARY_SUFFIX;

LibraryHandle LoadLibraryFile(const std::string &path, std::string *error) {
    // The library's own folder first for what it imports, as the simulator
    // loads modules from their folder.
    HMODULE module = LoadLibraryExW(Widened(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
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
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, Widened(path).c_str(), &module) != 0;
}

}  // namespace host
