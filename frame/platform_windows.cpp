// Windows implementation of the module look-ups.
#include "platform.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace frame {

HINSTANCE FindLoadedModule(const char *name) { return GetModuleHandleA(name); }

void *FindExport(HINSTANCE module, const char *name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(module, name));
}

std::FILE *CreateNewTextFile(const char *name) {
    const int fd = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE *file = _fdopen(fd, "wt");
    if (file == nullptr) {
        _close(fd);
        _unlink(name);  // made by this call: nothing of anyone else's is lost
    }
    return file;
}

}  // namespace frame
