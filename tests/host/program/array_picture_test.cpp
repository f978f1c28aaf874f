// quorvane-array-picture as users run it: it draws from the tree it lies in
// or the one --root names, and a bad command line gets one line and status 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "program_runner.h"
#include "support/host_fixture.h"

using testing_support::BuildRoot;
using testing_support::ProgramResult;
using testing_support::RunProgram;
using ::testing::HasSubstr;

namespace {

// Runs the built quorvane-array-picture as a child process through RunProgram, each time in a
// fresh scratch folder, and checks its exit status, its standard output and error, and the file it
// leaves. One test draws a PNG. A table of bad command lines expects status 2 for a misused
// command line and 1 for a missing tree or an unwritable path, each time with one line on standard
// error and no file written.
const std::string kProgram = BuildRoot() + "/quorvane-array-picture";

// A missing file reads as an empty string, because the failed insertion leaves the output stream
// empty; the bad-use test relies on this.
std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ArrayPictureProgram, DrawsThePictureItIsAskedFor) {
    testing_support::ScratchDirectory scratch;
    const ProgramResult r = RunProgram(kProgram, {"array.png"}, scratch.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "quorvane-array-picture: wrote array.png\n");
    EXPECT_EQ(r.err, "");
    const std::string png = Read(scratch.Path() + "/array.png");
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    EXPECT_LT(png.size(), 1000000u) << "small enough to ship in the documentation";
}

struct BadUse {
    const char *name;
    std::vector<std::string> args;
    int status;
    const char *message;  // contained in the one line on standard error
};
void PrintTo(const BadUse &c, std::ostream *os) { *os << c.name; }

class ArrayPictureBadUse : public ::testing::TestWithParam<BadUse> {};

TEST_P(ArrayPictureBadUse, GetsOneLineAndItsStatus) {
    testing_support::ScratchDirectory scratch;
    const ProgramResult r = RunProgram(kProgram, GetParam().args, scratch.Path());
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    EXPECT_THAT(r.err, HasSubstr(GetParam().message));
    // Exactly one newline, so the message is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Read(scratch.Path() + "/a.png"), "") << "nothing written";
}

// The lambda names each instance after its case, so failures read as no_file, unwritable and so
// on.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrayPictureBadUse,
    ::testing::Values(BadUse{"no_file", {}, 2, "quorvane-array-picture: FILE is required"},
                      BadUse{"unknown_option", {"a.png", "--fast"}, 2, "--fast"},
                      BadUse{"no_tree", {"a.png", "--root", "/nonexistent"}, 1, "quorvane_stack"},
                      BadUse{"unwritable", {"nodir/a.png"}, 1, "nodir/a.png"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
