// Library notifications on POSIX: the dynamic linker runs the constructor after
// the run-time library is initialised and the destructor before it shuts down.
#include <dlfcn.h>

#include "module_entry.h"
#include "platform.h"

// Module-private names stay out of the global namespace, as in every module
// source, so that none can meet a global name of the simulator's SDK.
namespace frame {
namespace {

HINSTANCE moduleHandle = nullptr;

// The module's own handle, found through the file it was loaded from.
HINSTANCE OwnHandle() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void *>(&OwnHandle), &info) == 0 || info.dli_fname == nullptr) return nullptr;
    return FindLoadedModule(info.dli_fname);
}

__attribute__((constructor)) void OnLibraryAttach() {
    moduleHandle = OwnHandle();
    ModuleAttachRoutine(moduleHandle, kProcessAttach);
}

__attribute__((destructor)) void OnLibraryDetach() { ModuleAttachRoutine(moduleHandle, kProcessDetach); }

}  // namespace
}  // namespace frame
