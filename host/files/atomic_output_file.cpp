/*
 * Writes output files so that a reader finds either the old contents or the complete new ones. A
 * regular file, or a missing one, is written under a temporary name beside the file its path
 * resolves to through links, and Commit moves it over that file; FIFOs and character devices, like
 * regular files that IsOpenStreamName accepts, are written in place. Calls must come as Open, then
 * Write any number of times, then Commit, and Write keeps only its first error for Commit to
 * report. Each temporary is registered for removal on interrupt until Commit or Abandon releases
 * it, and Abandon, which the destructor and Open also run, closes and deletes an unfinished
 * temporary. CheckWritable and SameOutputFile apply the same placement rules to a path before any
 * writing.
 */
#include "atomic_output_file.h"

#include <atomic>
#include <utility>
#include <cerrno>
#include <cstring>

#include "system/file_system.h"
#include "system/interrupt_cleanup.h"

namespace host {

namespace {

// A name beside the target that no other writer in this or another process uses.
std::string TemporaryName(const std::string &path) {
    static std::atomic<unsigned> counter{0};
    // The process id keeps the names of separate processes apart, and the atomic counter does the
    // same for threads, giving for example "out.txt.tmp-4242-0" and then "out.txt.tmp-4242-1".
    return path + ".tmp-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++);
}

// How an output reaches the file a path names.
enum class Placement { Replaced, InPlace, Refused };

// The reason is filled in only for Refused. A missing file falls through to Replaced, so a new
// file is also created through a temporary.
Placement PlacementOf(const std::string &path, std::string *why) {
    switch (KindOfFile(path)) {
    case FileKind::Folder:
        *why = "it is a folder";
        return Placement::Refused;
    case FileKind::Fifo:
    case FileKind::CharacterDevice:
        return Placement::InPlace;
    case FileKind::Other:
        *why = "it is neither a regular file, a FIFO nor a character device";
        return Placement::Refused;
    case FileKind::Regular:
        return IsOpenStreamName(path) ? Placement::InPlace : Placement::Replaced;
    case FileKind::Missing:
        break;
    }
    return Placement::Replaced;
}

// The folder part of a path ("." for a bare name) and the name in it.
std::pair<std::string, std::string> FolderAndName(const std::string &path) {
#if defined(_WIN32)
    const size_t slash = path.find_last_of("/\\");
#else
    const size_t slash = path.rfind('/');
#endif
    if (slash == std::string::npos) return {".", path};
    // "a/b" gives {"a", "b"}, "/b" keeps the root as {"/", "b"}, and "b" gives {".", "b"}.
    return {slash == 0 ? path.substr(0, 1) : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

AtomicOutputFile::~AtomicOutputFile() { Abandon(); }

bool AtomicOutputFile::Open(const std::string &path, std::string *error) {
    // Discards any earlier unfinished output first, so reopening never leaves a stray temporary
    // behind.
    Abandon();
    auto fail = [&](const std::string &why) {
        if (error != nullptr) *error = "cannot write " + path + ": " + why;
        return false;
    };
    if (path.empty()) return fail("no file name");
    std::string why;
    const Placement placement = PlacementOf(path, &why);
    if (placement == Placement::Refused) return fail(why);
    if (placement == Placement::InPlace) {
        std::FILE *f = OpenInPlace(path, &why);
        if (f == nullptr) return fail(why);
        path_ = target_ = path;
        file_ = f;
        inPlace_ = true;
        writeError_ = 0;
        return true;
    }
    // The target is the file behind any links, so the link itself survives and the file it points
    // to is the one replaced.
    const std::string target = FileBehindLinks(path);
    const std::string temporary = TemporaryName(target);
    // Registered before the file is created, so an interrupt during creation still removes it; a
    // failed creation withdraws the registration.
    const int slot = RemoveOnInterrupt(temporary);
    std::FILE *f = CreateNewFile(temporary, &why);
    if (f == nullptr) {
        KeepOnInterrupt(slot);
        return fail(why);
    }
    path_ = path;
    target_ = target;
    temporary_ = temporary;
    cleanupSlot_ = slot;
    file_ = f;
    inPlace_ = false;
    writeError_ = 0;
    return true;
}

void AtomicOutputFile::Write(const std::string &text) {
    if (file_ == nullptr || writeError_ != 0 || text.empty()) return;
    // When a short write leaves errno at 0, EIO is recorded instead, so the error can never read
    // as 0, which means none.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) writeError_ = errno != 0 ? errno : EIO;
}

bool AtomicOutputFile::Commit(std::string *error) {
    if (file_ == nullptr) {
        if (error != nullptr) *error = "cannot write " + path_ + ": the file was not opened";
        return false;
    }
    std::string why;
    // The first failure wins its reason, from the write, then the flush, then the close, but the
    // file is always closed.
    if (writeError_ != 0) why = std::strerror(writeError_);
    if (why.empty() && std::fflush(file_) != 0) why = std::strerror(errno != 0 ? errno : EIO);
    if (std::fclose(file_) != 0 && why.empty()) why = std::strerror(errno != 0 ? errno : EIO);
    file_ = nullptr;
    // A move can fail without giving a reason, so a generic one is supplied.
    if (!inPlace_ && why.empty() && !MoveIntoPlace(temporary_, target_, &why) && why.empty()) why = "it could not be put in place";
    // On any failure the temporary is deleted; after a successful move the temporary is already
    // gone and only the name is cleared.
    if (!why.empty() && !temporary_.empty()) RemoveFile(temporary_);
    KeepOnInterrupt(cleanupSlot_);
    cleanupSlot_ = -1;
    temporary_.clear();
    if (!why.empty()) {
        if (error != nullptr) *error = "cannot write " + path_ + ": " + why;
        return false;
    }
    return true;
}

void AtomicOutputFile::Abandon() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) RemoveFile(temporary_);
    temporary_.clear();
    KeepOnInterrupt(cleanupSlot_);
    cleanupSlot_ = -1;
}

bool WriteFileAtomically(const std::string &path, const std::string &content, std::string *error) {
    AtomicOutputFile out;
    if (!out.Open(path, error)) return false;
    out.Write(content);
    return out.Commit(error);
}

bool CheckWritable(const std::string &path, std::string *error) {
    std::string why;
    // An empty path is treated as Replaced, so the probe's Open reports "no file name".
    const Placement placement = path.empty() ? Placement::Replaced : PlacementOf(path, &why);
    // Opening a FIFO to try it would wait for, or be seen by, its reader.
    if (placement == Placement::InPlace && MayWrite(path, &why)) return true;
    // An in-place target that MayWrite refuses reaches this point carrying MayWrite's reason.
    if (placement != Placement::Replaced) {
        if (error != nullptr) *error = "cannot write " + path + ": " + why;
        return false;
    }
    AtomicOutputFile probe;
    return probe.Open(path, error);  // the destructor removes the probe
}

}  // namespace host

namespace host {

// Checks whether two paths would write into the same output.
bool SameOutputFile(const std::string &a, const std::string &b) {
    if (SameFile(a, b)) {
        // Many writers may pour into a null device or a terminal; not into one FIFO or file.
        return KindOfFile(a) != FileKind::CharacterDevice;
    }
    const std::string fa = FileBehindLinks(a), fb = FileBehindLinks(b);
    // If either path exists but they are not the same file, they are different. When neither
    // exists, they are the same only if they share a name and their folders are the same folder,
    // so "./x" and "x" match before x is created.
    if (KindOfFile(fa) != FileKind::Missing || KindOfFile(fb) != FileKind::Missing) return false;
    const auto pa = FolderAndName(fa), pb = FolderAndName(fb);
    return pa.second == pb.second && SameFile(pa.first, pb.first);
}

}  // namespace host
