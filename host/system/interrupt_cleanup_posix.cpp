// POSIX: SIGINT and SIGTERM remove the registered files, then end the
// program by the same signal, as it would have ended without us.
#include "interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

namespace host {
namespace interrupt_cleanup {

namespace {

extern "C" void RemoveFilesAndEnd(int signal) {
    for (auto &slot : slots)
        if (char *name = slot.load()) ::unlink(name);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void InstallHandler() {
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        // A program that handles the signal itself keeps its handler.
        if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
        struct sigaction handler {};
        handler.sa_handler = RemoveFilesAndEnd;
        sigemptyset(&handler.sa_mask);
        ::sigaction(signal, &handler, nullptr);
    }
}

}  // namespace interrupt_cleanup
}  // namespace host
