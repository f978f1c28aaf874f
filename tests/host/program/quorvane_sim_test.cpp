// The quorvane-sim program as users run it: bad input, determinism, resumed
// runs, plugins and its help.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "files/installation.h"
#include "pictures/picture_png.h"
#include "program_runner.h"
#include "support/host_fixture.h"
#include "support/install_tree.h"
#include "support/text_patterns.h"
#include "system/dynamic_library.h"
#include "world/rotation.h"

using testing_support::ProgramResult;
using testing_support::RunQuorvaneSim;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::MatchesPattern;

namespace {

// A launch vehicle holding a satellite, and a free satellite.
const char kOrbit[] =
    "BEGIN_DESC\nA satellite on its carrier, and one free\nEND_DESC\n"
    "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51982.5\nEND_ENVIRONMENT\n"
    "BEGIN_FOCUS\n  Ship Lv\nEND_FOCUS\n"
    "BEGIN_SHIPS\n"
    "Lv:Carrier\n  STATUS Orbiting Earth\n  RPOS 6778000 0 0\n  RVEL 0 7668.6 0\n  AROT 0 0 0\n  VROT 0 0 0.5\nEND\n"
    "Sat:quorvane_odd\n  STATUS Orbiting Earth\n  ATTACHED 0:0,Lv\n  PRPLEVEL 0:1\nEND\n"
    "Free:quorvane_even\n  STATUS Orbiting Earth\n  RPOS 0 6778000 100\n  RVEL -7668.6 0 1\n  AROT 10 20 30\n"
    "  PRPLEVEL 0:1\nEND\n"
    "END_SHIPS\n";

// Each test gets a fresh installation tree holding the project's vessel classes, a carrier class,
// the InputProbe class with its module, and orbit.scn at the root. Run passes --root with that
// tree and starts the program in the tree's root, so relative file names in a test's arguments
// resolve there.
class QuorvaneSim : public ::testing::Test {
protected:
    void SetUp() override {
        tree.AddProjectClasses();
        tree.AddCarrierClass();
        tree.AddClass("InputProbe", "ClassName = InputProbe\nModule = input_probe\n");
        // The module is linked in from the test modules' build folder under the platform's library
        // name for input_probe.
        tree.LinkModule(testing_support::TestModules() + "/" + testing_support::LibraryName("input_probe"));
        tree.WriteFile("orbit.scn", kOrbit);
    }
    // Runs in the tree's root, with the tree as the installation.
    ProgramResult Run(const std::vector<std::string> &args) {
        // --root comes first, so a case that gives --root again, such as no_root, places its own
        // value after the tree's.
        std::vector<std::string> all = {"--root", tree.Root()};
        all.insert(all.end(), args.begin(), args.end());
        return RunQuorvaneSim(all, tree.Root());
    }
    testing_support::InstallTree tree;
};

// ---- bad input ----

struct BadInput {
    const char *name;
    std::vector<std::string> args;  // "--root <tree>" is added
    // Expected exit status. In the table, 2 is for errors in the command line itself and for a
    // scenario without an end time; 1 is for files, modules, scripts and events that fail once
    // read.
    int status;
    std::string message;              // the whole line on standard error, as a regular expression
    std::vector<std::string> files;   // written into the tree first, each "name=text"
};
// gtest prints a case through this, by its name alone.
void PrintTo(const BadInput &c, std::ostream *os) { *os << c.name; }

// Joins the fixture's tree and Run with the table's parameters.
class BadInputs : public QuorvaneSim, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputs, GetOneLineNamingTheFileOrOptionAndLeaveNoOutputBehind) {
    const BadInput &c = GetParam();
    // Each entry is split at its first '=' only, because the text may contain '=' itself. Example:
    // "Config/Vessels/Ghost.cfg=Module = ghost" writes "Module = ghost" into Ghost.cfg.
    for (const std::string &file : c.files) tree.WriteFile(file.substr(0, file.find('=')), file.substr(file.find('=') + 1));
    // Listed after the case's own files are written, so only what the run itself adds or removes
    // shows up as a difference.
    const std::vector<std::string> before = tree.List();
    const ProgramResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_THAT(r.err, MatchesPattern(std::string("quorvane-sim: ") + c.message + "\n"));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line on standard error";
    EXPECT_EQ(r.out, "");
    // The modules' own log without the sound add-on is theirs, not the program's output.
    std::vector<std::string> after = tree.List();
    // The erase-remove pair drops that one name wherever it appears; every other entry must match
    // the listing taken before the run.
    after.erase(std::remove(after.begin(), after.end(), "OrbiterSound_Log.txt"), after.end());
    EXPECT_THAT(after, ElementsAreArray(before)) << "no output, and no temporary file";
}

