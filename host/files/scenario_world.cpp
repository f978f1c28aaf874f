/*
 * Builds a simulation's vessels from a parsed scenario, and reads a running simulation back into a
 * scenario snapshot. CreateScenarioVessels sets the start date and creates each ship from its own
 * block of lines, in list order. It stops at the first failure with a message located by file and
 * line, then picks the focus and leaves the rest of the set-up to the simulation's FinishCreation.
 * TakeSnapshot walks the same vessel list and writes each block.
 */
#include "scenario_world.h"

#include <cctype>

#include "text/scenario_stream.h"
#include "text/status_lines.h"

namespace host {

bool CreateScenarioVessels(const ScenarioFile &scenario, Simulation &sim, std::string *error) {
    // Stores the message only when the caller gave a place for it, and returns false so that each
    // failure is a single return.
    auto fail = [&](const std::string &message) {
        if (error != nullptr) *error = message;
        return false;
    };
    sim.SetStartMjd(scenario.StartMjd());
    const std::string &path = scenario.Path();
    for (const ScenarioFile::Ship &ship : scenario.Ships()) {
        ScenarioBlockReader block(path, ship.lines);
        std::string why;
        SimVessel *v = sim.CreateVessel(ship.name, ship.className, &block, &why);
        // This check runs only after a creation succeeds, and only for a class with no module
        // path; the first over-long line recorded for the ship is the one reported.
        if (v != nullptr && v->Class().modulePath.empty() && !ship.longLines.empty()) {
            // The simulator's stream fails on such a line and drops the rest of the ship list.
            const ScenarioFile::Ship::LongLine &l = ship.longLines.front();
            return fail(path + ":" + std::to_string(l.number) + ": vessel " + ship.name + ": a line of " +
                        std::to_string(l.bytes) + " bytes; the simulator reads a generic vessel's lines into " +
                        std::to_string(ScenarioFile::kSimulatorLineBuffer) +
                        " bytes and would drop the rest of the ship list from here");
        }
        if (v == nullptr) {
            // Messages about a line of the block name it already; others get the block's first line.
            const bool located = why.compare(0, path.size() + 1, path + ":") == 0 && why.size() > path.size() + 1 &&
                                 std::isdigit(static_cast<unsigned char>(why[path.size() + 1]));
            // For path "a.scn", a message beginning "a.scn:12" is passed on unchanged; "a.scn:x"
            // or a bare message gets the ship's own line as a prefix, as in "a.scn:7: ...".
            if (located) return fail(why);
            return fail(path + ":" + std::to_string(ship.line) + ": " + why);
        }
    }
    // A named focus must match a created vessel; with none named, the first vessel in the list
    // takes the focus, and an empty list leaves it unset.
    if (scenario.HasFocus()) {
        SimVessel *focus = sim.FindVessel(scenario.FocusName());
        if (focus == nullptr)
            return fail(path + ":" + std::to_string(scenario.FocusLine()) + ": the focus ship " + scenario.FocusName() +
                        " is not in the ship list");
        sim.SetFocus(focus);
    } else if (!sim.Vessels().empty()) {
        sim.SetFocus(sim.Vessels().front().get());
    }
    // The focus vessel hears of its focus before any vessel's post-creation.
    return sim.FinishCreation(error);
}

ScenarioFile::Snapshot TakeSnapshot(Simulation &sim) {
    ScenarioFile::Snapshot snap;
    snap.mjd = sim.Mjd();
    const SimVessel *focus = sim.Focus();
    // With no focus set, the first vessel stands in, the same default CreateScenarioVessels picks.
    if (focus == nullptr && !sim.Vessels().empty()) focus = sim.Vessels().front().get();
    if (focus != nullptr) snap.focus = focus->Name();
    for (const auto &v : sim.Vessels()) {
        ScenarioBlockWriter out;
        // A vessel with callbacks writes its own block; one without gets the lines the host keeps
        // for it.
        if (VESSEL2 *cb = v->Callbacks()) {
            cb->clbkSaveState(&out);
        } else {
            WriteHostLines(sim.HostLinesOf(*v), out);
        }
        snap.ships.push_back({v->Name(), v->ClassName(), out.Lines(), v->Class().modulePath.empty()});
    }
    return snap;
}

}  // namespace host
