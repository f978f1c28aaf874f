// Windows: the console's Ctrl-C, Ctrl-Break, close, log-off and shut-down
// events remove the registered files; then the next handler (in the end the
// system's, which ends the process) runs as it would have without us. The
// files are open for writing at that moment: they are made with delete
// sharing (CreateNewFile), so that the removal takes effect when the ending
// process closes them.
#include "interrupt_cleanup.h"

#include "host_interface.h"

namespace host {
namespace interrupt_cleanup {

namespace {

BOOL WINAPI RemoveFiles(DWORD /*event*/) {
    // The handler runs on a thread of its own, not in a signal context: the
    // names can be widened here, into a buffer of the stack.
    for (auto &slot : slots) {
        const char *name = slot.load();
        if (name == nullptr) continue;
        wchar_t wide[32768];
        if (MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, sizeof wide / sizeof wide[0]) > 0) DeleteFileW(wide);
    }
    return FALSE;
}

}  // namespace

void InstallHandler() { SetConsoleCtrlHandler(RemoveFiles, TRUE); }

}  // namespace interrupt_cleanup
}  // namespace host
