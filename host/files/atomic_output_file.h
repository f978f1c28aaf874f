// An output file that appears whole or not at all: it is written under a
// temporary name in the target's folder and renamed over the target only when
// complete, so a failed or interrupted run never leaves half a file behind.
// A path that is a symbolic link writes the link's target; the link stays.
// A FIFO, a character device (a terminal, /dev/null) and one of the
// process's own streams (/dev/stdout) are written in place instead, as any
// writer would: replacing them would take them from their readers. Other
// kinds (a block device, a socket) are refused.
// Temporary files still open when the user interrupts the program are
// removed (system/interrupt_cleanup.h).
#ifndef QUORVANE_HOST_FILES_ATOMIC_OUTPUT_FILE_H
#define QUORVANE_HOST_FILES_ATOMIC_OUTPUT_FILE_H

#include <cstdio>
#include <string>

namespace host {

class AtomicOutputFile {
public:
    AtomicOutputFile() = default;
    ~AtomicOutputFile();  // abandons the file unless committed
    AtomicOutputFile(const AtomicOutputFile &) = delete;
    AtomicOutputFile &operator=(const AtomicOutputFile &) = delete;

    // Creates the temporary file; false with a message naming the target.
    bool Open(const std::string &path, std::string *error);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const std::string &text);
    // Flushes, closes and renames over the target; false with a message when
    // any write failed or the rename did, and then nothing is left behind.
    bool Commit(std::string *error);
    // Removes the temporary file; the target stays as it was.
    void Abandon();
    const std::string &Path() const { return path_; }

private:
    std::string path_, target_, temporary_;  // as named, after links, being written
    std::FILE *file_ = nullptr;
    bool inPlace_ = false;  // written into the target itself, which stays
    int cleanupSlot_ = -1;  // where the interrupt handler finds temporary_
    int writeError_ = 0;  // errno of the first failed write
};

// Writes a whole text to a file through a temporary name.
bool WriteFileAtomically(const std::string &path, const std::string &content, std::string *error);

// True when a file could be written at path now (its folder exists and lets
// us create files there, or it is a special file we may write); false with
// the reason otherwise. Leaves nothing, and opens no special file.
bool CheckWritable(const std::string &path, std::string *error);

// Whether two outputs would write one file: the same existing file (device
// and file identity), or for names not made yet the same name in the same
// folder. Null devices take any number of writers.
bool SameOutputFile(const std::string &a, const std::string &b);

}  // namespace host

#endif
