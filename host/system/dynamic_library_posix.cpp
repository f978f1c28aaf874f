// POSIX implementation of library loading, on top of the dynamic linker.
#include "dynamic_library.h"

#include <dlfcn.h>
#include <link.h>

namespace host {

const char kLibrarySuffix[] = QUORVANE_LIBRARY_SUFFIX;

LibraryHandle LoadLibraryFile(const std::string &path, std::string *error) {
    // RTLD_NOW binds every symbol at load, so a library with an unresolved import fails here with
    // dlerror's reason, not later at a call. RTLD_LOCAL keeps its symbols from resolving those of
    // libraries loaded after it.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && error != nullptr) {
        const char *why = dlerror();
        *error = why != nullptr ? why : "unknown error";
    }
    return handle;
}

void UnloadLibrary(LibraryHandle library) {
    if (library != nullptr) dlclose(library);
}

void *LibraryExport(LibraryHandle library, const char *name) {
    return library != nullptr ? dlsym(library, name) : nullptr;
}

std::string LibraryFile(LibraryHandle library) {
    struct link_map *map = nullptr;
    if (library == nullptr || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr)
        return std::string();
    return map->l_name;
}

bool IsLibraryLoaded(const std::string &path) {
    // With RTLD_NOLOAD, dlopen returns a handle only for a library already loaded, but that handle
    // still holds a reference, so it is given back at once.
    void *handle = dlopen(path.c_str(), RTLD_NOLOAD | RTLD_LAZY);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

}  // namespace host
