/*
 * Holds the names of files to remove on interruption in a table of atomic slots. A registration
 * copies the name to the heap and claims the first empty slot by compare-and-swap; a withdrawal
 * swaps null back in and frees the copy.
 */
#include "interrupt_cleanup.h"

#include <cstdlib>
#include <cstring>

namespace host {

namespace interrupt_cleanup {
std::atomic<char *> slots[kSlots];
}  // namespace interrupt_cleanup

int RemoveOnInterrupt(const std::string &path) {
    // Installs the handler once, on the first registration.
    static const bool installed = (interrupt_cleanup::InstallHandler(), true);
    (void)installed;
    // A copy of its own, which the handler may read at any moment.
    char *copy = static_cast<char *>(std::malloc(path.size() + 1));
    if (copy == nullptr) return -1;
    std::memcpy(copy, path.c_str(), path.size() + 1);
    for (int i = 0; i < interrupt_cleanup::kSlots; ++i) {
        char *expected = nullptr;
        if (interrupt_cleanup::slots[i].compare_exchange_strong(expected, copy)) return i;
    }
    std::free(copy);
    return -1;
}

void KeepOnInterrupt(int slot) {
    if (slot < 0 || slot >= interrupt_cleanup::kSlots) return;
    std::free(interrupt_cleanup::slots[slot].exchange(nullptr));
}

}  // namespace host
