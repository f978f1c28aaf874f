// A scenario's Lua script beside the simulation: the simulator's names, the
// frames it hands back and their timing (its turn comes in each frame's
// post-step phase, from the first frame on), what it may not reach, and
// errors that name the script's file and line and end the script, not the
// session.
#include "script/scenario_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/host_fixture.h"
#include "support/text_patterns.h"
#include "world/host_log.h"
#include "world/sim_vessel.h"
#include "world/simulation.h"

using ::testing::HasSubstr;
using testing_support::MatchesPattern;

namespace {

// Class resolver for the simulation. Every class has mass 1000, and only "stage" and "payload" get
// an attachment point. The stage's point has the false flag and the payload's has the true flag,
// so SetUp can join AttachmentAt(false, 0) on the stage to AttachmentAt(true, 0) on the payload.
std::shared_ptr<const host::VesselClass> GenericClass(const std::string &name, std::string *) {
    auto cls = std::make_shared<host::VesselClass>();
    cls->name = name;
    cls->generic.hasMass = true;
    cls->generic.mass = 1000;
    // This is the stage's only false-flag point. Index 0 finds it and index 1 finds nothing, which
    // the clock test checks with get_attachmenthandle(false, 1) == nil.
    if (name == "stage") cls->generic.attachments.push_back({false, _V(0, 0, 4.5), _V(0, 0, 1), _V(0, 1, 0), "PAYLOAD"});
    if (name == "payload") cls->generic.attachments.push_back({true, _V(0, 0, -1), _V(0, 0, -1), _V(0, 1, 0), "K7"});
    return cls;
}

// Each test gets a fresh scratch folder and a fresh simulation in which Stage carries Payload.
// Tests that expect nothing to let go check payload->Parent() == stage at the end.
class Script : public ::testing::Test {
protected:
    void SetUp() override {
        // create_directories also makes Script/Test, where Write puts every script. Without that
        // folder the ofstream in Write would not open, and the text would be dropped without any
        // error. The folder named folder.lua is what the runs_a_folder case finds where a script
        // file would be.
        std::filesystem::create_directories(scratch.Path() + "/Script/Test/folder.lua");  // a folder, named as a script
        sim.SetClassResolver(GenericClass);
        // The clock test reads this value back through oapi.get_simmjd().
        sim.SetStartMjd(58849.5);
        // These are raw pointers into the simulation's vessels. The fixture does not own them;
        // they stay valid only while the simulation holds the vessels.
        stage = sim.CreateVessel("Stage", "stage", nullptr, nullptr);
        payload = sim.CreateVessel("Payload", "payload", nullptr, nullptr);
        // Only the stage gets a state. The release test measures the payload's velocity relative
        // to the stage's, so the absolute values do not matter there.
        stage->SetRelPos(_V(0, 6921000, 0));
        stage->SetRelVel(_V(0, 0, 7589));
        std::string error;
        // Fails the setup if the join is refused, so no test starts without Payload held by Stage.
        ASSERT_TRUE(sim.Attach(stage->AttachmentAt(false, 0), payload->AttachmentAt(true, 0), &error)) << error;
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Start reads it.
    void Write(const std::string &name, const std::string &text) {
        std::ofstream(scratch.Path() + "/Script/Test/" + name + ".lua") << text;
    }
    // The script is named relative to the Script root and without ".lua". Error texts show it as
    // "Script/Test/<name>.lua". On failure Start returns null and fills error; every test asserts
    // non-null and prints that text.
    std::unique_ptr<host::ScenarioScript> Start(const std::string &name, std::string *error) {
        return host::ScenarioScript::Start(sim, scratch.Path() + "/Script", "Test/" + name, error);
    }
    // A frame, with the script's turn in it; the script has not failed.
    void Frame(host::ScenarioScript &script) {
        // One 0.1 s step. The script's turn runs inside Step, in the post-step phase, so nothing
        // else drives it.
        sim.Step(0.1);
        // A failed ASSERT in this void helper returns only from the helper. The calling test goes
        // on and gtest reports the failure.
        ASSERT_EQ(script.Error(), "");
    }

    // Members are destroyed in reverse order, so the simulation goes before the scratch folder.
    testing_support::ScratchDirectory scratch;
    host::Simulation sim;
    host::SimVessel *stage = nullptr;
    host::SimVessel *payload = nullptr;
};

TEST_F(Script, WaitsFrameByFrameAndLetsGoInTheFrameThatStartsAtItsTime) {
    Write("release", "local v = vessel.get_interface('Stage')\n"
                     "local h = v:get_attachmenthandle(false, 0)\n"
                     "assert(v:get_attachmentstatus(h) ~= nil)\n"
                     "proc.wait_simtime(1)\n"
                     "assert(v:detach_child(h, 0.5) == true)\n"
                     "assert(v:detach_child(h, 0.5) == false)\n");
    std::string error;
    auto script = Start("release", &error);
    ASSERT_NE(script, nullptr) << error;
    // Frames 1 to 10 start at 0 to 0.9 s. The script sees each of these times in the frame's
    // post-step phase, all below 1, so it keeps waiting.
    for (int i = 1; i <= 10; ++i) {
        Frame(*script);
        ASSERT_EQ(payload->Parent(), stage) << "still held after step " << i;
    }
    // The eleventh frame starts at 1 s exactly (the clock counts steps); in
    // its post-step phase the script sees that time and lets go, the payload
    // leaving from where it stood then.
    const VECTOR3 from = payload->RelPos(), stageVel = stage->RelVel();
    // This step starts at 10 × 0.1 = 1 s. The clock counts steps, so the exact equalities hold
    // without summed rounding.
    Frame(*script);
    EXPECT_EQ(sim.SimTime(), 1.1);
    EXPECT_EQ(payload->Parent(), nullptr);
    // The second detach_child returned false because the handle no longer holds anything. The
    // script then ran to its end.
    EXPECT_TRUE(script->Finished());
    // This 0.5 is the speed passed to detach_child, applied relative to the stage velocity saved
    // before the frame.
    EXPECT_NEAR(length(payload->RelVel() - stageVel), 0.5, 1e-9) << "relative to the stage at that frame's start";
    EXPECT_EQ(payload->RelPos().z, from.z) << "it did not advance in that frame";
}

TEST_F(Script, RunsFirstInTheFirstFramesPostStepPhaseSeeingTheStepsStart) {
    Write("first", "print('first at', oapi.get_simtime(), vessel.get_interface('Stage'):get_name())\n");
    host::HostLog::Instance().Clear();
    std::string error;
    auto script = Start("first", &error);
    ASSERT_NE(script, nullptr) << error;
    // Start only queues the script. No line runs until the first Step.
    EXPECT_TRUE(host::HostLog::Instance().Lines().empty()) << "queued, not run";
    EXPECT_FALSE(script->Finished());
    Frame(*script);
    // Print writes to the host log with a "script: " prefix and tab-separated values. The 0 is the
    // time at the start of the first step.
    EXPECT_EQ(host::HostLog::Instance().Lines(), std::vector<std::string>{"script: first at\t0\tStage"});
    EXPECT_TRUE(script->Finished());
}

TEST_F(Script, FindsVesselsWithoutRegardToCase) {
    Write("names", "assert(vessel.get_interface('sTaGe'):get_name() == 'Stage')\n");
    std::string error;
    auto script = Start("names", &error);
    ASSERT_NE(script, nullptr) << error;
    Frame(*script);
    EXPECT_TRUE(script->Finished());
}

// Frames that see 0, 0.1, 0.2 and 0.3 s each call the function with 1 and 2, so n = 4 × 3 = 12.
// The fifth frame sees 0.4 ≥ 0.35 and goes on to print.
TEST_F(Script, WaitingForATimeCallsItsFunctionOnceAFrameWithItsArguments) {
    Write("waits", "local n = 0\n"
                   "proc.wait_simtime(0.35, function(a, b) n = n + a + b end, 1, 2)\n"
                   "print(n, oapi.get_simtime())\n");
    host::HostLog::Instance().Clear();
    std::string error;
    auto script = Start("waits", &error);
    ASSERT_NE(script, nullptr) << error;
    for (int i = 0; i < 5; ++i) Frame(*script);
    EXPECT_TRUE(script->Finished());
    // Frames seeing 0, 0.1, 0.2 and 0.3 s wait and call it; the one seeing 0.4 s goes on.
    EXPECT_EQ(host::HostLog::Instance().Lines(), std::vector<std::string>{"script: 12\t0.4"});
}

TEST_F(Script, AnErrorIsLoggedWithItsPlaceAndTheSessionGoesOnWithoutTheScript) {
    Write("fails", "proc.skip()\nerror('the stage is not ready')\nprint('never')\n");
    host::HostLog::Instance().Clear();
    std::string error;
    auto script = Start("fails", &error);
    ASSERT_NE(script, nullptr) << error;
    sim.Step(0.1);
    sim.Step(0.1);
    EXPECT_EQ(script->Error(), "Script/Test/fails.lua:2: the stage is not ready");
    EXPECT_TRUE(script->Finished());
    EXPECT_EQ(host::HostLog::Instance().Lines(),
              std::vector<std::string>{"script error: Script/Test/fails.lua:2: the stage is not ready (the session goes "
                                       "on without the script)"});
    // Three more steps make five in all. The log keeps its single line, so a failed script is not
    // resumed.
    for (int i = 0; i < 3; ++i) sim.Step(0.1);
    EXPECT_EQ(sim.StepCount(), 5u);
    EXPECT_EQ(host::HostLog::Instance().Lines().size(), 1u) << "the script runs no more";
}

TEST_F(Script, SeesTheSimulatorsClockDateAndWaits) {
    Write("clock", "assert(oapi.get_simtime() == 0)\n"
                   "assert(oapi.get_simmjd() == 58849.5)\n"
                   "proc.skip()\n"
                   "assert(math.abs(oapi.get_simtime() - 0.1) < 1e-12)\n"
                   "proc.wait_simdt(0.3)\n"
                   "assert(math.abs(oapi.get_simtime() - 0.4) < 1e-12)\n"
                   "print('done at', oapi.get_simtime())\n"
                   "assert(vessel.get_interface('Nobody') == nil)\n"
                   "assert(vessel.get_interface('Payload'):get_name() == 'Payload')\n"
                   "assert(vessel.get_interface('Stage'):get_attachmenthandle(false, 1) == nil)\n");
    std::string error;
    auto script = Start("clock", &error);
    ASSERT_NE(script, nullptr) << error;
    EXPECT_FALSE(script->Finished());
    // The loop stops as soon as the script finishes, so SimTime shows how many steps it needed.
    for (int i = 0; i < 5 && !script->Finished(); ++i) Frame(*script);
    EXPECT_TRUE(script->Finished());
    EXPECT_EQ(sim.SimTime(), 0.5) << "its fifth frame, which it saw at its start, 0.4 s";
    EXPECT_EQ(host::HostLog::Instance().Lines().back(), "script: done at\t0.4");
}

// The listed names must be nil, string.dump must be gone, and loadstring must still run source.
TEST_F(Script, ReachesNoFileNorTheSystem) {
    Write("sandbox", "for _, name in ipairs({'io', 'os', 'package', 'debug', 'require', 'dofile', 'loadfile',\n"
                     "                      'newproxy'}) do\n"
                     "  assert(_G[name] == nil, name)\n"
                     "end\n"
                     "assert(string.dump == nil)\n"
                     "assert(string and table and math and coroutine)\n"
                     "assert(loadstring('return 1 + 1')() == 2)\n");
    std::string error;
    auto script = Start("sandbox", &error);
    ASSERT_NE(script, nullptr) << error;
    Frame(*script);
    EXPECT_TRUE(script->Finished());
}

// One row of the error table. The script is written under its name, and the error must match the
// pattern after exactly the given number of frames.
struct ScriptError {
    const char *name;
    const char *text;     // of Script/Test/<name>.lua
    int frames;           // before the frame in which the error shows
    const char *message;  // a regular expression
};
// gtest prints a parameter through this overload, so a failing row is shown by its name.
void PrintTo(const ScriptError &e, std::ostream *os) { *os << e.name; }

// Reuses Script's setup, with the Stage and Payload join, for each table row.
class ScriptErrors : public Script, public ::testing::WithParamInterface<ScriptError> {};

TEST_P(ScriptErrors, NameTheScriptsFileAndLine) {
    const ScriptError &e = GetParam();
    Write(e.name, e.text);
    // Written for the runs_a_precompiled_file row. The explicit length 12 keeps the embedded NUL
    // bytes, which would cut a plain C string short.
    Write("compiled", std::string("\x1bLuaQ\0\1\4\x08\4\x08\0", 12));  // precompiled Lua's header
    std::string error;
    auto script = Start(e.name, &error);
    ASSERT_NE(script, nullptr) << error;
    // Runs at most frames + 1 steps and stops at the first step that leaves an error.
    for (int i = 0; i <= e.frames && script->Error().empty(); ++i) sim.Step(0.1);
    EXPECT_THAT(script->Error(), MatchesPattern(e.message));
    // Exactly frames + 1 steps were taken, so the error showed in that step and no earlier. For
    // example, "raised" skips two frames and fails in the third step.
    EXPECT_EQ(sim.StepCount(), static_cast<unsigned>(e.frames) + 1) << "the frame it showed in";
    EXPECT_TRUE(script->Finished());
    // No row's error may have detached the payload along the way.
    EXPECT_EQ(payload->Parent(), stage) << "nothing let go";
}

// Each row's name becomes its test name. gtest requires these names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(
        ScriptError{"unknown_function", "local v = vessel.get_interface('Stage')\n\noapi.release_all(v)\n", 0,
                    "Script/Test/unknown_function.lua:3: attempt to call field 'release_all' \\(a nil value\\)"},
        ScriptError{"unknown_vessel", "proc.skip()\nlocal v = vessel.get_interface('Launcher')\nv:detach_child(nil)\n", 1,
                    "Script/Test/unknown_vessel.lua:3: attempt to index local 'v' \\(a nil value\\)"},
        ScriptError{"wrong_argument", "local v = vessel.get_interface('Stage')\nv:detach_child('PAYLOAD', 1)\n", 0,
                    "Script/Test/wrong_argument.lua:2: bad argument #1 to 'detach_child' \\(.*\\)"},
        ScriptError{"foreign_handle", "local s = vessel.get_interface('Stage')\nlocal p = vessel.get_interface('Payload')\n"
                                      "s:detach_child(p:get_attachmenthandle(true, 0))\n", 0,
                    "Script/Test/foreign_handle.lua:3: bad argument #1 to 'detach_child' \\(not an attachment handle of Stage\\)"},
        ScriptError{"syntax", "proc.skip(\n", 0, "Script/Test/syntax.lua:[12]: unexpected symbol near '<eof>'"},
        ScriptError{"raised", "proc.skip()\nproc.skip()\nerror('the stage is not ready')\n", 2,
                    "Script/Test/raised.lua:3: the stage is not ready"},
        ScriptError{"never_hands_back", "local n = 0\nwhile true do n = n + 1 end\n", 0,
                    "Script/Test/never_hands_back.lua:2: ran for 100 million instructions without handing back a frame "
                    "\\(proc.skip\\)"},
        ScriptError{"runs_away_with_memory", "local s = 'x'\nwhile true do s = s .. s end\n", 0,
                    "Script/Test/runs_away_with_memory.lua:2: not enough memory"},
        ScriptError{"runs_a_missing_script", "run('Test/none')\n", 0,
                    "Script/Test/runs_a_missing_script.lua:1: run: no script Script/Test/none.lua"},
        ScriptError{"runs_a_folder", "run('Test/folder')\n", 0,
                    "Script/Test/runs_a_folder.lua:1: run: Script/Test/folder.lua is a folder, not a script"},
        ScriptError{"runs_outside_the_folder", "run('../../secret')\n", 0,
                    "Script/Test/runs_outside_the_folder.lua:1: run: '../../secret' is no script name below the Script "
                    "folder"},
        // Hostile scripts: each ends with an error at once; none hangs,
        // crashes or takes the host's memory.
        ScriptError{"swallows_the_limit", "while true do\n  pcall(function() while true do end end)\nend\n", 0,
                    "Script/Test/swallows_the_limit.lua:[12]: ran for 100 million instructions without handing back a "
                    "frame \\(proc.skip\\)"},
        ScriptError{"loops_in_its_error_handler",
                    "xpcall(function() error('x') end, function() while true do end end)\nwhile true do end\n", 0,
                    "Script/Test/loops_in_its_error_handler.lua:2: ran for 100 million instructions .*"},
        ScriptError{"loops_in_a_coroutine", "local co = coroutine.wrap(function() while true do end end)\nco()\n", 0,
                    "Script/Test/loops_in_a_coroutine.lua:2: ran for 100 million instructions .*"},
        // A coroutine that dies of the limit hands it on to the thread
        // that resumed it: no pcall around it keeps the script going.
        // The error comes back at the first instruction after the pcall
        // (line 2), not only when the frame is handed back (line 3).
        ScriptError{"swallowed_in_wrap",
                    "pcall(coroutine.wrap(function() while true do end end))\nlocal after = 1\nproc.skip()\nproc.skip()\n",
                    0, "Script/Test/swallowed_in_wrap.lua:2: ran for 100 million instructions without handing back a frame "
                       "\\(proc.skip\\)"},
        ScriptError{"swallowed_in_resume",
                    "local co = coroutine.create(function() while true do end end)\n"
                    "pcall(coroutine.resume, co)\nlocal after = 1\nproc.skip()\nproc.skip()\n",
                    0, "Script/Test/swallowed_in_resume.lua:3: ran for 100 million instructions .*"},
        ScriptError{"swallowed_in_nesting",
                    "local inner = coroutine.wrap(function() while true do end end)\n"
                    "local outer = coroutine.wrap(function() pcall(inner) local after = 1 proc.skip() end)\n"
                    "pcall(outer)\nlocal after = 1\nproc.skip()\nproc.skip()\n",
                    0, "Script/Test/swallowed_in_nesting.lua:4: ran for 100 million instructions .*"},
        ScriptError{"lets_go_at_an_infinite_speed",
                    "local s = vessel.get_interface('Stage')\ns:detach_child(s:get_attachmenthandle(false, 0), 1/0)\n", 0,
                    "Script/Test/lets_go_at_an_infinite_speed.lua:2: bad argument #2 to 'detach_child' \\(the speed is not "
                    "a finite number\\)"},
        ScriptError{"fails_in_a_coroutine",
                    "local ok, e = coroutine.resume(coroutine.create(function() error('inner') end))\n"
                    "assert(not ok)\nerror(e, 0)\n",
                    0, "Script/Test/fails_in_a_coroutine.lua:3: Script/Test/fails_in_a_coroutine.lua:1: inner"},
        ScriptError{"recurses_without_end", "local function f() return 1 + f() end\nf()\n", 0,
                    "Script/Test/recurses_without_end.lua:1: stack overflow.*"},
        ScriptError{"builds_a_huge_string", "proc.skip()\nlocal s = string.rep('x', 1e9)\n", 1,
                    "Script/Test/builds_a_huge_string.lua:2: string.rep: a result of 1000000000 bytes is more than a "
                    "script may hold \\(64 MiB\\)"},
        ScriptError{"nests_a_pattern_too_deep", "string.find(string.rep('a', 1e5), string.rep('a?', 1e5))\n", 0,
                    "Script/Test/nests_a_pattern_too_deep.lua:1: pattern too complex"},
        ScriptError{"backtracks_without_end", "string.find(string.rep('a', 5000), '.-.-.-.-.-b')\n", 0,
                    "Script/Test/backtracks_without_end.lua:1: ran for (100 million instructions|10 s) without .*"},
        ScriptError{"shifts_a_table_far", "table.insert({}, -1e9, 1)\n", 0,
                    "Script/Test/shifts_a_table_far.lua:1: ran for 100 million instructions .*"},
        ScriptError{"paces_the_collector", "collectgarbage('setpause', 0)\n", 0,
                    "Script/Test/paces_the_collector.lua:1: collectgarbage: 'setpause' is not open to scenario scripts"},
        ScriptError{"loads_a_precompiled_string", "assert(loadstring(string.char(27) .. 'LuaQ'))\n", 0,
                    "Script/Test/loads_a_precompiled_string.lua:1: precompiled chunks are not loaded: only Lua source"},
        ScriptError{"loads_a_precompiled_piece",
                    "local piece = string.char(27) .. 'LuaQ'\n"
                    "assert(load(function() local p = piece; piece = nil; return p end))\n",
                    0, "Script/Test/loads_a_precompiled_piece.lua:2: precompiled chunks are not loaded: only Lua source"},
        ScriptError{"runs_a_precompiled_file", "run('Test/compiled')\n", 0,
                    "Script/Test/runs_a_precompiled_file.lua:1: precompiled chunks are not loaded: only Lua source"},
        ScriptError{"gives_an_object_a_finaliser", "local p = newproxy(true)\n", 0,
                    "Script/Test/gives_an_object_a_finaliser.lua:1: attempt to call global 'newproxy' \\(a nil value\\)"},
        ScriptError{"changes_the_vessels_metatable", "getmetatable(vessel.get_interface('Stage')).__gc = print\n", 0,
                    "Script/Test/changes_the_vessels_metatable.lua:1: attempt to index a string value"}),
    [](const auto &info) { return std::string(info.param.name); });

