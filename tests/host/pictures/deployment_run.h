// The reference deployment run in-process up to a given time, with its
// satellites' tracks followed and its report's figures at hand.
#ifndef QUORVANE_TESTS_HOST_PICTURES_DEPLOYMENT_RUN_H
#define QUORVANE_TESTS_HOST_PICTURES_DEPLOYMENT_RUN_H

#include <memory>
#include <string>

#include "pictures/deployment_tracks.h"
#include "program/scenario_run.h"
#include "support/host_fixture.h"

namespace testing_support {

class DeploymentRun {
public:
    // Runs the main job with a step of `dt` until `until` seconds.
    DeploymentRun(const std::string &dt, const std::string &until, bool twoBody = false);
    ~DeploymentRun();

    host::DeploymentTracks tracks{5.0};
    std::unique_ptr<host::ScenarioRun> run;
    std::string error;  // empty when the run went through

private:
    ScratchDirectory scratch_;
};

}  // namespace testing_support

#endif
