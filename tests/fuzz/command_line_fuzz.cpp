// quorvane-sim's command line: the input's NUL-separated parts are the
// arguments. What the parser accepts is a run that ends: a step within its
// bounds and a bounded number of steps. A short run is then made in the
// working folder, beside a FIFO (a reader drains it) and, where the process
// may make one, a device node of its own with the null device's numbers:
// whatever the outputs name, those stay what they are, two outputs onto one
// file are refused, the scenario read stays as it was unless the run may
// replace it, and a save loads again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "files/event_script.h"
#include "files/installation.h"
#include "files/scenario_file.h"
#include "fuzz_support.h"
#include "program/command_line.h"
#include "system/file_system.h"

namespace {

const char kScenarioName[] = "s.scn";
const char kScenario[] =
    "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 58849.5\nEND_ENVIRONMENT\nBEGIN_SHIPS\n"
    "Sat:quorvane_odd\n  STATUS Orbiting Earth\n  RPOS 0 6921000 0\n  RVEL 0 0 7589\nEND\nEND_SHIPS\n";
const double kMostSteps = 200;  // a run longer than this is not made: the fuzzer's time goes to the outputs

enum class Special { None, Fifo, Device };

struct Fixtures {
    bool fifo = false, device = false;
};

#if !defined(_WIN32)
bool Is(const char *path, mode_t kind) {
    struct stat st;
    return ::lstat(path, &st) == 0 && (st.st_mode & S_IFMT) == kind;
}
#endif

// The FIFO "pipe" with a reader that drains every writer, and the device
// node "null" where the process may make devices.
const Fixtures &MakeFixtures() {
    static const Fixtures fixtures = [] {
        Fixtures f;
#if !defined(_WIN32)
        f.fifo = ::mkfifo("pipe", 0600) == 0;
        if (f.fifo) {
            const std::string path = std::filesystem::absolute("pipe").string();
            std::thread([path] {
                char buffer[4096];
                for (;;) {
                    const int fd = ::open(path.c_str(), O_RDONLY);
                    if (fd < 0) return;
                    while (::read(fd, buffer, sizeof buffer) > 0) {
                    }
                    ::close(fd);
                }
            }).detach();
        }
        f.device = ::mknod("null", S_IFCHR | 0600, makedev(1, 3)) == 0;
#endif
        return f;
    }();
    return fixtures;
}

// Removes what earlier inputs wrote; the fixtures stay.
void ClearOutputs() {
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(".", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name != "pipe" && name != "null") std::filesystem::remove_all(entry.path(), ignored);
    }
}

// A name the run may write: below the working folder (the fuzzer reaches no
// other file of the machine).
bool Contained(const std::string &name) { return name.empty() || host::SafeRelativeName(host::NormalisePath(name)); }

// Whether two output names reach one file, told apart from how the host
// tells it: the same canonical place, a null device excepted.
bool OneFile(const std::string &a, const std::string &b) {
    if (a.empty() || b.empty()) return false;
    std::error_code error;
    const auto ca = std::filesystem::weakly_canonical(a, error), cb = std::filesystem::weakly_canonical(b, error);
    return !error && ca == cb && ca.filename() != "null";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> args = {"quorvane-sim"};
    std::string arg;
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (!arg.empty()) args.push_back(arg);
    std::vector<const char *> argv;
    for (const std::string &a : args) argv.push_back(a.c_str());

    host::RunOptions options;
    std::string error;
    if (!host::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &error)) {
        if (error.empty()) fuzz::Finding("a command line is refused without a message");
        return 0;
    }
    if (!(options.dt >= host::kMinStep && options.dt <= host::kMaxStep)) fuzz::Finding("a step outside its bounds");
    if (options.hasUntil && !(options.until >= 0 && options.until / options.dt <= host::kMaxStepCount))
        fuzz::Finding("a run without a bounded number of steps");
    if (options.scenario.empty() && !options.help && !options.version) fuzz::Finding("a run without a scenario");
    if (options.hasTraceEvery && !options.traceEveryStep && !(options.traceEvery > 0))
        fuzz::Finding("a trace interval that is no positive number");

    // The run itself: short, in the working folder, with the tree's modules
    // and no plugin of the input's choosing.
    if (options.help || options.version || !options.hasUntil || options.until / options.dt > kMostSteps ||
        !options.plugins.empty() || options.report || !options.plot.empty() || !options.eventFiles.empty())
        return 0;
    std::vector<std::string> outputs = {options.save, options.trace, options.log};
    for (const std::string &text : options.events) {
        host::ScriptEvent e;
        if (host::ParseEvent(text, "--event", host::EventFiles::Anywhere, &e, nullptr) &&
            (e.action == host::EventAction::Save || e.action == host::EventAction::Hud))
            outputs.push_back(e.file);
    }
    for (const std::string &name : outputs)
        if (!Contained(name)) return 0;
    fuzz::SetUp();
    const Fixtures &fixtures = MakeFixtures();
    ClearOutputs();
    fuzz::WriteFile(kScenarioName, kScenario);
    options.scenario = kScenarioName;
    options.root = fuzz::BuildRoot();
    options.quiet = true;

    const bool ran = fuzz::RunScenario(options, &error);
    if (!ran && error.empty()) fuzz::Finding("a run failed without a message");
#if !defined(_WIN32)
    if (fixtures.fifo && !Is("pipe", S_IFIFO)) fuzz::Finding("an output replaced the FIFO");
    if (fixtures.device && !Is("null", S_IFCHR)) fuzz::Finding("an output replaced the device node");
#else
    (void)fixtures;
#endif
    if (!options.replaceInput && fuzz::ReadFile(kScenarioName) != kScenario)
        fuzz::Finding("the run changed its scenario without --replace-input");
    if (ran) {
        const std::vector<std::string> named = {options.save, options.trace, options.log};
        for (std::size_t i = 0; i < named.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (OneFile(named[i], named[j]))
                    fuzz::Finding("two outputs onto one file were accepted: " + named[j] + ", " + named[i]);
        if (!options.save.empty() && host::IsRegularFile(options.save) && !OneFile(options.save, kScenarioName) &&
            !host::ScenarioFile::Load(options.save, &error))
            fuzz::Finding("a save does not load again (" + error + ")");
    }
    return 0;
}
