// The simulation's list of vessels and its focus as the simulator keeps them:
// a removed vessel's place goes to the last one (callbacks, saves and
// lookups follow the list), removals go in the order asked, the focus vessel
// hears of its focus before any post-creation and, deleted, hands it to the
// nearest vessel; names are found without regard to case.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "files/scenario_world.h"
#include "frame_probe.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The step length, in seconds, for every case below.
const double kStep = 0.1;  // [s]

// Adds views of the simulation's list order, and of the order of the probes' pre-step log lines,
// to the probe fixture.
class VesselList : public testing_support::FrameProbeTest {
public:
    // Gives the names in the simulation's own list order, which the cases compare against.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto &v : sim->Vessels()) names.push_back(v->Name());
        return names;
    }
    // The probes' pre-steps of the log's lines from `from` on, by vessel.
    std::vector<std::string> PreStepOrder(size_t from) const {
        std::vector<std::string> order;
        // `from` is a log size taken before a step, so only that step's lines are counted.
        for (const auto &l : Seen(from))
            if (l.phase == "pre") order.push_back(l.vessel);
        return order;
    }
};

// One named case of the parameterized suite. The name also becomes the test's name.
struct ListFact {
    const char *name;
    std::function<void(VesselList &)> check;
};
// Lets gtest show a failing parameter by its name.
void PrintTo(const ListFact &f, std::ostream *os) { *os << f.name; }

class VesselListFacts : public VesselList, public ::testing::WithParamInterface<ListFact> {};

TEST_P(VesselListFacts, AsTheSimulatorKeepsThem) { GetParam().check(*this); }

const ListFact kListFacts[] = {
    {"a_removed_vessels_place_goes_to_the_last_one_for_callbacks_saves_and_lookups",
     [](VesselList &t) {
         t.Probe("A");
         // B deletes itself in its first pre-step. D, the last vessel, moves into B's index 1, so
         // the list becomes A, D, C rather than A, C, D.
         t.Probe("B", {"PROBE delete_in_pre"});
         t.Probe("C");
         t.Probe("D");
         t.Finish();
         t.sim->Step(kStep);
         EXPECT_THAT(t.Names(), ElementsAre("A", "D", "C"));
         // The log size before the second step, so the pre-step order checked is that step's
         // alone.
         const size_t from = t.LogSize();
         t.sim->Step(kStep);
         EXPECT_THAT(t.PreStepOrder(from), ElementsAre("A", "D", "C"));
         std::vector<std::string> saved;
         for (const auto &ship : host::TakeSnapshot(*t.sim).ships) saved.push_back(ship.name);
         EXPECT_THAT(saved, ElementsAre("A", "D", "C"));
         // A lookup by name lands on the same object that is stored at index 1.
         EXPECT_EQ(t.sim->FindVessel("D"), t.sim->Vessels()[1].get());
     }},
    {"removals_go_in_the_order_the_vessels_asked",
     [](VesselList &t) {
         t.Probe("A", {"PROBE delete_in_pre"});
         t.Probe("B");
         t.Probe("C", {"PROBE delete_in_pre"});
         t.Probe("D");
         t.Probe("E");
         t.Finish();
         t.sim->Step(kStep);
         // A first: E takes its place; then C: D, now last, takes C's.
         EXPECT_THAT(t.Names(), ElementsAre("E", "B", "D"));
     }},
    {"the_focus_vessel_hears_of_its_focus_before_any_post_creation",
     [](VesselList &t) {
         t.Probe("A");
         host::SimVessel &b = t.Probe("B");
         // The focus is set before Finish. The log must show B's focus call ahead of every
         // post-creation, with old=none because no vessel had the focus before.
         t.sim->SetFocus(&b);
         t.Finish();
         EXPECT_THAT(t.ProbeLog(), ElementsAre("B focus gained new=" + t.HandleText(b) + " old=none", "A postcreation",
                                               "B postcreation"));
     }},
    {"a_deleted_focus_goes_to_the_nearest_vessel_with_callbacks",
     [](VesselList &t) {
         host::SimVessel &a = t.Probe("A", {"PROBE delete_in_pre"});
         t.Probe("Far");
         host::SimVessel &nearby = t.Probe("Near");
         // Far is 10 km from A and Near 100 m. Far comes first in the list, so picking Near shows
         // the choice goes by distance, not list position.
         t.sim->FindVessel("Far")->SetRelPos(a.RelPos() + _V(0, 0, 10000));
         nearby.SetRelPos(a.RelPos() + _V(0, 0, 100));
         t.sim->SetFocus(&a);
         t.Finish();
         const std::string handles = " new=" + t.HandleText(nearby) + " old=" + t.HandleText(a);
         const size_t from = t.LogSize();
         t.sim->Step(kStep);
         EXPECT_EQ(t.sim->Focus(), &nearby);
         std::vector<std::string> focus;
         // Only the focus lines are kept, so other callbacks in the step do not affect the check.
         for (const std::string &l : t.ProbeLog(from))
             if (l.find(" focus ") != std::string::npos) focus.push_back(l);
         // The loser and the winner get the same new and old handles.
         EXPECT_THAT(focus, ElementsAre("A focus lost" + handles, "Near focus gained" + handles));
     }},
    {"no_vessel_left_no_focus",
     [](VesselList &t) {
         host::SimVessel &a = t.Probe("A", {"PROBE delete_in_pre"});
         t.sim->SetFocus(&a);
         t.Finish();
         t.sim->Step(kStep);
         // With its only vessel gone the simulation holds no focus, and the snapshot names none.
         EXPECT_EQ(t.sim->Focus(), nullptr);
         EXPECT_EQ(host::TakeSnapshot(*t.sim).focus, "");
     }},
    {"names_are_found_without_regard_to_case",
     [](VesselList &t) {
         host::SimVessel &a = t.Probe("Stack-One");
         t.Finish();
         EXPECT_EQ(t.sim->FindVessel("stack-one"), &a);
         EXPECT_EQ(t.sim->FindVessel("STACK-ONE"), &a);
         // The name is kept in a writable array because oapiGetVesselByName takes a non-const char
         // pointer.
         char name[] = "sTaCk-OnE";
         EXPECT_EQ(oapiGetVesselByName(name), a.Handle());
         std::string error;
         // A name that differs only in case is refused. The message gives the existing vessel's
         // own spelling.
         EXPECT_EQ(t.sim->CreateVessel("STACK-one", "FrameProbe", nullptr, &error), nullptr);
         EXPECT_EQ(error, "a vessel named Stack-One exists already (vessel names are told apart without regard to case)");
     }},
};

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Facts, VesselListFacts, ::testing::ValuesIn(kListFacts),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
