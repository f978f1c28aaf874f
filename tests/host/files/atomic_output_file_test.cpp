// Output files appear whole or not at all.
#include "files/atomic_output_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "support/host_fixture.h"
#include "support/install_tree.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// InstallTree already holds Config and Modules, which is why every listing below starts with those
// two names.
class AtomicOutput : public ::testing::Test {
protected:
    testing_support::InstallTree dir;  // used as a plain folder
};

// After Open, the target keeps its old content through every Write and changes only at Commit. The
// listing afterwards proves no temporary file stays beside it.
TEST_F(AtomicOutput, ACommittedFileReplacesTheOldOneWhole) {
    dir.WriteFile("out.txt", "old");
    host::AtomicOutputFile out;
    std::string error;
    ASSERT_TRUE(out.Open(dir.Path("out.txt"), &error)) << error;
    out.Write("new ");
    EXPECT_EQ(dir.ReadFile("out.txt"), "old") << "nothing shows before the commit";
    out.Write("text");
    ASSERT_TRUE(out.Commit(&error)) << error;
    EXPECT_EQ(dir.ReadFile("out.txt"), "new text");
    EXPECT_THAT(dir.List(), ElementsAre("Config", "Modules", "out.txt")) << "no temporary file is left";
}

// Destroying the writer without Commit must keep the old content and remove whatever it wrote so
// far.
TEST_F(AtomicOutput, AnAbandonedFileLeavesTheOldOneAndNoTrace) {
    dir.WriteFile("out.txt", "old");
    {
        host::AtomicOutputFile out;
        // Open also accepts a null error pointer.
        ASSERT_TRUE(out.Open(dir.Path("out.txt"), nullptr));
        out.Write("half a fi");
    }  // a run that fails drops its file
    EXPECT_EQ(dir.ReadFile("out.txt"), "old");
    EXPECT_THAT(dir.List(), ElementsAre("Config", "Modules", "out.txt"));
}

// Refused: a path whose folder is missing, with the platform's reason; a folder; and an empty
// path. A new name in an existing folder passes the check, but the check must not create the file.
TEST_F(AtomicOutput, UnwritablePlacesAreNamedWithTheReason) {
    std::string error;
    EXPECT_FALSE(host::WriteFileAtomically(dir.Path("missing/out.txt"), "x", &error));
    EXPECT_EQ(error, "cannot write " + dir.Path("missing/out.txt") + ": " + testing_support::MissingFolderReason());
    EXPECT_FALSE(host::CheckWritable(dir.Path("Config"), &error));
    EXPECT_THAT(error, HasSubstr("it is a folder"));
    EXPECT_FALSE(host::CheckWritable("", &error));
    EXPECT_TRUE(host::CheckWritable(dir.Path("fine.txt"), &error)) << error;
    EXPECT_FALSE(dir.Exists("fine.txt")) << "the check leaves nothing behind";
}

