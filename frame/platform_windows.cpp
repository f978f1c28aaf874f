// Windows implementation of the module look-ups.
#include "platform.h"

namespace frame {

HINSTANCE FindLoadedModule(const char *name) { return GetModuleHandleA(name); }

void *FindExport(HINSTANCE module, const char *name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(module, name));
}

}  // namespace frame
