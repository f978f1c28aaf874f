#include "atomic_output_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "system/file_system.h"
#include "system/interrupt_cleanup.h"

namespace host {

namespace {

// A name beside the target that no other writer in this or another process uses.
std::string TemporaryName(const std::string &path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++);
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
    if (IsFolder(path)) return fail("it is a folder");
    const std::string target = FileBehindLinks(path);
    const std::string temporary = TemporaryName(target);
    const int slot = RemoveOnInterrupt(temporary);
    std::string why;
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
    std::string why;
    if (writeError_ != 0) why = std::strerror(writeError_);
    if (why.empty() && std::fflush(file_) != 0) why = std::strerror(errno != 0 ? errno : EIO);
    if (std::fclose(file_) != 0 && why.empty()) why = std::strerror(errno != 0 ? errno : EIO);
    file_ = nullptr;
    if (why.empty() && !MoveIntoPlace(temporary_, target_, &why) && why.empty()) why = "it could not be put in place";
    if (!why.empty()) RemoveFile(temporary_);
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
    AtomicOutputFile probe;
    return probe.Open(path, error);  // the destructor removes the probe
}

}  // namespace host