#if !defined(_WIN32)
// A FIFO or a device is its reader's or the system's: written into, never
// replaced by a regular file.
bool IsFifo(const std::string &path) {
    // lstat does not follow symbolic links, so a link pointing at a FIFO does not count as one.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}
bool IsCharacterDevice(const std::string &path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Ends a reader still waiting on the FIFO (when the writer never came) with an empty read.
void ReleaseReader(const std::string &fifo) {
    // A non-blocking open for writing fails at once when no reader has the FIFO open. So this only
    // takes effect if the reader is still waiting, and then the close hands it end of file.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
}

TEST_F(AtomicOutput, AFifoIsWrittenInPlaceAndStaysAFifo) {
    const std::string fifo = dir.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    std::string error;
    EXPECT_TRUE(host::CheckWritable(fifo, &error)) << error;  // without opening it: no reader waits yet
    // The reader's open blocks until a writer opens the FIFO, so it runs on its own thread.
    auto reader = std::async(std::launch::async, [&] {
        std::ifstream in(fifo, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    });
    const bool written = host::WriteFileAtomically(fifo, "through the pipe\n", &error);
    // Called before the assertion: if the write failed before opening the FIFO, the reader would
    // otherwise block forever, and so would the future's wait.
    ReleaseReader(fifo);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(reader.get(), "through the pipe\n") << "its reader gets the whole output";
    EXPECT_TRUE(IsFifo(fifo));
    EXPECT_THAT(dir.List(), ElementsAre("Config", "Modules", "pipe")) << "no temporary file beside it";
}

// Nodes made in the test's own folder with the numbers of the null and the
// full device: the system's /dev stays untouched.
TEST_F(AtomicOutput, ACharacterDeviceIsWrittenInPlaceAndItsErrorsAreReported) {
    // Making device nodes needs privileges, so a refusal skips the test rather than failing it.
    const std::string null = dir.Path("null"), full = dir.Path("full");
    if (::mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here (" << std::strerror(errno)
                     << "; it takes root and the right to make devices)";
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)), 0) << std::strerror(errno);
    std::string error;
    EXPECT_TRUE(host::WriteFileAtomically(null, "gone\n", &error)) << error;
    // Writing to the full device fails with ENOSPC, and the error message carries that reason.
    EXPECT_FALSE(host::WriteFileAtomically(full, "no room\n", &error));
    EXPECT_EQ(error, "cannot write " + full + ": " + std::strerror(ENOSPC));
    EXPECT_TRUE(IsCharacterDevice(null));
    EXPECT_TRUE(IsCharacterDevice(full));
    EXPECT_THAT(dir.List(), ElementsAre("Config", "Modules", "full", "null"));
}

TEST_F(AtomicOutput, AStreamOfTheProcessIsWrittenInPlace) {
    // Standard error of the test, whatever it is (a terminal, a pipe, a file).
    std::string error;
    // Even an empty write to the process's standard error must succeed.
    EXPECT_TRUE(host::WriteFileAtomically("/dev/stderr", "", &error)) << error;
    EXPECT_TRUE(host::CheckWritable("/dev/stderr", &error)) << error;
}

// Two paths and whether they must count as the same output.
struct SameOutputCase {
    const char *name, *a, *b;
    bool same;
};
void PrintTo(const SameOutputCase &c, std::ostream *os) { *os << c.name; }

class SameOutput : public AtomicOutput, public ::testing::WithParamInterface<SameOutputCase> {};

// The setup gives an existing file, a hard link to it, a symbolic link to a name that does not
// exist yet, and a FIFO. at() keeps /dev/ paths as they are. The test checks both argument orders,
// so the relation must be symmetric.
TEST_P(SameOutput, ComparesFilesByIdentityAndNewNamesByFolderAndName) {
    dir.WriteFile("kept.txt", "x");
    dir.WriteFile("sub/other.txt", "x");
    ASSERT_EQ(::link(dir.Path("kept.txt").c_str(), dir.Path("hard.txt").c_str()), 0);
    ASSERT_EQ(::symlink("sub/new.txt", dir.Path("soft.txt").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);
    const SameOutputCase &c = GetParam();
    auto at = [&](const std::string &p) { return p.rfind("/dev/", 0) == 0 ? p : dir.Path(p); };
    EXPECT_EQ(host::SameOutputFile(at(c.a), at(c.b)), c.same);
    EXPECT_EQ(host::SameOutputFile(at(c.b), at(c.a)), c.same);
}

// Existing files compare by identity, so a hard link matches. Names not yet existing compare by
// resolved folder and name, so soft.txt matches sub/new.txt. /dev/null never matches, not even
// itself.
INSTANTIATE_TEST_SUITE_P(
    Table, SameOutput,
    ::testing::Values(SameOutputCase{"one_existing_file", "kept.txt", "kept.txt", true},
                      SameOutputCase{"a_hard_link", "kept.txt", "hard.txt", true},
                      SameOutputCase{"another_spelling", "kept.txt", "sub/../kept.txt", true},
                      SameOutputCase{"one_new_name", "new.txt", "./new.txt", true},
                      SameOutputCase{"a_new_name_through_a_folder", "sub/new.txt", "sub/../sub/new.txt", true},
                      SameOutputCase{"a_link_to_a_new_name", "soft.txt", "sub/new.txt", true},
                      SameOutputCase{"one_fifo", "pipe", "./pipe", true},
                      SameOutputCase{"two_new_names", "a.txt", "b.txt", false},
                      SameOutputCase{"one_name_in_two_folders", "new.txt", "sub/new.txt", false},
                      SameOutputCase{"existing_and_new", "kept.txt", "sub/kept.txt", false},
                      SameOutputCase{"the_null_device_takes_many", "/dev/null", "/dev/null", false}),
    [](const auto &info) { return std::string(info.param.name); });
#endif

}  // namespace