// An index that is no whole number in an int's range names no point: it
// must not wrap onto point 0 and let the payload go.
TEST_F(Script, AnAttachmentIndexOutOfRangeOrNotWholeNamesNoPoint) {
    Write("indices", "local s = vessel.get_interface('Stage')\n"
                     "for _, i in ipairs({2^32, 2^31, -2^32, 1e300, -1e300, 1/0, 0.5, -1, 1}) do\n"
                     "  local h = s:get_attachmenthandle(false, i)\n"
                     "  if h ~= nil then error('index ' .. i .. ' names a point') end\n"
                     "end\n"
                     "s:detach_child(s:get_attachmenthandle(false, 0/0))\n");
    std::string error;
    auto script = Start("indices", &error);
    ASSERT_NE(script, nullptr) << error;
    // A single step is enough, since the script never hands back a frame before it fails.
    sim.Step(0.1);
    EXPECT_THAT(script->Error(), MatchesPattern("Script/Test/indices.lua:6: bad argument #1 to 'detach_child' .*"))
        << "every index before was nil, and 0/0 names no point either";
    EXPECT_EQ(payload->Parent(), stage) << "nothing let go";
    // Index 0 still names the point. This shows the nils above came from the indices, not from a
    // missing point.
    Write("index_zero", "assert(vessel.get_interface('Stage'):get_attachmenthandle(false, 0) ~= nil)\n");
    auto zero = Start("index_zero", &error);
    ASSERT_NE(zero, nullptr) << error;
    // Frame asserts no error, so the assert in that script held.
    Frame(*zero);
}

