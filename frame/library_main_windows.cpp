// Library notifications on Windows. The run-time library's own entry routine
// calls DllMain (by its C name) after it has initialised on attach and before
// it shuts down on detach.
#include "module_entry.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hModule, DWORD reason, LPVOID) {
    return frame::ModuleAttachRoutine(hModule, reason);
}
