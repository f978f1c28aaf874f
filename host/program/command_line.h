// The command line of quorvane-sim: what to run, for how long and what to
// write. Errors name the option.
#ifndef QUORVANE_HOST_PROGRAM_COMMAND_LINE_H
#define QUORVANE_HOST_PROGRAM_COMMAND_LINE_H

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The main job: with no scenario, the program runs the bundled reference
// deployment until every array is out, reports and saves the end here.
extern const char kReferenceScenario[];      // "Quorvane/reference_deployment"
extern const char kReferenceScenarioSave[];  // "reference_deployment_end.scn"

struct RunOptions {
    std::string scenario;                 // the scenario file
    double dt = 0.1;                      // fixed step length [s]
    bool hasUntil = false;
    double until = 0;                     // end, seconds after the scenario's start
    std::uint64_t seed = 1;               // of the random numbers modules draw
    std::string save;                     // scenario written at the end, none when empty
    std::vector<std::string> events;      // --event texts, in order
    std::vector<std::string> eventFiles;  // --events files, in order
    std::string trace;                    // CSV trace, none when empty
    bool hasTraceEvery = false;           // --trace-every given
    bool traceEveryStep = false;          // --trace-every without a value: a sample after every step
    double traceEvery = 1;                // [s] between samples, counted from the start
    std::string root;                     // installation tree; the program's own when empty
    std::vector<std::string> plugins;     // libraries loaded before the scenario
    std::string log;                      // the host's log, written when the run ends
    bool report = false;                  // run until every array is out, then report the deployment
    bool replaceInput = false;            // an output may replace a file the run reads
    std::string plot;                     // folder for the deployment's picture, none when empty
    bool traceAir = false;                // the trace adds altitude, density and drag
    bool twoBody = false;                 // the Earth's point mass alone, no other force
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Bounds of a run. A step from a microsecond (finer than any frame of the
// simulator) to 1000 s (a sixth of a low orbit, already far too coarse for
// the integrator's accuracy there); at most 10^8 steps, hours of work for a
// full deployment and seconds for the reference one's 20,301, so that every
// run ends. The due-time tolerance of events, a millionth of the step, is
// then at most a millisecond.
constexpr double kMinStep = 1e-6;         // [s]
constexpr double kMaxStep = 1000;         // [s]
constexpr double kMaxStepCount = 1e8;

// A trace takes a sample a second by default: every behaviour of the
// modules takes seconds (a key held, an array unfolding, a release and the
// stack's removal), a second is a tenth of the default step's rows, and
// samples at whole seconds from the start line up between runs with any step
// up to a second. A longer step samples every step.

// False with a message naming the option (with the nearest known option for
// an unknown one). argv[0] is the program. Without a
// scenario the options are those of the main job, with the others given.
bool ParseCommandLine(int argc, const char *const *argv, RunOptions *options, std::string *error);

// The --help text.
std::string HelpText();

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // bad input or output, a failed run
constexpr int kExitUsage = 2;    // a bad command line

}  // namespace host

#endif
