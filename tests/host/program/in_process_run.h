// quorvane-sim run inside the test's process, with the build tree as the
// installation, so that a test can look at the simulation and at the
// deployment watch's figures after the run; and the vessel blocks of a saved
// scenario, read back.
#ifndef QUORVANE_TESTS_HOST_PROGRAM_IN_PROCESS_RUN_H
#define QUORVANE_TESTS_HOST_PROGRAM_IN_PROCESS_RUN_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host_interface.h"
#include "program/scenario_run.h"

namespace testing_support {

class InProcessRun {
public:
    // The options after the program's own "--root <build tree> --quiet";
    // throws when the command line is refused.
    explicit InProcessRun(std::vector<std::string> args);

    bool Load(std::string *error) { return run_->Load(error); }
    bool Run(std::string *error) { return run_->Load(error) && run_->Run(error); }
    host::Simulation &Sim() { return run_->Sim(); }
    // Only for a run with --report (or without a scenario).
    const host::DeploymentFigures &Figures() { return run_->Watch()->Figures(); }

private:
    std::unique_ptr<host::ScenarioRun> run_;
};

// A vessel block of a scenario file: its lines after the header, by key.
struct SavedBlock {
    std::string className;
    std::map<std::string, std::string> lines;  // key: the rest of the line
};

// The vessel blocks of a scenario file, by vessel name.
std::map<std::string, SavedBlock> SavedShips(const std::string &path);

// The RPOS line of a block [m].
VECTOR3 SavedPosition(const SavedBlock &block);

}  // namespace testing_support

#endif
