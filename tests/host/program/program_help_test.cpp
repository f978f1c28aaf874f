// Every program answers --help and --version with its text and status 0, and
// does nothing else: quorvane-selfcheck --help checks no module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "program/program_version.h"
#include "program_runner.h"
#include "support/host_fixture.h"

using testing_support::ProgramResult;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// One row of the table: the executable's bare name, joined to the build root and passed to
// RunProgram, which adds ".exe" on Windows.
struct Program {
    const char *name;
};
// gtest prints a parameter through this, so a failing case is shown by its program name.
void PrintTo(const Program &p, std::ostream *os) { *os << p.name; }

class EveryProgram : public ::testing::TestWithParam<Program> {};

TEST_P(EveryProgram, ShowsItsVersionAndItsHelpAndDoesNothingElse) {
    const std::string program = testing_support::BuildRoot() + "/" + GetParam().name;
    testing_support::ScratchDirectory scratch;

    const ProgramResult version = testing_support::RunProgram(program, {"--version"}, scratch.Path());
    EXPECT_EQ(version.status, 0) << version.err;
    // Its name and the project's version on the first line (lines end in CR LF on Windows).
    EXPECT_THAT(version.out, ::testing::StartsWith(std::string(GetParam().name) + " " QUORVANE_VERSION));
    // The licence text is checked through host::VersionText in this process; of the program's own
    // output, only the start is compared.
    EXPECT_THAT(host::VersionText(GetParam().name), HasSubstr("MIT"));
    EXPECT_EQ(version.err, "");

    const ProgramResult help = testing_support::RunProgram(program, {"--help"}, scratch.Path());
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_THAT(help.out, HasSubstr(std::string("Usage: ") + GetParam().name));
    EXPECT_THAT(help.out, HasSubstr("--version"));
    // The self-check's success line must be absent, which shows that --help returned before any
    // module was checked.
    EXPECT_THAT(help.out, Not(HasSubstr("all three modules load"))) << "the self-check did not run";
    EXPECT_EQ(help.err, "");

    const ProgramResult wrong = testing_support::RunProgram(program, {"--nonsense"}, scratch.Path());
    // 2 marks a bad command line, apart from the 0 of --help and --version.
    EXPECT_EQ(wrong.status, 2) << "a bad command line";
    EXPECT_THAT(wrong.err, HasSubstr("--nonsense"));
}

// quorvane-array-picture joins the table only in builds that define QUORVANE_TEST_ARRAY_PICTURE.
INSTANTIATE_TEST_SUITE_P(Table, EveryProgram,
                         ::testing::Values(Program{"quorvane-sim"}, Program{"quorvane-selfcheck"}
#ifdef QUORVANE_TEST_ARRAY_PICTURE
                                           ,
                                           Program{"quorvane-array-picture"}
#endif
                                           ),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             // gtest accepts only letters, digits and underscores in a parameter's
                             // name, so quorvane-sim is named quorvane_sim.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