// The table's messages are regular expressions, so literal parentheses, dots and question marks
// are escaped, and .* stands for text that differs by platform. host::kLibrarySuffix and
// MissingFolderReason fill in the platform's library suffix and the system's wording for a missing
// folder. Each case's name becomes its test name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    ::testing::Values(
        BadInput{"main_job_without_its_scenario", {"--dt", "1"}, 1, "Quorvane/reference_deployment: no such scenario file", {}},
        BadInput{"unknown_option", {"orbit.scn", "--fast"}, 2, "unknown option '--fast' \\(see --help\\)", {}},
        BadInput{"zero_step", {"orbit.scn", "--dt", "0"}, 2, "--dt: '0' is not a positive number of seconds", {}},
        BadInput{"step_without_value", {"orbit.scn", "--dt"}, 2, "--dt needs a value \\(see --help\\)", {}},
        BadInput{"negative_seed", {"orbit.scn", "--seed=-3"}, 2, "--seed: '-3' is not a whole number from 0", {}},
        BadInput{"end_not_a_number", {"orbit.scn", "--until", "later"}, 2, "--until: 'later' is not a number of seconds from 0", {}},
        BadInput{"trace_interval_alone", {"orbit.scn", "--trace-every", "1"}, 2, "--trace-every needs --trace", {}},
        BadInput{"trace_air_alone", {"orbit.scn", "--trace-air"}, 2, "--trace-air needs --trace", {}},
        BadInput{"malformed_switch_in_orbiter_cfg", {"orbiter.scn"}, 1,
                 ".*Orbiter\\.cfg:2: RadiationPressure: 'perhaps' is neither TRUE nor FALSE",
                 {"orbiter.scn=BEGIN_SHIPS\nEND_SHIPS\n", "Orbiter.cfg=; the simulator's settings\nRadiationPressure = perhaps\n"}},
        BadInput{"two_scenarios", {"orbit.scn", "other.scn"}, 2, "one scenario at a time: 'orbit.scn' and 'other.scn' \\(see --help\\)", {}},
        BadInput{"flag_with_value", {"orbit.scn", "--quiet=yes"}, 2, "--quiet takes no value", {}},
        BadInput{"unknown_option_with_value", {"--fast=1", "orbit.scn"}, 2, "unknown option '--fast' \\(see --help\\)", {}},
        BadInput{"unknown_short_option", {"orbit.scn", "-x"}, 2, "unknown option '-x' \\(see --help\\)", {}},
        BadInput{"value_missing_before_an_option", {"orbit.scn", "--save", "--quiet"}, 2, "--save needs a value \\(see --help\\)", {}},
        BadInput{"empty_event", {"orbit.scn", "--event", ""}, 2, "--event needs a value \\(see --help\\)", {}},
        BadInput{"repeated_option_without_value", {"orbit.scn", "--plugin", "a.so", "--plugin"}, 2,
                 "--plugin needs a value \\(see --help\\)", {}},
        BadInput{"missing_scenario", {"nowhere.scn"}, 1, "nowhere.scn: no such scenario file", {}},
        BadInput{"malformed_scenario", {"bad.scn"}, 1, "bad.scn:2: vessel block A is not closed with END",
                 {"bad.scn=BEGIN_SHIPS\nA:Carrier\nEND_SHIPS\n"}},
        BadInput{"unknown_class", {"bad.scn"}, 1, "bad.scn:2: unknown vessel class Nope \\(.*Nope.cfg: cannot open configuration file\\)",
                 {"bad.scn=BEGIN_SHIPS\nA:Nope\nEND\nEND_SHIPS\n"}},
        BadInput{"missing_module", {"bad.scn"}, 1, "bad.scn:2: vessel class Ghost: cannot load module .*Modules/ghost\\" + std::string(host::kLibrarySuffix) + ": .*",
                 {"Config/Vessels/Ghost.cfg=Module = ghost\n", "bad.scn=BEGIN_SHIPS\nA:Ghost\nEND\nEND_SHIPS\n"}},
        BadInput{"malformed_class_file", {"orbit.scn"}, 1, "orbit.scn:12: .*Carrier.cfg:1: Size must be a positive number of metres, not '-1'",
                 {"Config/Vessels/Carrier.cfg=Size = -1\n"}},
        BadInput{"bad_host_line", {"bad.scn"}, 1, "bad.scn:3: vessel A: cannot read AROT a b c from 'AROT 1 2'",
                 {"bad.scn=BEGIN_SHIPS\nA:Carrier\n  AROT 1 2\nEND\nEND_SHIPS\n"}},
        BadInput{"event_names_no_vessel", {"orbit.scn", "--event", "1 key Nobody G"}, 1,
                 "--event 1: no vessel named Nobody in the scenario", {}},
        BadInput{"event_names_no_key", {"orbit.scn", "--event", "1 key Sat G", "--event", "1 key Sat Q9"}, 1,
                 "--event 2: unknown key 'Q9' \\(key names such as G, K, NUMPAD8, F1, SPACE\\)", {}},
        BadInput{"bad_events_file", {"orbit.scn", "--events", "ev.txt"}, 1, "ev.txt:2: unknown event action 'fly' .*",
                 {"ev.txt=# script\n3 fly Sat\n"}},
        BadInput{"missing_events_file", {"orbit.scn", "--events", "none.txt"}, 1, "none.txt: cannot open the events file", {}},
        BadInput{"scenario_event_escapes", {"bad.scn"}, 1,
                 "bad.scn:5: a scenario's events write only below the working folder, not to '../x.scn'",
                 {"bad.scn=BEGIN_SHIPS\nEND_SHIPS\nBEGIN_QUORVANE_EVENTS\n  0 save ok.scn\n  1 save ../x.scn\nEND_QUORVANE_EVENTS\n"}},
        BadInput{"landed_vessel", {"bad.scn"}, 1,
                 "bad.scn:3: vessel A: 'STATUS Landed Earth': a landed vessel \\(STATUS Landed, placed by POS and "
                 "HEADING\\) needs a surface, and this host has none; it flies only 'STATUS Orbiting <body>'",
                 {"bad.scn=BEGIN_SHIPS\nA:Carrier\n  STATUS Landed Earth\n  POS -80.6 28.6\n  HEADING 90\nEND\n"
                  "END_SHIPS\n"}},
        BadInput{"blank_line_in_ship_list", {"bad.scn"}, 1,
                 "bad.scn:2: a blank or comment-only line in the ship list: the simulator reads every line there as a "
                 "vessel 'name:class' and stops at this one",
                 {"bad.scn=BEGIN_SHIPS\n\nA:Carrier\nEND\nEND_SHIPS\n"}},
        BadInput{"save_into_missing_folder", {"orbit.scn", "--save", "nodir/out.scn"}, 1,
                 "--save: cannot write nodir/out.scn: " + testing_support::MissingFolderReason(), {}},
        BadInput{"trace_onto_a_folder", {"orbit.scn", "--trace", "Config"}, 1, "--trace: cannot write Config: it is a folder", {}},
        BadInput{"event_output_unwritable", {"orbit.scn", "--until", "1", "--event", "2 hud Sat 10x10 nodir/a.svg"}, 1,
                 "--event 1: cannot write nodir/a.svg: " + testing_support::MissingFolderReason(), {}},
        BadInput{"plot_onto_a_file", {"orbit.scn", "--plot", "orbit.scn"}, 1,
                 "--plot: (orbit.scn: .*|this build draws no pictures .*)", {}},
        BadInput{"no_end_time", {"plain.scn"}, 2, "plain.scn: no end time: give --until T or --report",
                 {"plain.scn=BEGIN_SHIPS\nLv:Carrier\n  STATUS Orbiting Earth\n  RPOS 6778000 0 0\nEND\nEND_SHIPS\n"}},
        BadInput{"misspelt_option", {"orbit.scn", "--untill", "3"}, 2,
                 "unknown option '--untill' \\(did you mean --until\\? see --help\\)", {}},
        BadInput{"misspelt_scenario", {"Quorvane/stack_in_orbt"}, 1,
                 "Quorvane/stack_in_orbt: no such scenario file \\(did you mean Quorvane/stack_in_orbit\\?\\)",
                 {"Scenarios/Quorvane/stack_in_orbit.scn=BEGIN_SHIPS\nEND_SHIPS\n",
                  "Scenarios/Quorvane/satellite_nadir.scn=BEGIN_SHIPS\nEND_SHIPS\n"}},
        BadInput{"log_into_missing_folder", {"orbit.scn", "--log", "nodir/run.log"}, 1,
                 "--log: cannot write nodir/run.log: " + testing_support::MissingFolderReason(), {}},
        BadInput{"no_root", {"orbit.scn", "--root", "/nonexistent"}, 1, "--root: no folder '/nonexistent'", {}},
        BadInput{"missing_plugin", {"orbit.scn", "--plugin", "Modules/Plugin/OrbiterSound.dll"}, 1,
                 "--plugin: cannot load plugin Modules/Plugin/OrbiterSound.dll: .*", {}},
        BadInput{"thrust_without_engine", {"orbit.scn", "--save", "out.scn", "--event", "0.5 thrust Lv 1"}, 1,
                 "--event 1: vessel Lv has no main thruster group", {}},
        BadInput{"detach_beyond_the_points", {"orbit.scn", "--save", "out.scn", "--trace", "t.csv", "--event", "1 detach Lv 5 0.5"}, 1,
                 "--event 1: vessel Lv has no child attachment point 5 \\(it has 2\\)", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- a failing scenario script ----

// As in the simulator, a script's error ends the script and the session goes
// on without it: the run writes what it was to write and logs the error with
// the script's file and line; quorvane-sim then fails with that message.
struct ScriptFailure {
    const char *name;
    std::string message;             // the line on standard error, as a regular expression
    std::string logged;              // the script's own message in the log (the same, without a scenario's line)
    std::vector<std::string> files;  // written into the tree first, each "name=text"
};
void PrintTo(const ScriptFailure &c, std::ostream *os) { *os << c.name; }

// Same fixture as the bad inputs, with a table of script failures instead.
class ScriptFailures : public QuorvaneSim, public ::testing::WithParamInterface<ScriptFailure> {};

TEST_P(ScriptFailures, AreLoggedTheRunGoesOnAndItsStatusIsAFailure) {
    const ScriptFailure &c = GetParam();
    for (const std::string &file : c.files) tree.WriteFile(file.substr(0, file.find('=')), file.substr(file.find('=') + 1));
    // Every case runs the same command: 2 s with a save and a log, so the checks below can show
    // that the run reached its end in spite of the script's error.
    const ProgramResult r = Run({"scripted.scn", "--until", "2", "--save", "out.scn", "--log", "run.log"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, MatchesPattern("quorvane-sim: " + c.message + "\n"));
    EXPECT_THAT(r.out, HasSubstr("quorvane-sim: 20 steps of 0.1 s to t = 2.000 s")) << "the run went on to its end";
    EXPECT_TRUE(tree.Exists("out.scn"));
    // The pattern accepts the logged line only at the start of the log or right after a newline,
    // so the message must begin its line.
    EXPECT_THAT(tree.ReadFile("run.log"), testing_support::ContainsPattern("(^|\n)script error: " + c.logged +
                                                                          " \\(the session goes on without the script\\)\n"));
}

// The scenario's environment names the script T/release on its third line. That is why the
// is_missing case reports scripted.scn:3. The other cases supply Script/T/release.lua.
const char kScripted[] = "scripted.scn=BEGIN_ENVIRONMENT\n  System Sol\n  Script T/release\nEND_ENVIRONMENT\nBEGIN_SHIPS\n"
                         "Lv:Carrier\n  STATUS Orbiting Earth\n  RPOS 6778000 0 0\n  RVEL 0 7668.6 0\nEND\nEND_SHIPS\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptFailures,
    ::testing::Values(
        ScriptFailure{"calls_an_unknown_function", "Script/T/release.lua:3: attempt to call method 'release' \\(a nil value\\)",
                      "Script/T/release.lua:3: attempt to call method 'release' \\(a nil value\\)",
                      {kScripted, "Script/T/release.lua=local lv = vessel.get_interface('Lv')\nproc.wait_simtime(1)\n"
                                  "lv:release()\n"}},
        ScriptFailure{"uses_the_nil_of_an_unknown_vessel", "Script/T/release.lua:2: attempt to index local 'lv' \\(a nil value\\)",
                      "Script/T/release.lua:2: attempt to index local 'lv' \\(a nil value\\)",
                      {kScripted, "Script/T/release.lua=local lv = vessel.get_interface('Launcher')\n"
                                  "lv:detach_child(lv:get_attachmenthandle(false, 0), 0.5)\n"}},
        ScriptFailure{"is_missing", "scripted.scn:3: run: no script Script/T/release.lua",
                      "run: no script Script/T/release.lua", {kScripted}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- runs ----

TEST_F(QuorvaneSim, ACleanRunSaysWhatItWroteAndNothingOnStandardError) {
    // Both output files are relative, so they land in the tree's root, where Run starts the
    // program.
    const ProgramResult r = Run({"orbit.scn", "--until", "2", "--save", "out.scn", "--trace", "t.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no progress display when the output is no terminal";
    // With 0.1 s steps, --until 2 gives the 20 steps the summary names.
    EXPECT_THAT(r.out, HasSubstr("quorvane-sim: 20 steps of 0.1 s to t = 2.000 s"));
    EXPECT_THAT(r.out, HasSubstr("quorvane-sim: wrote out.scn\nquorvane-sim: wrote t.csv\n"));
    const ProgramResult quiet = Run({"orbit.scn", "--until", "2", "--quiet"});
    EXPECT_EQ(quiet.status, 0);
    // With --quiet, a run that succeeds leaves both streams empty.
    EXPECT_EQ(quiet.out + quiet.err, "");
}

// Where a run ends: at --until, else at the last event, else (satellites or
// a stack, and nothing else to end it) when their deployment is over, as
// with --report, which the program says. A scenario with none of these has
// no end time (the bad inputs above).
TEST_F(QuorvaneSim, ARunEndsAtUntilOrItsLastEventOrElseAsAReport) {
    // One way of ending the run of orbit.scn, and what its output must then show.
    struct Case {
        std::vector<std::string> args;
        const char *end;  // the summary's "N steps of 0.1 s to t = T s"
        bool report;
        bool says;        // that it runs as a report for want of an end
    };
    // The notice that must open the output when nothing else gives the run an end.
    const char kSays[] = "quorvane-sim: orbit.scn has no events and no --until: it runs until every array is out and "
                         "reports, as with --report\n";
    const Case cases[] = {
        {{"--until", "1.5"}, "15 steps of 0.1 s to t = 1.500 s", false, false},
        {{"--event", "2 key Free G"}, "20 steps of 0.1 s to t = 2.000 s", false, false},
        {{"--report", "--until", "1"}, "10 steps of 0.1 s to t = 1.000 s", true, false},
        // Sat never leaves its carrier, so the watch waits its longest.
        {{}, "20800 steps of 0.1 s to t = 2080.000 s", true, true},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"orbit.scn"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The loop runs every case in one test, so each failure is labelled with that case's
        // arguments.
        SCOPED_TRACE(::testing::PrintToString(args));
        const ProgramResult r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr(std::string("quorvane-sim: ") + c.end));
        // The report's heading shows whether a report was printed.
        EXPECT_EQ(r.out.find("Deployment report") != std::string::npos, c.report) << r.out;
        // Checks kSays as a prefix of the output; sizeof counts the terminating null, hence the -
        // 1.
        EXPECT_EQ(r.out.compare(0, sizeof kSays - 1, kSays) == 0, c.says) << r.out;
    }
    const ProgramResult quiet = Run({"orbit.scn", "--quiet"});
    EXPECT_EQ(quiet.status, 0);
    // Even when the run falls back to a report, --quiet prints neither the notice nor the report.
    EXPECT_EQ(quiet.out + quiet.err, "") << "--quiet says nothing of it either";
}

TEST_F(QuorvaneSim, LinesTheHostDoesNotKnowAreWarningsAndTheRunGoesOn) {
    // FOO sits on the fifth line of odd.scn, the line the warning names.
    tree.WriteFile("odd.scn", "BEGIN_SHIPS\nLv:Carrier\n  STATUS Orbiting Earth\n  RPOS 7000000 0 0\n  FOO 1\nEND\nEND_SHIPS\n");
    const ProgramResult r = Run({"odd.scn", "--until", "1", "--save", "out.scn"});
    EXPECT_EQ(r.status, 0);
    // The warning is the whole of standard error, while the status stays 0 and the save is
    // written.
    EXPECT_EQ(r.err, "quorvane-sim: warning: odd.scn:5: vessel Lv: unknown line 'FOO 1'\n");
    EXPECT_TRUE(tree.Exists("out.scn"));
}

TEST_F(QuorvaneSim, WhatTheSimulatorWouldMisreadIsAWarningAndTheRunGoesOn) {
    // An indented END_ATTACHMENT in a class file.
    tree.AddClass("Bent", "ClassName = Bent\nBEGIN_ATTACHMENT\nC 0 0 1 0 0 1 0 1 0 A\n END_ATTACHMENT\n");
    tree.WriteFile("odd.scn", "BEGIN_SHIPS\nLv:Carrier\n  STATUS Orbiting Earth\n  RPOS 7000000 0 0\nEND\nB:Bent\n"
                              "  STATUS Orbiting Earth\n  RPOS 7000100 0 0\nEND\nEND_SHIPS\n");
    const ProgramResult r = Run({"odd.scn", "--until", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The warning names the class file by the path tree.Path gives for it.
    EXPECT_EQ(r.err, "quorvane-sim: warning: " + tree.Path("Config/Vessels/Bent.cfg") +
                         ":4: END_ATTACHMENT is indented: the simulator recognises it only at the start of a line and "
                         "would read the lines after it as attachments\n");
}

TEST_F(QuorvaneSim, AGenericVesselsLineLongerThanTheSimulatorReadsIsRefused) {
    // The simulator's stream fails on it and drops the rest of the ship list.
    tree.WriteFile("long.scn", "BEGIN_SHIPS\nLv:Carrier\n  STATUS Orbiting Earth\n  RPOS 7000000 0 0 ; " +
                                   std::string(240, '.') + "\nEND\nEND_SHIPS\n");
    const ProgramResult r = Run({"long.scn", "--until", "1"});
    // Refused with status 1 before the run starts.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quorvane-sim: long.scn:4: vessel Lv: a line of 261 bytes; the simulator reads a generic vessel's "
                     "lines into 256 bytes and would drop the rest of the ship list from here\n");
    // A position so far out that its saved line would not fit: refused at the save, not written.
    tree.WriteFile("far.scn", "BEGIN_SHIPS\nLv:Carrier\n  STATUS Orbiting Earth\n  RPOS 1e90 1e90 1e90\nEND\nEND_SHIPS\n");
    const ProgramResult distant = Run({"far.scn", "--until", "0.1", "--save", "far_end.scn"});
    EXPECT_EQ(distant.status, 1);
    EXPECT_THAT(distant.err, MatchesPattern("quorvane-sim: --save: vessel Lv: its line 'RPOS [0-9]+\\.\\.\\.' would be [0-9]+ bytes, more "
                                        "than the simulator reads of a generic vessel \\(255\\)\n"));
    // The refused save leaves no file behind.
    EXPECT_FALSE(tree.Exists("far_end.scn"));
}

// A focus vessel that deletes itself hands the focus to the nearest vessel,
// or, with none left, the saved scenario names no focus: a save always loads.
TEST_F(QuorvaneSim, AFocusVesselThatDeletesItselfLeavesASaveThatLoadsAgain) {
    const std::string stack = "S:quorvane_stack\n  STATUS Orbiting Earth\n  RPOS 7000000 0 0\n  RVEL 0 7546 0\n  DPLY 1\nEND\n";
    tree.WriteFile("alone.scn", "BEGIN_FOCUS\n  Ship S\nEND_FOCUS\nBEGIN_SHIPS\n" + stack + "END_SHIPS\n");
    // The stack is the only vessel and the focus, and the run must still save and exit with 0
    // after it has deleted itself.
    ASSERT_EQ(Run({"alone.scn", "--until", "1", "--save", "alone_end.scn", "--quiet"}).status, 0);
    EXPECT_THAT(tree.ReadFile("alone_end.scn"), Not(HasSubstr("FOCUS")));
    // Loading the saved scenario again must succeed, even though it names no focus.
    const ProgramResult again = Run({"alone_end.scn", "--until", "1", "--quiet"});
    EXPECT_EQ(again.status, 0) << again.err;

    tree.WriteFile("pair.scn", "BEGIN_FOCUS\n  Ship S\nEND_FOCUS\nBEGIN_SHIPS\n" + stack +
                                   "Lv:Carrier\n  STATUS Orbiting Earth\n  RPOS 7000100 0 0\n  RVEL 0 7546 0\nEND\n"
                                   "END_SHIPS\n");
    ASSERT_EQ(Run({"pair.scn", "--until", "1", "--save", "pair_end.scn", "--quiet"}).status, 0);
    // With Lv 100 m from the stack and the only vessel left, the focus moves to Lv.
    EXPECT_THAT(tree.ReadFile("pair_end.scn"), HasSubstr("BEGIN_FOCUS\n  Ship Lv\nEND_FOCUS\n"));
}

// Without --trace-every a trace takes a sample a second, from the start;
// `--trace-every` alone takes one after every step, and steps longer than the
// interval are each sampled.
TEST_F(QuorvaneSim, TheTraceSamplesEverySecondUnlessToldOtherwise) {
    // A command for a trace, and the sample times Lv's rows must show.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> times;  // of the samples
    };
    // Case one: 2.5 s gives samples at 0, 1 and 2 only. Case three: a later bare --trace-every
    // overrides --trace-every 5, so every step is sampled. Case four: three steps of 2 s end at t
    // = 6, past --until 5, and each step, longer than the 1 s interval, is sampled.
    const Case cases[] = {
        {{"--until", "2.5"}, {"0.000", "1.000", "2.000"}},
        {{"--until", "0.3", "--trace-every"}, {"0.000", "0.100", "0.200", "0.300"}},
        {{"--until", "0.3", "--trace-every", "5", "--trace-every"}, {"0.000", "0.100", "0.200", "0.300"}},
        {{"--until", "5", "--dt", "2"}, {"0.000", "2.000", "4.000", "6.000"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"orbit.scn", "--quiet", "--trace", "t.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> times;
        std::istringstream rows(tree.ReadFile("t.csv"));
        for (std::string row; std::getline(rows, row);)
            if (row.find(",Lv,") != std::string::npos) times.push_back(row.substr(0, row.find(',')));
        EXPECT_EQ(times, c.times) << ::testing::PrintToString(c.args);
    }
}

TEST_F(QuorvaneSim, TheTraceHoldsEveryVesselAtEverySample) {
    // An interval of 0.5 s over 1 s gives samples at 0, 0.5 and 1.
    ASSERT_EQ(Run({"orbit.scn", "--until", "1", "--trace", "t.csv", "--trace-every", "0.5"}).status, 0);
    const std::string csv = tree.ReadFile("t.csv");
    EXPECT_THAT(csv, ::testing::StartsWith("time_s,vessel,class,x_m,y_m,z_m,vx_m_s,vy_m_s,vz_m_s,alpha_deg,beta_deg,"
                                          "gamma_deg,wx_deg_s,wy_deg_s,wz_deg_s\n"
                                          "0.000,Lv,Carrier,6778000.000,0.000,0.000,0.0000,7668.6000,0.0000,0.0000,0.0000,"
                                          "0.0000,0.0000,0.0000,0.5000\n"));
    // Free's first row is checked through its angles, which at t = 0 are still its scenario's
    // RPOS, RVEL and AROT 10 20 30.
    EXPECT_THAT(csv, HasSubstr("\n0.000,Free,quorvane_even,0.000,6778000.000,100.000,-7668.6000,0.0000,1.0000,10.0000,"
                               "20.0000,30.0000,"));
    for (const char *t : {"0.000,", "0.500,", "1.000,"})
        for (const char *v : {"Lv,", "Sat,", "Free,"})
            EXPECT_THAT(csv, HasSubstr(std::string("\n") + t + v)) << t << v;
    // One header line plus three vessels at three sample times makes ten lines; an extra sample or
    // vessel would change the count.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 3 * 3);
}

TEST_F(QuorvaneSim, TheTraceCanAddTheAltitudeTheAirsDensityAndTheDrag) {
    ASSERT_EQ(Run({"orbit.scn", "--until", "1", "--trace", "t.csv", "--trace-air"}).status, 0);
    const std::string csv = tree.ReadFile("t.csv");
    // --trace-air adds three columns at the end of each row.
    EXPECT_THAT(csv, ::testing::StartsWith("time_s,vessel,class,x_m,y_m,z_m,vx_m_s,vy_m_s,vz_m_s,alpha_deg,beta_deg,"
                                          "gamma_deg,wx_deg_s,wy_deg_s,wz_deg_s,altitude_m,density_kg_m3,drag_n\n"));
    // 6778 km from the centre: 406.99 km above the mean radius, in air of some 1e-12 kg/m^3; no drag before
    // the first step, then 2.5e-4 N on the satellite's two airfoils (it hangs on the carrier: its forces are
    // discarded, but its coefficient functions run and its drag shows).
    EXPECT_THAT(csv, testing_support::ContainsPattern("\n0\\.000,Lv,Carrier,[^\n]*,406990\\.000,[0-9.]+e-12,0\n"));
    // The pattern 0\.000[1-9] accepts a drag printed with three zeros after the point and then a
    // non-zero digit, which covers 2.5e-4 N while rejecting 0.
    EXPECT_THAT(csv, testing_support::ContainsPattern("\n1\\.000,Sat,quorvane_odd,[^\n]*,[0-9.]+e-12,0\\.000[1-9][0-9]*\n"));
}

TEST_F(QuorvaneSim, OneSeedGivesOneResultByteForByte) {
    tree.WriteFile("probes.scn",
                   "BEGIN_SHIPS\nP:InputProbe\n  STATUS Orbiting Earth\n  RPOS 7000000 0 0\n  RVEL 0 7546 0\nEND\n"
                   "Sat:quorvane_odd\n  STATUS Orbiting Earth\n  RPOS 0 7000000 0\n  RVEL -7546 0 0\nEND\nEND_SHIPS\n");
    // Each run writes its own scenario and trace under a tag, so the three runs do not overwrite
    // each other. The result is the two files joined.
    auto run = [&](const char *seed, const std::string &tag) {
        const ProgramResult r = Run({"probes.scn", "--until", "30", "--seed", seed, "--save", tag + ".scn", "--trace",
                                     tag + ".csv", "--event", "3 thrust Sat 1"});
        EXPECT_EQ(r.status, 0) << r.err;
        return tree.ReadFile(tag + ".scn") + tree.ReadFile(tag + ".csv");
    };
    // Two runs with seed 7 must agree byte for byte, and a run with seed 8 must differ.
    const std::string first = run("7", "a"), second = run("7", "b"), other = run("8", "c");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other) << "the probe saves the last random number it drew";
}

TEST_F(QuorvaneSim, ARunSavedHalfWayAndResumedEndsWhereTheWholeRunEnds) {
    // The save at 10 s falls between the events at 8 and 12. The events after it go into half.scn
    // with times counted from the save, so 12 and 15 become 2 and 5, as the last check expects.
    const std::vector<std::string> script = {"--event", "5 detach Lv 0 0.5",     "--event", "8 thrust Free 1",
                                             "--event", "12 navmode Free 1 on",  "--event", "15 thrust Free 0.25",
                                             "--event", "10 save half.scn"};
    // The Earth's gravity alone: the default forces depend on the date, whose
    // sum differs in its last digits between the two runs (the positions
    // then by 1e-13 of themselves).
    std::vector<std::string> whole = {"orbit.scn", "--until", "20", "--save", "whole.scn", "--two-body"};
    whole.insert(whole.end(), script.begin(), script.end());
    // Rotation stays out: a turning attitude is saved as angles, exact to the angle but not to the matrix.
    tree.WriteFile("orbit.scn", std::regex_replace(kOrbit, std::regex("  VROT 0 0 0.5\n"), ""));
    ASSERT_EQ(Run(whole).status, 0);
    // The whole run's other 10 s, from the half-way save, bringing it to the whole run's end at 20
    // s.
    const ProgramResult resumed = Run({"half.scn", "--until", "10", "--save", "resumed.scn", "--two-body"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    // The dates differ in the last digits of the clock's sum; everything else is the same.
    const std::regex date("  Date MJD [0-9.]+\n");
    // Apart from the Date lines, the two saved scenarios must be identical.
    EXPECT_EQ(std::regex_replace(tree.ReadFile("resumed.scn"), date, ""),
              std::regex_replace(tree.ReadFile("whole.scn"), date, ""));
    EXPECT_THAT(tree.ReadFile("half.scn"),
                HasSubstr("BEGIN_QUORVANE_EVENTS\n  2 navmode Free 1 on\n  5 thrust Free 0.25\nEND_QUORVANE_EVENTS\n"));
}

// The three angles of a vessel's AROT line in a saved scenario [deg].
VECTOR3 SavedAngles(const std::string &scenario, const std::string &vessel) {
    std::smatch m;
    // Finds the vessel's header line, then skips lines indented by two spaces until its AROT line.
    // The block's unindented END cannot be skipped, so the search never reaches another vessel's
    // AROT.
    const std::regex arot("\n" + vessel + ":[^\n]*\n(?:  [^\n]*\n)*?  AROT ([^ ]+) ([^ ]+) ([^ \n]+)\n");
    // NaN angles when the vessel or its AROT line is missing, so any comparison made from them
    // fails instead of passing.
    if (!std::regex_search(scenario, m, arot)) return _V(NAN, NAN, NAN);
    return _V(std::stod(m[1]), std::stod(m[2]), std::stod(m[3]));
}

TEST_F(QuorvaneSim, NumpadEightHeldOnASatellitePitchesItsNoseDown) {
    tree.WriteFile("pitch.scn", "BEGIN_SHIPS\nSat:quorvane_odd\n  STATUS Orbiting Earth\n  RPOS 7000000 0 0\n"
                                "  RVEL 0 7546 0\n  AROT 0 0 0\nEND\nEND_SHIPS\n");
    // NUMPAD8 is held on Sat for the whole of the 3 s run.
    const ProgramResult r = Run({"pitch.scn", "--until", "3", "--save", "out.scn", "--event", "0 hold Sat NUMPAD8 3"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Body z (the nose) turns towards the vessel's -y, which started along the global -y.
    const MATRIX3 m = host::MatrixFromAngles(SavedAngles(tree.ReadFile("out.scn"), "Sat") * RAD);
    const VECTOR3 nose = host::Row(m, 2);
    // The nose must have moved toward -y by more than 0.01, while its x stays within 1e-9 of zero,
    // so the turn is a pitch alone.
    EXPECT_LT(nose.y, -0.01) << "nose " << nose.x << " " << nose.y << " " << nose.z;
    EXPECT_NEAR(nose.x, 0, 1e-9);
}

TEST_F(QuorvaneSim, TurningVesselsSavedAndResumedContinueAsTheUninterruptedRun) {
    // A satellite tumbling about all three axes (its moments differ: the rates
    // change), and the carrier spinning about z.
    tree.WriteFile("tumble.scn",
                   "BEGIN_SHIPS\nLv:Carrier\n  STATUS Orbiting Earth\n  RPOS 6778000 0 0\n  RVEL 0 7668.6 0\n"
                   "  AROT 5 -10 15\n  VROT 0 0 3\nEND\n"
                   "Sat:quorvane_odd\n  STATUS Orbiting Earth\n  RPOS 0 7000000 0\n  RVEL -7546 0 0\n"
                   "  AROT 10 20 30\n  VROT 4 -3 6\nEND\nEND_SHIPS\n");
    // A 40 s run that saves half.scn at 20 s; half.scn is then resumed for the other 20 s.
    ASSERT_EQ(Run({"tumble.scn", "--until", "40", "--save", "whole.scn", "--event", "20 save half.scn"}).status, 0);
    const ProgramResult resumed = Run({"half.scn", "--until", "20", "--save", "resumed.scn"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    const std::string whole = tree.ReadFile("whole.scn"), again = tree.ReadFile("resumed.scn");
    for (const char *vessel : {"Lv", "Sat"}) {
        const MATRIX3 a = host::MatrixFromAngles(SavedAngles(whole, vessel) * RAD);
        const MATRIX3 b = host::MatrixFromAngles(SavedAngles(again, vessel) * RAD);
        const MATRIX3 start = host::MatrixFromAngles(SavedAngles(tree.ReadFile("tumble.scn"), vessel) * RAD);
        // Compared as matrices rather than as saved angles, each of the nine entries to within
        // 1e-12.
        for (int k = 0; k < 9; ++k) EXPECT_NEAR(a.data[k], b.data[k], 1e-12) << vessel;
        // Guards against a pass on vessels that never turned: the sum of two diagonal changes from
        // the start must exceed 0.1.
        EXPECT_GT(std::fabs(a.m11 - start.m11) + std::fabs(a.m22 - start.m22), 0.1) << vessel << " has turned";
    }
}

TEST_F(QuorvaneSim, AReportWaitsForTheArraysAtMostAWhileAfterTheLastEvent) {
    // Sat stays on its carrier and never counts; Free notices its release at the first step. The last
    // event is at 4 s.
    const ProgramResult r = Run({"orbit.scn", "--report", "--dt", "1", "--event", "3 navmode Free 5 on",
                                 "--event", "4 navmode Free 5 off"});
    // --report with events: the run waits for the arrays after the last event, at 4 s.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\n  Arrays start to unfold            at 2001.000 s, 1 of 2 not yet (Sat)\n"));
    EXPECT_THAT(r.out, HasSubstr("\n  Arrays fully out                  at 2021.000 s, 1 of 2 not yet (Sat)\n"));
    // The last event at 4 s plus 2080 s is 2084 s, reached in 2084 steps of 1 s.
    EXPECT_THAT(r.out, HasSubstr("\nquorvane-sim: 2084 steps of 1 s to t = 2084.000 s"))
        << "2080 s after the last event";
    // Once every array is out, the run ends with the step that brought the last one out.
    tree.WriteFile("free.scn", "BEGIN_SHIPS\nFree:quorvane_even\n  STATUS Orbiting Earth\n  RPOS 0 6778000 0\n"
                               "  RVEL 0 0 7668.6\n  PRPLEVEL 0:1\nEND\nEND_SHIPS\n");
    // Free is the only satellite here, so nothing holds the run once its arrays are out.
    const ProgramResult one = Run({"free.scn", "--report", "--dt", "1"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_THAT(one.out, HasSubstr("\n  Arrays fully out                  at 2021.000 s\n"));
    // The run stops at 2021 s, the step at which the arrays came fully out, and waits no longer.
    EXPECT_THAT(one.out, HasSubstr("\nquorvane-sim: 2021 steps of 1 s to t = 2021.000 s"));
    // Without --save, the report says that no final scenario was saved.
    EXPECT_THAT(one.out, HasSubstr("\n  Final scenario                    not saved (--save FILE)\n"));
}

TEST_F(QuorvaneSim, ScenariosAreFoundInTheInstallationsScenarioFolder) {
    // A name with a space in it, looked up under Scenarios/ without its .scn.
    tree.WriteFile("Scenarios/Quorvane/Orbit test.scn", kOrbit);
    const ProgramResult r = Run({"Quorvane/Orbit test", "--quiet"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(QuorvaneSim, PluginsLoadFromTheWorkingFolderOrTheInstallation) {
    tree.WriteFile("work/.keep", "");
    tree.LinkModule(testing_support::TestModules() + "/" + testing_support::LibraryName("probe_plain"));
    // Runs in work rather than the tree's root, with the scenario by its full path. The plugin's
    // relative path exists only in the installation, not in the working folder.
    const ProgramResult r = RunQuorvaneSim(
        {tree.Path("orbit.scn"), "--root", tree.Root(), "--plugin", "Modules/" + testing_support::LibraryName("probe_plain"), "--quiet"}, tree.Path("work"));
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(QuorvaneSim, TheLogTellsWhatWasLoadedAndWhatPluginsAndModulesWrote) {
    // An absolute path into the build tree; the log must name it as host::NormalisePath writes it.
    const std::string plugin = testing_support::BuildRoot() + "/Modules/Plugin/OrbiterSound.dll";
    const ProgramResult r = Run({"orbit.scn", "--plugin", plugin, "--log", "run.log", "--until", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("quorvane-sim: wrote run.log\n"));
    const std::string log = tree.ReadFile("run.log");
    EXPECT_THAT(log, HasSubstr("Plugin " + host::NormalisePath(plugin) + "\n"));
    EXPECT_THAT(log, testing_support::ContainsPattern("Module quorvane_odd" + std::string(host::kLibrarySuffix) + " \\[Build .*, API [0-9]+\\]\n"));
    EXPECT_THAT(log, HasSubstr("OrbiterSound stand-in: "));
    EXPECT_FALSE(tree.Exists("OrbiterSound_Log.txt")) << "the satellites found the sound add-on";

    // A run that fails still leaves its log, for the reason.
    const ProgramResult failed = Run({"orbit.scn", "--log", "failed.log", "--event", "0 thrust Lv 1"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_THAT(tree.ReadFile("failed.log"), HasSubstr("Module " + testing_support::LibraryName("quorvane_even")));
}

TEST_F(QuorvaneSim, DrawsTheDeploymentIntoTheFolderItIsGivenAndMakesIt) {
    const ProgramResult r = Run({"orbit.scn", "--until", "1", "--plot", "plots/run"});
    // A build without pictures must refuse --plot with status 1 and this exact message; the rest
    // of the test applies only where pictures can be drawn.
    if (!host::CanDrawPictures()) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "quorvane-sim: --plot: this build draws no pictures (it was built without cairo)\n");
        return;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    // The plots/run folder did not exist in the tree; the program must create it.
    EXPECT_THAT(r.out, HasSubstr("quorvane-sim: wrote plots/run/deployment.png\n"));
    // The file must start with the eight-byte signature every PNG file begins with.
    EXPECT_EQ(tree.ReadFile("plots/run/deployment.png").compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
}

TEST_F(QuorvaneSim, DrawsAHudAsPngWhenItsFileSaysSo) {
    // The same event written twice, to .png and to .svg: the file's extension chooses the format.
    const ProgramResult r = Run({"orbit.scn", "--event", "1 hud Sat 640x480 hud.png", "--event", "1 hud Sat 640x480 hud.svg"});
    if (!host::CanDrawPictures()) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "quorvane-sim: --event 1: this build draws no pictures (it was built without cairo)\n");
        return;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tree.ReadFile("hud.png").compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    // The SVG must hold text placed at x = 10.
    EXPECT_THAT(tree.ReadFile("hud.svg"), HasSubstr("<text x=\"10\""));
}

TEST_F(QuorvaneSim, HelpDocumentsEveryOptionAndEveryEvent) {
    // Run directly rather than through Run, so no --root is given.
    const ProgramResult r = RunQuorvaneSim({"--help"}, tree.Root());
    EXPECT_EQ(r.status, 0);
    // Each option and each event form must appear somewhere in the help text.
    for (const char *word : {"--dt", "--until", "--seed", "--save", "--event", "--events", "--trace", "--trace-every",
                             "--root", "--plugin", "--log", "--report", "--plot", "--quiet", "--version", "key VESSEL KEY [shift] [ctrl]", "hold VESSEL KEY SECONDS",
                             "navmode VESSEL N on|off", "thrust VESSEL LEVEL", "detach VESSEL INDEX SPEED", "save FILE",
                             "hud VESSEL WxH FILE", "BEGIN_QUORVANE_EVENTS", "clbkConsumeDirectKey"})
        EXPECT_THAT(r.out, HasSubstr(word));
}

}  // namespace
