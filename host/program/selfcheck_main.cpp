// quorvane-selfcheck: loads the three vessel modules from the installation
// tree it lies in, creates one vessel of each class and reports what each
// module and vessel told the host. Exits non-zero when anything fails.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "files/installation.h"
#include "program_version.h"
#include "world/host_log.h"
#include "world/simulation.h"

namespace {

const char kProgram[] = "quorvane-selfcheck";

}  // namespace

int main(int argc, char **argv) {
    CLI::App app(
        "Loads the three vessel modules of the installation tree this program lies in,\n"
        "creates one vessel of each class and prints what each module and vessel told\n"
        "the host. Exit status: 0 when all three load and define their vessels, 1 when\n"
        "one fails, 2 for a bad command line.",
        kProgram);
    bool version = false;
    app.add_flag("--version", version, "the program's version");
    // CLI11 signals --help by throwing CallForHelp, which derives from ParseError, so its handler
    // must come first or help would be reported as an error with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError &e) {
        std::fprintf(stderr, "%s: %s (see --help)\n", kProgram, e.what());
        return 2;
    }
    if (version) {
        std::fputs(host::VersionText(kProgram).c_str(), stdout);
        return 0;
    }
    host::Simulation sim;
    const host::Installation tree(host::Installation::ProgramRoot());
    // The resolver is set before any vessel is created, so each class name below is looked up in
    // the tree the program lies in.
    sim.SetClassResolver(tree.Resolver());
    int failures = 0;
    // A failing class is counted and the loop goes on, so one run reports on all three classes.
    for (const char *cls : {"quorvane_odd", "quorvane_even", "quorvane_stack"}) {
        std::string error;
        host::SimVessel *v = sim.CreateVessel(std::string("check-") + cls, cls, nullptr, &error);
        if (v == nullptr) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            ++failures;
            continue;
        }
        // Counts are size_t, hence %zu; the line shows what the module defined for the vessel just
        // created.
        std::printf("%-15s empty mass %8.1f kg, size %.1f m, %zu mesh(es), %zu attachment point(s), %zu thruster(s)\n",
                    cls, v->emptyMass, v->size, v->meshes.size(), v->attachments.size(), v->thrusters.size());
    }
    // The log is printed after all three creations, so it holds what every module told the host,
    // those that failed included.
    for (const std::string &line : host::HostLog::Instance().Lines()) std::printf("log: %s\n", line.c_str());
    // A failing FinishCreation counts as one more failure and alone makes the exit status 1.
    if (!sim.FinishCreation(nullptr)) ++failures;
    std::printf(failures == 0 ? "all three modules load and define their vessels\n" : "%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