// The memory cap counts what the script holds: garbage the collector has not
// reached yet is collected before an allocation is refused.
TEST_F(Script, GarbageIsCollectedBeforeTheMemoryCapRefuses) {
    // Each string.rep makes 1024 × 8 × 1024 bytes = 8 MiB. Four kept strings hold 32 MiB, and
    // eight dropped ones add 64 MiB more. That is 96 MiB made in all, above the 64 MiB named in
    // the cap's message, so the script passes only if dropped strings are collected.
    Write("churns", "local kept = {}\n"
                    "for i = 1, 4 do kept[i] = string.rep(string.rep(string.char(64 + i), 1024), 8 * 1024) end\n"
                    "for i = 1, 8 do local dropped = string.rep(string.rep(string.char(96 + i), 1024), 8 * 1024) end\n"
                    "proc.skip()\n");
    std::string error;
    auto script = Start("churns", &error);
    ASSERT_NE(script, nullptr) << error;
    // Frame asserts that no allocation was refused before proc.skip.
    Frame(*script);
}

TEST_F(Script, WaitingForeverIsARunThatGoesOn) {
    // 50 frames reach 5 s, far short of 1e300, so the script is still waiting and not finished.
    Write("forever", "proc.wait_simtime(1e300)\n");
    std::string error;
    auto script = Start("forever", &error);
    ASSERT_NE(script, nullptr) << error;
    for (int i = 0; i < 50; ++i) Frame(*script);
    EXPECT_FALSE(script->Finished());
}

