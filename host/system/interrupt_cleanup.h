// Files to remove when the user interrupts the program: on POSIX when SIGINT
// or SIGTERM ends it (a program that handles those signals itself keeps its
// handler), on Windows when the console's Ctrl-C, Ctrl-Break or close event
// does. Meant for temporary files, which must not outlive an interrupted run.
#ifndef QUORVANE_HOST_SYSTEM_INTERRUPT_CLEANUP_H
#define QUORVANE_HOST_SYSTEM_INTERRUPT_CLEANUP_H

#include <atomic>
#include <string>

namespace host {

// Registers a file; returns its slot, or -1 when every slot is taken (the
// program then removes the file only by itself). Register before creating
// the file, so that no interruption finds it made and not yet known.
int RemoveOnInterrupt(const std::string &path);
// Withdraws a registration (-1 is accepted and ignored).
void KeepOnInterrupt(int slot);

namespace interrupt_cleanup {
// The registered names, read by the platform's handler: it only reads the
// slots and removes files, which is safe in a signal handler.
constexpr int kSlots = 64;
extern std::atomic<char *> slots[kSlots];
// Installs the platform's handler; called once, before the first file.
void InstallHandler();
}  // namespace interrupt_cleanup

}  // namespace host

#endif
