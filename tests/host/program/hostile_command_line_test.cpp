// quorvane-sim against command lines and files meant to break it: each ends
// in one clear line naming the file and line or the option, a non-zero exit,
// nothing left behind and the input untouched; or in a sound success.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "program_runner.h"
#include "support/host_fixture.h"
#include "support/install_tree.h"
#include "support/text_patterns.h"

using testing_support::ProgramResult;
using testing_support::RunQuorvaneSim;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing_support::MatchesPattern;
using ::testing::Not;

namespace {

std::string Ships(const std::string &blocks) {
    return "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 58849.5\nEND_ENVIRONMENT\nBEGIN_SHIPS\n" + blocks + "END_SHIPS\n";
}

// One satellite in a low orbit; the lines given go into its block.
std::string Satellite(const std::string &lines) {
    return Ships("Sat:quorvane_odd\n  STATUS Orbiting Earth\n  RPOS 0 6921000 0\n  RVEL 0 0 7589\n" + lines + "END\n");
}

// Kept in a constant so one test can name the same file both as --events and as the --trace
// output.
const char kEvents[] = "sat.events";

// Each test starts from a fresh tree holding the project's classes, sat.scn with the plain
// satellite, and sat.events with one key event at 1 s.
class Hostile : public ::testing::Test {
protected:
    void SetUp() override {
        tree.AddProjectClasses();
        tree.WriteFile("sat.scn", Satellite(""));
        tree.WriteFile(kEvents, "1 key Sat G\n");
    }
    // The tree is named as root ahead of the case's own arguments, and its root is passed to the
    // runner as well.
    ProgramResult Run(const std::vector<std::string> &args) {
        std::vector<std::string> all = {"--root", tree.Root()};
        all.insert(all.end(), args.begin(), args.end());
        return RunQuorvaneSim(all, tree.Root());
    }
    testing_support::InstallTree tree;
};

// One run that must be refused, with the exact status and message it must end in.
struct Refused {
    const char *name;
    std::vector<std::string> args;  // "--root <tree>" is added
    // Compared exactly. In the table, 2 goes with options out of range and outputs sharing a file,
    // and 1 with outputs onto inputs, faults in a scenario and a state that overflows.
    int status;
    const char *message;             // the line on standard error, as a regular expression
    std::vector<std::string> files;  // written into the tree first, each "name=text"
};
// gtest prints a parameter with this, so a failure names the row rather than dumping its vectors.
void PrintTo(const Refused &c, std::ostream *os) { *os << c.name; }

class RefusedRuns : public Hostile, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedRuns, SayWhyInOneLineWriteNothingAndLeaveTheInputAsItWas) {
    const Refused &c = GetParam();
    // Split at the first '=', so the text itself may hold '=' signs.
    for (const std::string &file : c.files) tree.WriteFile(file.substr(0, file.find('=')), file.substr(file.find('=') + 1));
    // The snapshot is taken after the row's own files are written, so they too must come through
    // untouched.
    const std::vector<std::string> before = tree.List();
    std::vector<std::string> contents;
    for (const std::string &f : before) contents.push_back(tree.ReadFile(f));

    const ProgramResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // The message is a regular expression, hence the escaped parentheses and '+' in the table. It
    // is anchored by the program's prefix and the newline.
    EXPECT_THAT(r.err, MatchesPattern(std::string("quorvane-sim: ") + c.message + "\n"));
    // A single newline means the reason is the whole of standard error, with no warning or trace
    // before it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line on standard error";
    std::vector<std::string> after = tree.List();
    // That log file is the one thing a refused run may leave. It is dropped from the later listing
    // only, and ElementsAreArray also checks the order of the names.
    after.erase(std::remove(after.begin(), after.end(), "OrbiterSound_Log.txt"), after.end());
    EXPECT_THAT(after, ElementsAreArray(before)) << "no output, and no temporary file";
    // Byte for byte, with contents[i] paired with before[i].
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(tree.ReadFile(before[i]), contents[i]) << before[i];
}

