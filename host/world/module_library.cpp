/*
 * Loads a shared library, resolves its entry points by name and unloads it when the last shared
 * owner releases the ModuleLibrary.
 */
#include "module_library.h"

#include "system/dynamic_library.h"

namespace host {

std::shared_ptr<ModuleLibrary> ModuleLibrary::Load(const std::string &path, std::string *error) {
    std::string why;
    LibraryHandle handle = LoadLibraryFile(path, &why);
    if (handle == nullptr) {
        if (error != nullptr) *error = "cannot load module " + path + ": " + why;
        return nullptr;
    }
    // Wrapped in a shared_ptr before the export check, so returning nullptr below destroys it and
    // the destructor releases the handle.
    std::shared_ptr<ModuleLibrary> lib(new ModuleLibrary());
    lib->path_ = path;
    lib->handle_ = handle;
    lib->init_ = reinterpret_cast<VESSEL *(*)(OBJHANDLE, int)>(LibraryExport(handle, "ovcInit"));
    lib->exit_ = reinterpret_cast<void (*)(VESSEL *)>(LibraryExport(handle, "ovcExit"));
    lib->date_ = reinterpret_cast<const char *(*)()>(LibraryExport(handle, "ModuleDate"));
    // ModuleDate and GetModuleVersion may be missing and then stay null; only ovcInit and ovcExit
    // are required.
    lib->version_ = reinterpret_cast<int (*)()>(LibraryExport(handle, "GetModuleVersion"));
    if (lib->init_ == nullptr || lib->exit_ == nullptr) {
        if (error != nullptr) *error = "module " + path + " does not export ovcInit and ovcExit";
        return nullptr;  // the destructor unloads it
    }
    return lib;
}

ModuleLibrary::~ModuleLibrary() {
    UnloadLibrary(handle_);
}

}  // namespace host