TEST_F(Script, PrintsABoundedPartOfTheLogInAFrame) {
    // The first frame prints 1000 lines. The second frame prints one line of 10000 bytes.
    Write("chatty", "for i = 1, 1000 do print(i) end\nproc.skip()\nprint(string.rep('x', 10000))\n");
    host::HostLog::Instance().Clear();
    std::string error;
    auto script = Start("chatty", &error);
    ASSERT_NE(script, nullptr) << error;
    Frame(*script);
    const auto &lines = host::HostLog::Instance().Lines();
    ASSERT_EQ(lines.size(), host::ScenarioScript::kPrintLinesPerFrame + 1u);
    EXPECT_EQ(lines.front(), "script: 1");
    EXPECT_EQ(lines[host::ScenarioScript::kPrintLinesPerFrame - 1], "script: 100");
    EXPECT_EQ(lines.back(), "script: more lines printed in this frame are not logged");
    Frame(*script);
    // "script: " plus 10000 x's makes 10008 bytes. The logged line is cut to kPrintLineLength and
    // ends with a suffix giving the full size.
    EXPECT_EQ(lines.back().size(), host::ScenarioScript::kPrintLineLength + std::string(" [... 10008 bytes in all]").size());
    EXPECT_THAT(lines.back(), MatchesPattern("script: x+ \\[\\.\\.\\. 10008 bytes in all\\]"));
}

TEST_F(Script, AVesselGoneFromTheSimulationIsAnErrorNotACrash) {
    Write("gone", "local p = vessel.get_interface('Payload')\nproc.skip()\nproc.skip()\nprint(p:get_name())\n");
    std::string error;
    auto script = Start("gone", &error);
    ASSERT_NE(script, nullptr) << error;
    Frame(*script);
    payload->MarkForDeletion();
    // The script only skips here. Its turn in this step comes before the marked vessel is removed.
    Frame(*script);  // the script's turn comes before the removal
    sim.Step(0.1);
    EXPECT_EQ(script->Error(), "Script/Test/gone.lua:4: the vessel no longer exists");
}

}  // namespace
