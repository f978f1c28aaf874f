#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "program/scenario_run.h"
#include "system/dynamic_library.h"
#include "system/file_system.h"
#include "world/host_log.h"

namespace fuzz {

namespace {

const char *const kModules[] = {"quorvane_odd", "quorvane_even", "quorvane_stack"};

// The modules stay loaded from here on (this reference is never given
// back): a vessel's end unloads its module when it was the last user, and
// coverage counters of an unloaded library would point at freed memory.
void PinModules() {
    for (const char *name : kModules) {
        const std::string path = BuildRoot() + "/Modules/" + name + host::kLibrarySuffix;
        std::string error;
        if (host::LoadLibraryFile(path, &error) == nullptr) {
            std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), error.c_str());
            std::abort();
        }
    }
}

// A new folder of this process's own in the system's temporary folder.
std::filesystem::path NewWorkingFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (unsigned n = 0; n < 1000; ++n) {
        const std::filesystem::path folder =
            base / ("quorvane-fuzz-" + std::to_string(host::ProcessId()) + "-" + std::to_string(n));
        std::error_code error;
        if (std::filesystem::create_directory(folder, error)) return folder;
    }
    return {};
}

}  // namespace

void SetUp() {
    static const bool done = [] {
        const std::filesystem::path folder = NewWorkingFolder();
        std::error_code error;
        if (folder.empty() || (std::filesystem::current_path(folder, error), error)) {
            std::fprintf(stderr, "cannot make a working folder in %s\n",
                         std::filesystem::temp_directory_path().u8string().c_str());
            std::abort();
        }
        // The folder goes when the process ends normally; a crash leaves it
        // for a look at what the input wrote.
        static const std::filesystem::path kept = folder;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::current_path(kept.parent_path(), ignored);  // Windows keeps a folder in use
            std::filesystem::remove_all(kept, ignored);
        });
        PinModules();
        return true;
    }();
    (void)done;
}

bool RunScenario(const host::RunOptions &options, std::string *error) {
    bool ok = false;
    {
        host::ScenarioRun run(options, {});
        ok = run.Load(error) && run.Run(error);
    }
    host::HostLog::Instance().Clear();
    static const bool verbose = std::getenv("QUORVANE_FUZZ_VERBOSE") != nullptr;
    if (!ok && verbose) std::fprintf(stderr, "  refused: %s\n", error->c_str());
    return ok;
}

// The build tree holds the program (in tests/fuzz or fuzz) and the modules;
// found from the program's own place, which holds under an emulator too.
const std::string &BuildRoot() {
    static const std::string root = [] {
        const std::string module = std::string("Modules/quorvane_odd") + host::kLibrarySuffix;
        std::filesystem::path folder = std::filesystem::u8path(host::ProgramFolder());
        for (int up = 0; up < 3 && !folder.empty(); ++up, folder = folder.parent_path())
            if (std::filesystem::exists(folder / std::filesystem::u8path(module))) return folder.u8string();
        std::fprintf(stderr, "no build tree with %s above %s\n", module.c_str(), host::ProgramFolder().c_str());
        std::abort();
    }();
    return root;
}

void WriteFile(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ShowFolder(const std::string &from, const std::string &at) {
    std::error_code noLinks;
    std::filesystem::create_directory_symlink(from, at, noLinks);
    if (noLinks) std::filesystem::copy(from, at, std::filesystem::copy_options::recursive);
}

void Finding(const std::string &message) {
    std::fprintf(stderr, "finding: %s\n", message.c_str());
    std::abort();
}

host::RunOptions RoadOptions(const std::string &scenario, const std::string &root, const std::string &save) {
    host::RunOptions options;
    options.scenario = scenario;
    options.root = root;
    options.dt = 1;
    options.hasUntil = true;
    options.until = 3;
    options.save = save;
    options.quiet = true;
    return options;
}

void ScenarioRoad(const std::string &text) {
    SetUp();
    const std::string input = "road_input.scn", first = "road_first.scn", second = "road_second.scn";
    std::remove(first.c_str());
    std::remove(second.c_str());
    WriteFile(input, text);

    host::RunOptions options = RoadOptions(input, BuildRoot(), first);
    std::string error;
    if (!RunScenario(options, &error)) return;

    // The saved scenario resumes where the run stopped: read at once and
    // saved again without a step, it is the same text.
    options.scenario = first;
    options.until = 0;
    options.save = second;
    if (!RunScenario(options, &error)) Finding("a saved scenario does not load again (" + error + "):\n" + ReadFile(first));
    const std::string a = ReadFile(first), b = ReadFile(second);
    if (a != b) Finding("a saved scenario saves differently after a reload:\n--- saved\n" + a + "--- again\n" + b);
}

std::vector<std::string> Lines(const std::uint8_t *data, std::size_t size, std::size_t maxLines) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < size && lines.size() < maxLines; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty() && lines.size() < maxLines) lines.push_back(line);
    return lines;
}

}  // namespace fuzz

// libFuzzer calls this before the first input (the replay driver too): the
// modules are loaded by then, so that their coverage counts from the start.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::SetUp();
    return 0;
}