// Worked limits: 1e300 s at the default 0.1 s is 1e301 steps, far over 100000000. A 1e-320 step is
// below the 1e-06 s floor. An event at 1e300 s with no --until makes the run end there, so it is
// refused as well. The two overflow rows expect the first step, at 0.1 s, to be the one found
// non-finite.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedRuns,
    ::testing::Values(
        // Steps and ends that would run no step, or never end.
        Refused{"huge_step", {"sat.scn", "--dt", "1e308"}, 2,
                "--dt: '1e308' lies outside the step lengths from 1e-06 s to 1000 s", {}},
        Refused{"tiny_step", {"sat.scn", "--dt", "1e-320", "--until", "1"}, 2,
                "--dt: '1e-320' lies outside the step lengths from 1e-06 s to 1000 s", {}},
        Refused{"end_beyond_any_run", {"sat.scn", "--until", "1e300"}, 2,
                "--until: 1e\\+300 s takes more than 100000000 steps of 0.1 s \\(a longer --dt or an earlier --until\\)", {}},
        Refused{"event_beyond_any_run", {"far.scn", "--save", "out.scn"}, 1,
                "far.scn: the run would end at 1e\\+300 s, more than 100000000 steps of 0.1 s \\(give --until or a longer --dt\\)",
                {"far.scn=" + Satellite("") + "BEGIN_QUORVANE_EVENTS\n  1e300 key Sat G\nEND_QUORVANE_EVENTS\n"}},
        // A state that overflows stops the run before it reaches a file.
        Refused{"velocity_that_overflows", {"big.scn", "--until", "1", "--save", "out.scn", "--trace", "t.csv"}, 1,
                "vessel Sat: its state is no longer a finite number at t = 0.1 s \\(step 1\\); the run stops and writes nothing of it",
                {"big.scn=" + Ships("Sat:quorvane_odd\n  STATUS Orbiting Earth\n  RPOS 0 6921000 0\n  RVEL 1e308 7546 0\nEND\n")}},
        Refused{"rotation_that_overflows", {"spin.scn", "--until", "1", "--save", "out.scn"}, 1,
                "vessel Sat: its state is no longer a finite number at t = 0.1 s \\(step 1\\); the run stops and writes nothing of it",
                {"spin.scn=" + Satellite("  VROT 1e308 0 0\n")}},
        // Outputs that would replace an input.
        Refused{"save_onto_the_scenario", {"sat.scn", "--save", "sat.scn"}, 1,
                "--save: sat.scn is the run's scenario \\(an input\\); --replace-input lets an output replace it", {}},
        Refused{"trace_onto_the_events_file", {"sat.scn", "--events", kEvents, "--trace", kEvents}, 1,
                "--trace: sat.events is the run's events file \\(an input\\); --replace-input lets an output replace it", {}},
        Refused{"log_onto_the_scenario", {"sat.scn", "--log", "./sat.scn"}, 1,
                "--log: ./sat.scn is the run's scenario \\(an input\\); --replace-input lets an output replace it", {}},
        Refused{"event_saves_onto_its_scenario", {"own.scn"}, 1,
                "own.scn:[0-9]+: own.scn is the run's scenario \\(an input\\); --replace-input lets an output replace it",
                {"own.scn=" + Satellite("") + "BEGIN_QUORVANE_EVENTS\n  1 save own.scn\nEND_QUORVANE_EVENTS\n"}},
        // Two outputs onto one file would lose all but the last.
        Refused{"save_trace_and_log_onto_one_file",
                {"sat.scn", "--until", "1", "--save", "x.out", "--trace", "x.out", "--log", "x.out"}, 2,
                "--log: x.out is also the file of --save; each output needs a file of its own", {}},
        Refused{"trace_onto_the_save_by_another_name", {"sat.scn", "--until", "1", "--save", "x.out", "--trace", "./x.out"},
                2, "--trace: ./x.out is also the file of --save; each output needs a file of its own", {}},
        Refused{"event_saves_onto_the_existing_save", {"sat.scn", "--save", "old.scn", "--event", "1 save old.scn"}, 2,
                "--event 1: old.scn is also the file of --save; each output needs a file of its own",
                {"old.scn=kept\n"}},
        // A vessel hangs on one parent.
        Refused{"second_attached_line", {"two.scn"}, 1,
                "two.scn:13: vessel Sat: a second ATTACHED line \\(a vessel hangs on one parent\\)",
                {"two.scn=" + Ships("Stack:quorvane_stack\n  STATUS Orbiting Earth\n  RPOS 0 6921000 0\nEND\n"
                                    "Sat:quorvane_odd\n  STATUS Orbiting Earth\n  ATTACHED 0:0,Stack\n  ATTACHED 0:1,Stack\nEND\n")}},
        Refused{"attachment_loop", {"loop.scn"}, 1, "loop.scn:[0-9]+: [AB] cannot be attached below itself",
                {"loop.scn=" + Ships("A:quorvane_stack\n  STATUS Orbiting Earth\n  ATTACHED 0:0,B\nEND\n"
                                     "B:quorvane_stack\n  STATUS Orbiting Earth\n  ATTACHED 0:0,A\nEND\n")}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- sound successes ----

TEST_F(Hostile, ASaveThroughALinkWritesItsTargetAndKeepsTheLink) {
    // The target starts as "old" text in a subfolder, so a write through the link shows as that
    // file's new content.
    tree.WriteFile("kept/end.scn", "old\n");
    std::error_code noLinks;
    // The error_code form reports failure instead of throwing. Windows may lack the right to make
    // links and skips; elsewhere a failure fails the test.
    std::filesystem::create_symlink("kept/end.scn", tree.Path("end.scn"), noLinks);
#if defined(_WIN32)
    if (noLinks) GTEST_SKIP() << "this system makes no symbolic links here (" << noLinks.message() << ")";
#endif
    ASSERT_FALSE(noLinks) << noLinks.message();
    const ProgramResult r = Run({"sat.scn", "--until", "1", "--save", "end.scn", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The save wrote through the link rather than putting a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("end.scn")));
    EXPECT_THAT(tree.ReadFile("kept/end.scn"), HasSubstr("Sat:quorvane_odd"));
    // A link to a file that does not exist yet makes it.
    std::filesystem::create_symlink("kept/new.scn", tree.Path("new.scn"));
    // The second link dangles, and the save must create its target.
    ASSERT_EQ(Run({"sat.scn", "--until", "1", "--save", "new.scn", "--quiet"}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("new.scn")));
    EXPECT_THAT(tree.ReadFile("kept/new.scn"), HasSubstr("Sat:quorvane_odd"));
}

#if !defined(_WIN32)
// Ends a reader still waiting on the FIFO (when the writer never came) with an empty read.
void ReleaseReader(const std::string &fifo) {
    // With O_NONBLOCK, opening to write fails at once when no reader is waiting. When a reader is
    // blocked in its open, this open lets it through, and the close gives it end-of-file.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
}

// lstat looks at the node itself, so a link to a FIFO or device does not count.
bool HasKind(const std::string &path, mode_t kind) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

TEST_F(Hostile, ASaveOntoAFifoFeedsItsReaderAndLeavesTheFifo) {
    ASSERT_EQ(::mkfifo(tree.Path("pipe").c_str(), 0600), 0) << std::strerror(errno);
    // Opening a FIFO to read blocks until a writer opens it, so the reader runs on its own thread,
    // which std::launch::async forces.
    auto reader = std::async(std::launch::async, [&] {
        std::ifstream in(tree.Path("pipe"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    });
    const ProgramResult r = Run({"sat.scn", "--until", "1", "--save", "pipe", "--quiet"});
    // Without this, a run that never opened the FIFO would leave reader.get() waiting forever.
    ReleaseReader(tree.Path("pipe"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(reader.get(), HasSubstr("Sat:quorvane_odd"));
    // A save that wrote a temporary file and renamed it over the FIFO would fail here.
    EXPECT_TRUE(HasKind(tree.Path("pipe"), S_IFIFO)) << "the FIFO is still there, not a regular file";
}

// Device nodes in the test's own folder with the null and the full device's
// numbers: the system's devices are never touched.
TEST_F(Hostile, ASaveOntoACharacterDeviceWritesIntoItAndLeavesTheNode) {
    // Making a device node needs privileges, so without them the test skips rather than fails.
    if (::mknod(tree.Path("null").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here (" << std::strerror(errno)
                     << "; it takes root and the right to make devices)";
    // Once the first node could be made, the second must succeed too.
    ASSERT_EQ(::mknod(tree.Path("full").c_str(), S_IFCHR | 0600, makedev(1, 7)), 0) << std::strerror(errno);
    const ProgramResult fine = Run({"sat.scn", "--until", "1", "--save", "null", "--quiet"});
    EXPECT_EQ(fine.status, 0) << fine.err;
    const ProgramResult full = Run({"sat.scn", "--until", "1", "--save", "full", "--quiet"});
    // Writing into the full device fails with ENOSPC, which must give status 1 and exactly one
    // line quoting the system's text.
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "quorvane-sim: --save: cannot write full: " + std::string(std::strerror(ENOSPC)) + "\n");
    EXPECT_TRUE(HasKind(tree.Path("null"), S_IFCHR));
    EXPECT_TRUE(HasKind(tree.Path("full"), S_IFCHR)) << "the device stays a device";
}

TEST_F(Hostile, TheTraceGoesToStandardOutputWhenNamedSo) {
    // The trace rows go to the captured standard output, where each holds the vessel's name and
    // class separated by a comma.
    const ProgramResult r = Run({"sat.scn", "--until", "1", "--trace", "/dev/stdout", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Sat,quorvane_odd"));
}
#endif

// A command-line event may write anywhere; a scenario's events only below
// the working folder. Still to come at the save, it is left out of the
// saved events with a warning, so that the save loads again.
TEST_F(Hostile, ACommandLineEventWritingElsewhereIsLeftOutOfTheSaveWhichLoadsAgain) {
    // An absolute path inside the tree; the warning quotes it as given.
    const std::string elsewhere = tree.Path("late.scn");
    const ProgramResult r = Run({"sat.scn", "--until", "1", "--save", "mid.scn", "--event", "5 save " + elsewhere,
                                 "--event", "6 key Sat G", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    // "--event 1" names the first --event on the command line.
    EXPECT_EQ(r.err, "quorvane-sim: warning: mid.scn: the event --event 1 (save " + elsewhere +
                         ") is not saved: its file lies outside the working folder, where a scenario's events may not "
                         "write\n");
    const std::string saved = tree.ReadFile("mid.scn");
    EXPECT_THAT(saved, Not(HasSubstr("late.scn")));
    // Saved event times count from the save, so the key event at 6 s, saved at 1 s, comes back as
    // 5.
    EXPECT_THAT(saved, HasSubstr("5 key Sat G")) << "the other events are kept";
    // A run to 0 s only loads the saved file and steps nothing.
    const ProgramResult again = Run({"mid.scn", "--until", "0", "--quiet"});
    EXPECT_EQ(again.status, 0) << again.err;
}

TEST_F(Hostile, ReplaceInputLetsTheRunSaveOverItsOwnScenario) {
    const ProgramResult r = Run({"sat.scn", "--until", "1", "--save", "sat.scn", "--replace-input", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    // One second later is 1/86400 of a day, about 1.157e-5, so the date moves from 58849.5 to
    // 58849.5000115... .
    EXPECT_THAT(tree.ReadFile("sat.scn"), HasSubstr("Date MJD 58849.5000115"));
}

TEST_F(Hostile, EventsFarAheadAreSavedAsFiniteTimesThatLoadAgain) {
    // With --until 2 given, the event at 1e300 s no longer decides the run's end, unlike the
    // refused row with the same event.
    tree.WriteFile("far.scn", Satellite("") + "BEGIN_QUORVANE_EVENTS\n  1e300 key Sat G\n  1 hold Sat NUMPAD8 1e300\n"
                                              "END_QUORVANE_EVENTS\n");
    ASSERT_EQ(Run({"far.scn", "--until", "2", "--save", "mid.scn", "--quiet"}).status, 0);
    const std::string saved = tree.ReadFile("mid.scn");
    EXPECT_THAT(saved, Not(HasSubstr("inf")));
    EXPECT_THAT(saved, HasSubstr("hold Sat NUMPAD8 1"));
    // Loading the save and saving it again at once must give the same text, so every saved time
    // reads back as itself.
    const ProgramResult again = Run({"mid.scn", "--until", "0", "--save", "again.scn", "--quiet"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(tree.ReadFile("again.scn"), saved);
}

TEST_F(Hostile, SatelliteFieldsThatAreNoFiniteNumberAreNotRead) {
    // Both lines are meant to be skipped rather than carried into the save.
    tree.WriteFile("nan.scn", Satellite("  SOLP 1 inf\n  DPLY 1 1 nan\n"));
    ASSERT_EQ(Run({"nan.scn", "--until", "1", "--save", "out.scn", "--quiet"}).status, 0);
    const std::string saved = tree.ReadFile("out.scn");
    EXPECT_THAT(saved, Not(HasSubstr("nan")));
    EXPECT_THAT(saved, Not(HasSubstr("inf")));
    // The release timer was not read, so it counts from 0; the array unfolds from 0.
    EXPECT_THAT(saved, HasSubstr("DPLY 1 1 1.0000"));
    EXPECT_THAT(saved, HasSubstr("SOLP 1 0.0500"));
}

TEST_F(Hostile, AHugeUnknownLineIsQuotedByItsFirstCharactersOnly) {
    // 1 << 20 is 1048576 x's.
    tree.WriteFile("long.scn", Satellite("  NOISE " + std::string(1 << 20, 'x') + "\n"));
    const ProgramResult r = Run({"long.scn", "--until", "0", "--quiet"});
    // Only the first 300 characters are shown on failure, since the message could hold the whole
    // megabyte.
    ASSERT_EQ(r.status, 0) << r.err.substr(0, 300);
    // "NOISE " and 74 x's make 80 characters before the dots.
    EXPECT_THAT(r.err, MatchesPattern("quorvane-sim: warning: long.scn:10: vessel Sat: unknown line 'NOISE x{74}\\.\\.\\.'\n"));
}

// A run the user interrupts while it writes its trace leaves no temporary
// file behind: SIGINT and SIGTERM on POSIX, Ctrl-C in its console on Windows.
TEST_F(Hostile, AnInterruptionLeavesNoTemporaryFileBehind) {
#if defined(_WIN32)
    const int interruptions[] = {SIGINT};
#else
    const int interruptions[] = {SIGINT, SIGTERM};
#endif
    // A separate run for each signal, each from the same untouched tree.
    for (int signal : interruptions) {
        // Started directly so the test can signal it while it runs. A 0.001 s step to 90000 s is
        // 9e7 steps, inside the 100000000 limit and long enough to be interrupted mid-trace.
        testing_support::RunningProgram run(testing_support::BuiltProgram("quorvane-sim"),
                                            {"--root", tree.Root(), "sat.scn", "--dt", "0.001", "--until", "90000",
                                             "--trace", "t.csv", "--quiet"},
                                            tree.Root());
        // Spots the trace's temporary file by its "t.csv.tmp-" prefix.
        auto temporary = [&] {
            for (const std::string &f : tree.List())
                if (f.find("t.csv.tmp-") == 0) return true;
            return false;
        };
        // Polls every 10 ms for up to 60 s. The assertion below makes sure the signal lands while
        // the trace is being written.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!temporary() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(temporary()) << "the run writes its trace under a temporary name";
        run.Interrupt(signal);
        // On POSIX, 128 + signal is 130 for SIGINT (2) and 143 for SIGTERM (15).
        const int status = run.Wait();
#if !defined(_WIN32)
        // (On Windows the system's handler ends it with STATUS_CONTROL_C_EXIT; Wine says 0.)
        EXPECT_EQ(status, 128 + signal) << "ended by the signal, as without the clean-up";
#endif
        (void)status;
        // Neither the temporary file nor a finished t.csv may remain, so an interrupted trace is
        // never promoted.
        EXPECT_FALSE(temporary()) << "signal " << signal;
        EXPECT_FALSE(tree.Exists("t.csv"));
    }
}

}  // namespace
