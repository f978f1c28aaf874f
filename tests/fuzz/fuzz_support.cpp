#include "fuzz_support.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "program/scenario_run.h"
#include "world/host_log.h"

namespace fuzz {

namespace {

const char *const kModules[] = {"quorvane_odd", "quorvane_even", "quorvane_stack"};

// The modules stay loaded from here on: a vessel's end unloads its module
// when it was the last user, and coverage counters of an unloaded library
// would point at freed memory.
void PinModules() {
    for (const char *name : kModules) {
        const std::string path = BuildRoot() + "/Modules/" + name + ".so";
        if (::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) == nullptr) {
            std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), ::dlerror());
            std::abort();
        }
    }
}

}  // namespace

void SetUp() {
    static const bool done = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "quorvane-fuzz-XXXXXX").string();
        if (::mkdtemp(&folder[0]) == nullptr || ::chdir(folder.c_str()) != 0) {
            std::perror("cannot make a working folder");
            std::abort();
        }
        // The folder goes when the process ends normally; a crash leaves it
        // for a look at what the input wrote.
        static const std::string kept = folder;
        std::atexit([] {
            std::error_code ignored;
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

const std::string &BuildRoot() {
    static const std::string root = QUORVANE_BUILD_ROOT;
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
