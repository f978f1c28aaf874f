// A scenario's Lua script: run by the program's own road beside a small
// scenario with the real modules (a launch vehicle, the stack, a satellite of
// each variant), through its first frames, then saved; the saved scenario
// must load again. Whatever the script does, the run ends after its frames
// (a failing script ends itself, not the session), never with a hang, a
// crash or the host's memory used up (libFuzzer's own limits catch those).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_support.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::SetUp();
    const std::string first = "script_first.scn";
    std::remove(first.c_str());
    fuzz::WriteFile(Tree() + "/Script/Fuzz/input.lua", std::string(reinterpret_cast<const char *>(data), size));
    fuzz::WriteFile("script_input.scn", kScenario);

    host::RunOptions options = fuzz::RoadOptions("script_input.scn", Tree(), first);
    std::string error;
    if (!fuzz::RunScenario(options, &error)) {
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
