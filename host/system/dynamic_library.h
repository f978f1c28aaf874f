// Loading libraries into the process: one interface, one implementation per
// operating system (dlopen and friends on POSIX, LoadLibraryExW and friends on
// Windows). The frame's platform layer does the same for the modules' side.
#ifndef QUORVANE_HOST_SYSTEM_DYNAMIC_LIBRARY_H
#define QUORVANE_HOST_SYSTEM_DYNAMIC_LIBRARY_H

#include <string>

namespace host {

// The operating system's handle of a loaded library (the dlopen handle, or
// the HMODULE, which is also what a module's DllMain receives).
typedef void *LibraryHandle;

// The file name ending of vessel modules and plug-ins in this build (".so",
// ".dll").
extern const char kLibrarySuffix[];

// Loads the library at a full path; null with the system's reason when it
// cannot be loaded. Each load takes a reference that UnloadLibrary gives back.
LibraryHandle LoadLibraryFile(const std::string &path, std::string *error);

void UnloadLibrary(LibraryHandle library);

// The address of an export, or null.
void *LibraryExport(LibraryHandle library, const char *name);

// The file a loaded library came from, or "" when it cannot be told.
std::string LibraryFile(LibraryHandle library);

// Whether the library at this path is loaded in the process now; takes no
// reference.
bool IsLibraryLoaded(const std::string &path);

}  // namespace host

#endif
