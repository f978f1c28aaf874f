/*
 * Runs the reference job in-process as the command line would: the arguments are parsed as an
 * argv, the scenario is loaded, the track collector is added as an observer, and then the run goes
 * to its end. A failure at any step leaves its message in error and stops there; the observer is
 * removed on destruction.
 */
#include "deployment_run.h"

#include <vector>

namespace testing_support {

DeploymentRun::DeploymentRun(const std::string &dt, const std::string &until, bool twoBody) {
    std::vector<std::string> args = {"quorvane-sim", "--root", BuildRoot(), "--quiet", "--dt", dt, "--until", until};
    if (twoBody) args.push_back("--two-body");
    std::vector<const char *> argv;
    for (const std::string &a : args) argv.push_back(a.c_str());
    host::RunOptions options;
    // argv holds pointers into args, so args must stay alive through ParseCommandLine.
    if (!host::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &error)) return;
    run = std::make_unique<host::ScenarioRun>(options, host::ScenarioRun::Observer{});
    if (!run->Load(&error)) return;
    run->Sim().AddObserver(&tracks);
    if (!run->Run(&error)) return;
    // Only a run that goes all the way through clears error.
    error.clear();
}

DeploymentRun::~DeploymentRun() {
    if (run != nullptr) run->Sim().RemoveObserver(&tracks);
}

}  // namespace testing_support
