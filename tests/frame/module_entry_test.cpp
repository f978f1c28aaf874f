// The module entry points and the attach routine, through real loaded modules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/host_fixture.h"
#include "system/dynamic_library.h"
#include "world/host_log.h"
#include "world/module_library.h"

using testing_support::BuildRoot;
using testing_support::HostTest;
using testing_support::IsLoaded;
using testing_support::LibraryName;
using testing_support::TestModules;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// Built modules are looked up under the build root's Modules folder; the probe libraries under the
// test modules folder.
std::string ModulePath(const std::string &name) { return BuildRoot() + "/Modules/" + LibraryName(name); }
std::string ProbePath(const std::string &name) { return TestModules() + "/" + LibraryName(name); }

// A failed load is recorded as a test failure and returns null, so callers that use the library
// assert on it first.
std::shared_ptr<host::ModuleLibrary> Load(const std::string &path) {
    std::string error;
    auto lib = host::ModuleLibrary::Load(path, &error);
    EXPECT_NE(lib, nullptr) << error;
    return lib;
}

// Counts every log line that contains the text anywhere, not just lines equal to it.
size_t CountLogLines(const std::string &text) {
    size_t n = 0;
    for (const std::string &l : host::HostLog::Instance().Lines())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

using ModuleEntry = HostTest;

// Over the load and both Version calls the journal must show exactly one Date2Int request, so the
// value is computed once and then reused.
TEST_F(ModuleEntry, VersionIsTheInterfaceDateAndIsComputedOnce) {
    auto lib = Load(ModulePath("quorvane_odd"));
    // Loading already asked for the version once (the host logs it).
    const int first = lib->Version();
    const int second = lib->Version();
    EXPECT_EQ(first, 160828);  // Date2Int("Aug 28 2016")
    EXPECT_EQ(second, first);
    EXPECT_EQ(sim->Journal()->Matching("Date2Int"), std::vector<std::string>{"Date2Int(\"Aug 28 2016\")"});
}

// All three modules must report the same date string in the "Mon dd yyyy" form, with a
// single-digit day padded by a space.
TEST_F(ModuleEntry, EveryModuleOfABuildReportsOneBuildDate) {
    auto odd = Load(ModulePath("quorvane_odd"));
    auto even = Load(ModulePath("quorvane_even"));
    auto stack = Load(ModulePath("quorvane_stack"));
    const std::string date = odd->Date();
    EXPECT_TRUE(std::regex_match(date, std::regex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] [0-9]{4}")))
        << date;
    EXPECT_EQ(std::string(even->Date()), date);
    EXPECT_EQ(std::string(stack->Date()), date);
}

TEST_F(ModuleEntry, LoadingLogsTheModuleWithItsBuildDateAndVersion) {
    host::HostLog::Instance().Clear();
    auto lib = Load(ModulePath("quorvane_stack"));
    // The load line has the form "Module <library file> [Build <date>, API <version>]".
    const std::string expected = "Module " + LibraryName("quorvane_stack") + " [Build " + std::string(lib->Date()) + ", API 160828]";
    EXPECT_THAT(host::HostLog::Instance().Lines(), Contains(expected));
}

// Exit with a null vessel must make no host call at all, so the journal size stays the same.
TEST_F(ModuleEntry, ExitWithNullTouchesNothing) {
    auto lib = Load(ModulePath("quorvane_odd"));
    const size_t before = JournalSize();
    lib->Exit(nullptr);
    EXPECT_EQ(JournalSize(), before);
}

// Destroying one vessel must leave the other's mesh and interface intact, so the two share no
// per-vessel state.
TEST_F(ModuleEntry, TwoVesselsOfOneModuleAreIndependentObjects) {
    host::SimVessel &a = Create("A", "quorvane_odd");
    host::SimVessel &b = Create("B", "quorvane_odd");
    EXPECT_NE(a.Interface(), b.Interface());
    // Each defined itself on its own vessel.
    EXPECT_EQ(a.meshes.size(), 1u);
    EXPECT_EQ(b.meshes.size(), 1u);
    sim->DestroyVessel(&a);
    EXPECT_EQ(b.meshes.size(), 1u);
    EXPECT_EQ(b.Interface()->Version(), 2);
}

// The module stays loaded while any of its vessels exists and is unloaded only when the last one
// is destroyed.
TEST_F(ModuleEntry, ModuleIsUnloadedWithItsLastVessel) {
    const std::string path = ModulePath("quorvane_stack");
    host::SimVessel &a = Create("S1", "quorvane_stack");
    host::SimVessel &b = Create("S2", "quorvane_stack");
    EXPECT_TRUE(IsLoaded(path));
    sim->DestroyVessel(&a);
    EXPECT_TRUE(IsLoaded(path));
    sim->DestroyVessel(&b);
    EXPECT_FALSE(IsLoaded(path));
}

// ---- attach routine ----

struct ExitCase {
    const char *probe;
    const char *expectedCall;  // null: the module exports no exit routine
};
void PrintTo(const ExitCase &c, std::ostream *os) { *os << c.probe; }

class AttachRoutine : public ::testing::TestWithParam<ExitCase> {};

// Each probe prefixes its log lines with its name and ": ", so counting that prefix counts every
// routine it ran; leaving the inner scope unloads the library and sends the detach notification.
TEST_P(AttachRoutine, DetachCallsTheExitRoutineFoundAtAttach) {
    const ExitCase c = GetParam();
    host::HostLog::Instance().Clear();
    {
        auto lib = Load(ProbePath(c.probe));
        ASSERT_NE(lib, nullptr);
        EXPECT_EQ(CountLogLines("Module " + LibraryName(c.probe) + " [Build "), 1u);
        EXPECT_EQ(CountLogLines(std::string(c.probe) + ": "), 0u) << "nothing runs before detach";
    }  // unloads: the detach notification
    if (c.expectedCall == nullptr) {
        EXPECT_EQ(CountLogLines(std::string(c.probe) + ": "), 0u);
    } else {
        EXPECT_EQ(CountLogLines(std::string(c.probe) + ": " + c.expectedCall), 1u);
        EXPECT_EQ(CountLogLines(std::string(c.probe) + ": "), 1u) << "one routine, called once";
    }
}

INSTANTIATE_TEST_SUITE_P(Probes, AttachRoutine,
                         ::testing::Values(ExitCase{"probe_plain", nullptr},
                                           ExitCase{"probe_exit_module", "ExitModule called"},
                                           ExitCase{"probe_opc_dll_exit", "opcDLLExit called"},
                                           ExitCase{"probe_both_exits", "ExitModule called"}),
                         [](const auto &info) { return std::string(info.param.probe); });

// The routine is looked up by its export name and called directly with the library's own handle;
// it must return 1 for every reason, and only process attach and detach may log anything.
TEST(AttachRoutineReasons, EveryReasonReportsSuccessAndOnlyAttachAndDetachAct) {
    host::HostLog::Instance().Clear();
    auto lib = Load(ProbePath("probe_exit_module"));
    ASSERT_NE(lib, nullptr);
    auto routine = reinterpret_cast<int (*)(HINSTANCE, DWORD)>(host::LibraryExport(lib->Handle(), "ProbeAttachRoutine"));
    ASSERT_NE(routine, nullptr);
    const HINSTANCE self = static_cast<HINSTANCE>(lib->Handle());
    const size_t linesAfterLoad = host::HostLog::Instance().Lines().size();

    EXPECT_EQ(routine(self, 2), 1);  // thread attach
    EXPECT_EQ(routine(self, 3), 1);  // thread detach
    EXPECT_EQ(routine(self, 7), 1);  // unknown reason
    EXPECT_EQ(host::HostLog::Instance().Lines().size(), linesAfterLoad) << "thread notifications change nothing";

    EXPECT_EQ(routine(self, 0), 1);  // process detach
    EXPECT_EQ(CountLogLines("probe_exit_module: ExitModule called"), 1u);

    // Calling attach again runs the init path a second time, so the load line now appears twice.
    EXPECT_EQ(routine(self, 1), 1);  // process attach: InitLib again
    EXPECT_EQ(CountLogLines("Module " + LibraryName("probe_exit_module") + " [Build "), 2u);
}

}  // namespace
