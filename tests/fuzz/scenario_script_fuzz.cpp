// A scenario's Lua script: run by the program's own road beside a small
// scenario with the real modules (a launch vehicle, the stack, a satellite of
// each variant), through its first frames, then saved; the saved scenario
// must load again. A script that catches its frame's spent budget (in a
// coroutine, by pcall or xpcall) never reaches another frame. Whatever the script does, the run ends after its frames
// (a failing script ends itself, not the session), never with a hang, a
// crash or the host's memory used up (libFuzzer's own limits catch those).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "program/scenario_run.h"
#include "world/host_log.h"

namespace {

const char kScenario[] = R"(BEGIN_DESC
A script beside the stack on its launch vehicle.
END_DESC

BEGIN_ENVIRONMENT
  System Sol
  Date MJD 58849.5
  Script Fuzz/input
END_ENVIRONMENT

BEGIN_FOCUS
  Ship QS-00
END_FOCUS

BEGIN_SHIPS
Launcher:quorvane_launcher
  STATUS Orbiting Earth
  RPOS 0.000 6921000.000 0.000
  RVEL 0.0000 0.0000 7588.9984
  AROT 0.000 0.000 0.000
END
Stack:quorvane_stack
  STATUS Orbiting Earth
  ATTACHED 0:0,Launcher
  DPLY 0
END
QS-00:quorvane_odd
  STATUS Orbiting Earth
  ATTACHED 0:0,Stack
  PRPLEVEL 0:1.000000
  SOLP 0 0.0000
  DPLY 0 0 0.0000
END
QS-01:quorvane_even
  STATUS Orbiting Earth
  ATTACHED 0:1,Stack
  PRPLEVEL 0:1.000000
  SOLP 0 0.0000
  DPLY 0 0 0.0000
END
END_SHIPS
)";

// An installation of its own in the working folder: the build tree's
// modules and files, and a Script folder for the input.
const std::string &Tree() {
    static const std::string tree = [] {
        const std::string root = "tree";
        std::filesystem::create_directories(root + "/Script/Fuzz");
        for (const char *folder : {"Config", "Modules", "Meshes", "Textures"}) {
            const std::filesystem::path target = fuzz::BuildRoot() + "/" + folder;
            if (std::filesystem::exists(target)) fuzz::ShowFolder(target.string(), root + "/" + folder);
        }
        return std::filesystem::absolute(root).string();
    }();
    return tree;
}

// Put before the input on its first line (its line numbers stay): notes
// when a spent frame's budget is caught by the script (by pcall, xpcall or a
// coroutine's resume) and the script still reaches another frame, which the
// budget must make impossible. The note goes to the host's log.
const char kSwallowWatch[] =
    "do local spent, caught = 'without handing back a frame', false "
    "local function look(ok, e) if not ok and type(e) == 'string' and e:find(spent, 1, true) then caught = true end end "
    "local p, x, r, s = pcall, xpcall, coroutine.resume, proc.skip "
    "pcall = function(...) local t = {p(...)} look(t[1], t[2]) return unpack(t, 1, table.maxn(t)) end "
    "xpcall = function(f, h) return x(f, function(e) look(false, e) return h(e) end) end "
    "coroutine.resume = function(...) local t = {r(...)} look(t[1], t[2]) return unpack(t, 1, table.maxn(t)) end "
    "proc.skip = function() if caught then print('QUORVANE-FUZZ swallowed budget') end return s() end end ";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::SetUp();
    const std::string first = "script_first.scn";
    std::remove(first.c_str());
    fuzz::WriteFile(Tree() + "/Script/Fuzz/input.lua",
                    kSwallowWatch + std::string(reinterpret_cast<const char *>(data), size));
    fuzz::WriteFile("script_input.scn", kScenario);

    host::RunOptions options = fuzz::RoadOptions("script_input.scn", Tree(), first);
    std::string error;
    bool ran = false;
    {
        host::ScenarioRun run(options, {});
        ran = run.Load(&error) && run.Run(&error);
    }
    bool swallowed = false;
    for (const std::string &line : host::HostLog::Instance().Lines())
        if (line.find("QUORVANE-FUZZ swallowed budget") != std::string::npos) swallowed = true;
    host::HostLog::Instance().Clear();
    if (swallowed) fuzz::Finding("a script caught its spent budget and went on into another frame");
    if (!ran) {
        if (error.empty()) fuzz::Finding("a run failed without a message");
        return 0;
    }

    // The saved scenario loads again. Its script runs again from its start
    // and may fail there by its own doing (it sees another date): only a
    // failure that is not the script's is a finding.
    options.scenario = first;
    options.until = 0;
    options.save.clear();
    if (!fuzz::RunScenario(options, &error) && error.compare(0, 7, "Script/") != 0)
        fuzz::Finding("a saved scenario does not load again (" + error + "):\n" + fuzz::ReadFile(first));
    return 0;
}
