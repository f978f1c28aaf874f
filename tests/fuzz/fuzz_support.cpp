#include "fuzz_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/scenario_file.h"
#include "program/scenario_run.h"
#include "text/number_text.h"
#include "text/text_words.h"
#include "system/dynamic_library.h"
#include "system/file_system.h"
#include "world/host_log.h"

namespace fuzz {

namespace {

const double kRoadSeconds = 3;  // the first run's length; the straight run takes twice that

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
    options.until = kRoadSeconds;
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

    // Resumed from the save for as long again, the run ends where the
    // straight run ends. A script starts afresh in a resumed session (as in
    // the simulator), so a scripted scenario has no such promise.
    const auto parsed = host::ScenarioFile::Parse(input, text, nullptr);
    if (!parsed || !parsed->ScriptName().empty()) return;
    const std::string straight = "road_straight.scn", resumed = "road_resumed.scn";
    std::remove(straight.c_str());
    std::remove(resumed.c_str());
    options.scenario = first;
    options.until = kRoadSeconds;
    options.save = resumed;
    std::string resumedError, straightError;
    const bool resumedOk = RunScenario(options, &resumedError);
    if (resumedOk && !host::ScenarioFile::Load(resumed, &resumedError))
        Finding("a resumed run's save does not load again (" + resumedError + "):\n" + ReadFile(resumed));
    options = RoadOptions(input, BuildRoot(), straight);
    options.until = 2 * kRoadSeconds;
    const bool straightOk = RunScenario(options, &straightError);
    if (resumedOk != straightOk)
        Finding("the straight run " + std::string(straightOk ? "succeeds" : "fails (" + straightError + ")") +
                ", the resumed one " + (resumedOk ? "succeeds" : "fails (" + resumedError + ")") + ":\n" + text);
    if (!resumedOk) return;
    const std::string difference = SavedDifference(ReadFile(straight), ReadFile(resumed));
    if (!difference.empty())
        Finding("a run saved halfway and resumed ends elsewhere than the straight run: " + difference +
                "\n--- straight\n" + ReadFile(straight) + "--- resumed\n" + ReadFile(resumed));
}

std::string SavedDifference(const std::string &a, const std::string &b) {
    const std::vector<std::string> la = Lines(reinterpret_cast<const std::uint8_t *>(a.data()), a.size(), a.size() + 1),
                                   lb = Lines(reinterpret_cast<const std::uint8_t *>(b.data()), b.size(), b.size() + 1);
    if (la.size() != lb.size())
        return std::to_string(la.size()) + " lines against " + std::to_string(lb.size());
    for (std::size_t i = 0; i < la.size(); ++i) {
        if (la[i] == lb[i]) continue;
        const std::vector<std::string> wa = host::Words(la[i]), wb = host::Words(lb[i]);
        const bool close = !wa.empty() && (wa[0] == "RPOS" || wa[0] == "RVEL" || wa[0] == "AROT" || wa[0] == "VROT" ||
                                           wa[0] == "Date" || wa[0] == "ELEMENTS");
        bool same = close && wa.size() == wb.size();
        for (std::size_t k = 0; same && k < wa.size(); ++k) {
            if (wa[k] == wb[k]) continue;
            double x = 0, y = 0;
            if (!host::ParseDouble(wa[k], x) || !host::ParseDouble(wb[k], y)) {
                same = false;
                break;
            }
            // A date to a billionth of a day (86 us), far below any step.
            const double scale = wa[0] == "Date" ? 1.0 : std::max({std::fabs(x), std::fabs(y), 1.0});
            same = std::fabs(x - y) <= 1e-9 * scale;
        }
        if (!same) return "line " + std::to_string(i + 1) + " '" + la[i] + "' against '" + lb[i] + "'";
    }
    return "";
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
