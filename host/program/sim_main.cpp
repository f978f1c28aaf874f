// quorvane-sim: runs an Orbiter scenario from the command line with the
// vessel modules of an installation tree; with no scenario, the reference
// deployment and its report. See --help.
#include <chrono>
#include <cstdio>
#include <string>

#include "command_line.h"
#include "deployment_report.h"
#include "program_version.h"
#include "progress_display.h"
#include "scenario_run.h"
#include "system/file_system.h"

namespace {

const char kProgram[] = "quorvane-sim";

// Prints the message prefixed with the program's name to stderr and returns the status, so main
// can exit with `return Fail(...)`.
int Fail(const std::string &message, int status) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return status;
}

}  // namespace

int main(int argc, char **argv) {
    host::RunOptions options;
    std::string error;
    // A bad command line ends the program before --help or --version are looked at; with both
    // given, help wins.
    if (!host::ParseCommandLine(argc, argv, &options, &error)) return Fail(error, host::kExitUsage);
    if (options.help) {
        std::fputs(host::HelpText().c_str(), stdout);
        return host::kExitOk;
    }
    if (options.version) {
        std::fputs(host::VersionText(kProgram).c_str(), stdout);
        return host::kExitOk;
    }

    // Progress is drawn only when not quiet and stderr is a terminal, so redirected output gets no
    // progress lines.
    host::ProgressDisplay progress(!options.quiet && host::IsTerminal(stderr), stderr);
    host::ScenarioRun::Observer observer;
    observer.warning = [&](const std::string &w) {
        // Ending the progress line first keeps the warning from landing in the middle of it.
        progress.Finish();
        std::fprintf(stderr, "%s: warning: %s\n", kProgram, w.c_str());
    };
    // Null until the run exists; the step callback reads it, which works because it is set before
    // Load and Run, the calls that can step.
    host::ScenarioRun *current = nullptr;
    observer.step = [&](double t, double until) {
        // Due throttles drawing, so most steps return here at once.
        if (!progress.Due()) return;
        const host::DeploymentWatch *watch = current->Watch();
        progress.Show(t, until, watch != nullptr ? host::DeploymentProgress(*watch) : std::string());
    };

    // Taken before construction, so the wall time below includes loading as well as stepping.
    const auto start = std::chrono::steady_clock::now();
    host::ScenarioRun run(options, observer);
    current = &run;
    const bool loaded = run.Load(&error);
    if (loaded && run.ReportsForWantOfAnEnd() && !options.quiet)
        std::printf("%s: %s has no events and no --until: it runs until every array is out and reports, as with "
                    "--report\n",
                    kProgram, options.scenario.c_str());
    // Run is called only after a successful Load, so error holds the message of whichever of the
    // two failed.
    const bool ran = loaded && run.Run(&error);
    progress.Finish();
    // The log tells what happened, also in a run that failed.
    std::string logError;
    const bool logged = run.WriteLog(&logError);
    // A failed load or run outranks a failed log; Load's command-line failures exit with the usage
    // status.
    if (!ran) return Fail(error, run.UsageError() ? host::kExitUsage : host::kExitFailure);
    if (!logged) return Fail(logError, host::kExitFailure);
    if (!options.quiet) {
        if (host::DeploymentWatch *watch = run.Watch())
            std::fputs(host::DeploymentReport(watch->Figures(), options.save, &run.Sim().Acted()).c_str(), stdout);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double t = run.Sim().SimTime();
        // The real-time factor is 0 when no wall time was measured, avoiding a division by zero.
        std::printf("%s: %llu steps of %g s to t = %.3f s (MJD %.6f) in %.2f s, x%.0f real time\n", kProgram,
                    static_cast<unsigned long long>(run.Sim().StepCount()), options.dt, t, run.Sim().Mjd(), wall,
                    wall > 0 ? t / wall : 0.0);
        for (const std::string &file : run.Written()) std::printf("%s: wrote %s\n", kProgram, file.c_str());
        if (!options.log.empty()) std::printf("%s: wrote %s\n", kProgram, options.log.c_str());
    }
    // The session went on without a failed script, as the simulator's does;
    // the run still fails.
    const std::string scriptError = run.ScriptError();
    // Checked last, so the report, timing and written files are still printed before the failure
    // status.
    if (!scriptError.empty()) return Fail(scriptError, host::kExitFailure);
    return host::kExitOk;
}
