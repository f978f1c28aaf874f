/*
 * Locates the build tree from the test program's own folder, makes uniquely named temporary
 * folders, and gives each host test a fresh scratch directory and simulation. SetUp builds the
 * ScratchDirectory first, so the current directory is already the scratch folder when the
 * Simulation is made. It then binds the simulation to the build tree's class resolver and turns
 * its call journal on. TearDown, and a repeated SetUp, destroy the simulation before the scratch
 * directory. Create and CallsOf feed and read that one simulation.
 */
#include "host_fixture.h"

#include <atomic>
#include <filesystem>
#include <random>

#include "system/dynamic_library.h"
#include "system/file_system.h"
#include "system/system_text.h"

#include "text/scenario_stream.h"

namespace testing_support {

namespace fs = std::filesystem;

// The test programs live in the tree's tests/ folder, beside their own
// Modules/ and Plugin/ folders.
std::string TestFolder() { return host::ProgramFolder(); }
std::string BuildRoot() { return fs::u8path(TestFolder()).parent_path().u8string(); }
std::string TestModules() { return TestFolder() + "/Modules"; }
std::string TestPlugins() { return TestFolder() + "/Plugin"; }
std::string MissingFolderReason() {
#if defined(_WIN32)
    return host::ErrorText(ERROR_PATH_NOT_FOUND);
#else
    return "No such file or directory";
#endif
}

std::string LibraryName(const std::string &name) { return name + host::kLibrarySuffix; }

std::string NewTemporaryFolder(const std::string &prefix) {
    // This counter is shared by all threads of the process, and the process id goes into the name
    // beside it, so parallel callers in one process and in different processes get different
    // names; the random part adds further spread.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    // Each attempt builds a new name such as quorvane-test-4242-7-31337. create_directory gives
    // false both when the name exists and on error, so either case moves on to the next try, and
    // the function throws after 100 of them.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / (prefix + "-" + std::to_string(host::ProcessId()) + "-" +
                                           std::to_string(counter++) + "-" + std::to_string(random() % 100000));
        std::error_code error;
        if (fs::create_directory(candidate, error)) return candidate.u8string();  // false: taken
    }
    throw std::runtime_error("cannot make a temporary folder in " + base.u8string());
}

void HostTest::SetUp() {
    // A test may set up afresh: the old directory goes first, so the new one
    // returns to where the test started.
    sim.reset();
    scratch.reset();
    scratch = std::make_unique<ScratchDirectory>();
    sim = std::make_unique<host::Simulation>();
    sim->SetClassResolver(host::Installation(BuildRoot()).Resolver());
    sim->EnableJournal(true);
}

void HostTest::TearDown() {
    // The simulation unloads its modules and plug-ins; their folder goes last.
    sim.reset();
    scratch.reset();
}

host::SimVessel &HostTest::Create(const std::string &name, const std::string &className,
                                  const std::vector<std::string> &blockLines, bool withBlock) {
    std::string error;
    host::SimVessel *v = nullptr;
    // A block reader is passed when lines are given, or when withBlock asks for an empty block;
    // otherwise the vessel gets nullptr and no block.
    if (withBlock || !blockLines.empty()) {
        std::vector<host::ScenarioLine> lines;
        int n = 0;
        // Lines are numbered from 1, in order, under the file name test.scn.
        for (const std::string &l : blockLines) lines.push_back({++n, l});
        host::ScenarioBlockReader block("test.scn", lines);
        v = sim->CreateVessel(name, className, &block, &error);
    } else {
        v = sim->CreateVessel(name, className, nullptr, &error);
    }
    if (v == nullptr) {
        // The failure records the vessel's name and the simulation's error text. The throw then
        // ends the calling test body, since there is no vessel to return.
        ADD_FAILURE() << "cannot create " << name << ": " << error;
        throw std::runtime_error(error);
    }
    return *v;
}

std::vector<std::string> HostTest::CallsOf(const std::string &vessel, size_t from) const {
    std::vector<std::string> calls;
    const auto &entries = sim->Journal()->Entries();
    // A test can take JournalSize() before an action and pass it as from, so that only that
    // action's calls come back.
    for (size_t i = from; i < entries.size(); ++i)
        if (entries[i].vessel == vessel) calls.push_back(entries[i].call);
    return calls;
}

ScratchDirectory::ScratchDirectory() {
    // The old directory is saved before the change so that the destructor can return to it.
    previous_ = fs::current_path().string();
    path_ = NewTemporaryFolder("quorvane-test");
    fs::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error-code overloads keep the destructor from throwing. The old directory is restored
    // first, so the process has left the folder before it is removed.
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

bool IsLoaded(const std::string &path) { return host::IsLibraryLoaded(path); }

}  // namespace testing_support
