// One run of quorvane-sim: load the installation's plugins and the scenario,
// step the simulation with fixed steps, play the events, run the scenario's
// script (in each frame's post-step phase), sample the trace, and write the
// scenario when the run ends. With a report, the run watches the
// deployment and ends once every array is out and every event is played.
#ifndef QUORVANE_HOST_PROGRAM_SCENARIO_RUN_H
#define QUORVANE_HOST_PROGRAM_SCENARIO_RUN_H

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "deployment_watch.h"
#include "event_player.h"
#include "files/scenario_file.h"
#include "files/trace_file.h"
#include "script/scenario_script.h"
#include "pictures/deployment_tracks.h"
#include "world/simulation.h"

namespace host {

class ScenarioRun {
public:
    struct Observer {
        std::function<void(const std::string &)> warning;        // a warning about input, as it comes
        std::function<void(double simTime, double until)> step;  // after each step
    };

    ScenarioRun(RunOptions options, Observer observer);
    ~ScenarioRun();

    // Everything before the first step; false with a message naming the file
    // and line, or the option. Outputs are checked first, so that a long run
    // does not fail at its end for a folder that does not exist.
    bool Load(std::string *error);
    // Steps to the end, applies the events due then, writes the scenario and
    // the trace; false with a message, and then no output of the run's end is
    // written. A failing script does not stop the run (ScriptError).
    bool Run(std::string *error);
    // The scenario script's error, naming its file and line, empty when it
    // has not failed: the session went on without it, and the program ends
    // with a failure status.
    std::string ScriptError() const;

    // The host's log as it stands, to the file --log names (if any).
    bool WriteLog(std::string *error) const;

    Simulation &Sim() { return *sim_; }
    double Until() const { return until_; }
    // Whether Load failed for want of something on the command line (the
    // run's end), so that the program answers as for a bad command line.
    bool UsageError() const { return usageError_; }
    // Whether the run reports because nothing else gave it an end: no events,
    // no --until, but satellites or a stack whose deployment ends it.
    bool ReportsForWantOfAnEnd() const { return reportForWantOfEnd_; }
    // The deployment watched in a run with a report; null otherwise.
    DeploymentWatch *Watch() { return watch_.get(); }
    // Files written, in order.
    const std::vector<std::string> &Written() const { return written_; }

private:
    bool LoadEvents(std::vector<ScriptEvent> &events, std::string *error) const;
    // Every file the run will write can be written; before any vessel exists.
    bool CheckOutputs(const std::vector<ScriptEvent> &events, std::string *error);
    bool Frame(std::string *error);
    // True, with the reason, when writing output would replace a file this
    // run reads and --replace-input was not given.
    bool ReplacesInput(const std::string &output, std::string *why) const;
    // Stops the run at the first state that is no finite number: nothing
    // non-finite reaches a file.
    bool CheckFinite(std::string *error) const;
    // A run with a report and no --until is over once every array is out and
    // every event is due.
    bool Finished() const;
    void SampleTrace();
    bool SaveScenario(const std::string &file, std::string *error);
    std::string PlotFile() const;
    void ReportWarnings();

    RunOptions options_;
    Observer observer_;
    std::unique_ptr<Simulation> sim_;
    std::optional<ScenarioFile> scenario_;
    std::unique_ptr<EventPlayer> player_;
    std::unique_ptr<ScenarioScript> script_;  // the scenario's Lua script, null without one
    std::unique_ptr<DeploymentWatch> watch_;
    std::unique_ptr<DeploymentTracks> tracks_;  // with --plot
    TraceFile trace_;
    bool tracing_ = false;
    double nextSample_ = 0;  // [s]
    double until_ = 0;       // [s]
    double tolerance_ = 0;   // of the step clock when comparing times [s]
    size_t warningsShown_ = 0;
    bool usageError_ = false;
    bool logRefused_ = false;  // the log would have written another output's file
    bool reportForWantOfEnd_ = false;
    std::vector<std::string> written_;
};

// The path of a scenario named on the command line: the file itself when it
// exists, else the installation's Scenarios/<name>, with ".scn" added when
// missing; empty when none exists.
std::string FindScenario(const std::string &name, const std::string &root);

}  // namespace host

#endif
