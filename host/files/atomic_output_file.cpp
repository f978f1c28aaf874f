#include "atomic_output_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "system/file_system.h"

namespace host {

namespace {

std::string Reason(int err) { return std::strerror(err); }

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
    std::error_code ignored;
    if (std::filesystem::is_directory(std::filesystem::u8path(path), ignored)) return fail("it is a folder");
    const std::string temporary = TemporaryName(path);
    std::string why;
    std::FILE *f = CreateNewFile(temporary, &why);
    if (f == nullptr) return fail(why);
    path_ = path;
    temporary_ = temporary;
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
    std::string why = err != 0 ? Reason(err) : std::string();
    if (err == 0 && !MoveIntoPlace(temporary_, path_, &why)) err = EIO;
    if (err != 0) {
        RemoveFile(temporary_);
        temporary_.clear();
        if (error != nullptr) *error = "cannot write " + path_ + ": " + why;
        return false;
    }
    temporary_.clear();
    return true;
}

void AtomicOutputFile::Abandon() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) RemoveFile(temporary_);
    temporary_.clear();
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
