#include "atomic_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

std::string Reason(int err) { return std::strerror(err); }

// A name beside the target that no other writer in this or another process uses.
std::string TemporaryName(const std::string &path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// The file a path names: a symbolic link is followed to its target (which
// need not exist yet), so that the link stays and its target is written.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {  // a loop of links ends somewhere
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), &target[0], target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) return path;
        target.resize(static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        path = target[0] == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    return path;
}

// Temporary files still open, removed when SIGINT or SIGTERM ends the
// program. The handler only reads the slots and unlinks, which is safe there.
const int kCleanupSlots = 64;
std::atomic<char *> cleanupSlots[kCleanupSlots];

extern "C" void RemoveTemporaryFilesAndExit(int signal) {
    for (auto &slot : cleanupSlots)
        if (char *name = slot.load()) ::unlink(name);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallCleanupOnce() {
    static const bool installed = [] {
        for (int signal : {SIGINT, SIGTERM}) {
            struct sigaction now {};
            // A program that handles the signal itself keeps its handler.
            if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
            struct sigaction handler {};
            handler.sa_handler = RemoveTemporaryFilesAndExit;
            sigemptyset(&handler.sa_mask);
            ::sigaction(signal, &handler, nullptr);
        }
        return true;
    }();
    (void)installed;
}

// Registers a temporary name for removal on a signal; the slot index, or -1
// when every slot is taken (the file is then only removed by the program).
int Register(const std::string &temporary) {
    InstallCleanupOnce();
    char *copy = ::strdup(temporary.c_str());
    if (copy == nullptr) return -1;
    for (int i = 0; i < kCleanupSlots; ++i) {
        char *expected = nullptr;
        if (cleanupSlots[i].compare_exchange_strong(expected, copy)) return i;
    }
    std::free(copy);
    return -1;
}

void Unregister(int slot) {
    if (slot < 0) return;
    std::free(cleanupSlots[slot].exchange(nullptr));
}

}  // namespace

AtomicOutputFile::~AtomicOutputFile() { Abandon(); }

bool AtomicOutputFile::Open(const std::string &path, std::string *error) {
    Abandon();
    auto fail = [&](const std::string &why) {
        if (error != nullptr) *error = "cannot write " + path + ": " + why;
        return false;
    };
    if (path.empty()) return fail("no file name");
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail("it is a folder");
    const std::string target = FollowLinks(path);
    const std::string temporary = TemporaryName(target);
    // Named for removal before it exists, so that no signal finds it made
    // and not yet known to the handler.
    const int slot = Register(temporary);
    // Created new, with the permissions the user's umask allows for a file.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        Unregister(slot);
        return fail(Reason(err));
    }
    std::FILE *f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        const int err = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        Unregister(slot);
        return fail(Reason(err));
    }
    path_ = path;
    target_ = target;
    temporary_ = temporary;
    cleanupSlot_ = slot;
    file_ = f;
    writeError_ = 0;
    return true;
}

void AtomicOutputFile::Write(const std::string &text) {
    if (file_ == nullptr || writeError_ != 0 || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) writeError_ = errno != 0 ? errno : EIO;
}

bool AtomicOutputFile::Commit(std::string *error) {
    if (file_ == nullptr) {
        if (error != nullptr) *error = "cannot write " + path_ + ": the file was not opened";
        return false;
    }
    int err = writeError_;
    if (err == 0 && std::fflush(file_) != 0) err = errno != 0 ? errno : EIO;
    if (std::fclose(file_) != 0 && err == 0) err = errno;
    file_ = nullptr;
    if (err == 0 && std::rename(temporary_.c_str(), target_.c_str()) != 0) err = errno;
    if (err != 0) ::unlink(temporary_.c_str());
    Unregister(cleanupSlot_);
    cleanupSlot_ = -1;
    if (err != 0) {
        temporary_.clear();
        if (error != nullptr) *error = "cannot write " + path_ + ": " + Reason(err);
        return false;
    }
    temporary_.clear();
    return true;
}

void AtomicOutputFile::Abandon() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    Unregister(cleanupSlot_);
    cleanupSlot_ = -1;
}

bool WriteFileAtomically(const std::string &path, const std::string &content, std::string *error) {
    AtomicOutputFile out;
    if (!out.Open(path, error)) return false;
    out.Write(content);
    return out.Commit(error);
}

bool CheckWritable(const std::string &path, std::string *error) {
    AtomicOutputFile probe;
    return probe.Open(path, error);  // the destructor removes the probe
}

}  // namespace host
