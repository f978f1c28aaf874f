// The satellite's step: release, delay and activation, the dispatch of the
// attitude holds, and the solar array's progress, through the real module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "satellite_fixture.h"
#include "world/call_journal.h"
#include "world/simulation.h"

using satellite_testing::SatelliteTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Matcher;
using ::testing::StartsWith;

namespace {

// ---- state tables ----

struct StepCase {
    const char *name;
    std::vector<std::string> lines;  // the satellite's scenario lines
    bool attached;                   // hangs on a carrier
    double dt;                       // step length [s]
    const char *solp, *dply;         // the saved values after the step
    double animation;                // the array animation's state after the step
};
void PrintTo(const StepCase &c, std::ostream *os) { *os << c.name; }

class StepStates : public SatelliteTest, public ::testing::WithParamInterface<StepCase> {};

// Creates the satellite from the lines, optionally hangs it on a carrier so the step sees a
// parent, runs one step of dt, and checks the saved values and the array's animation state.
TEST_P(StepStates, OneStepMovesTheStatesAsTheirTablesSay) {
    const StepCase &c = GetParam();
    host::SimVessel &v = Satellite(c.lines);
    if (c.attached) HangOnCarrier(v);
    sim->Step(c.dt);
    EXPECT_EQ(Saved(v, "SOLP"), c.solp);
    EXPECT_EQ(Saved(v, "DPLY"), c.dply);
    ASSERT_EQ(v.animations.size(), 1u);
    // EXPECT_DOUBLE_EQ because the state is a sum such as 0.5 + 2 × 0.05, which need not equal 0.6
    // exactly.
    EXPECT_DOUBLE_EQ(v.animations[0].state, c.animation);
}

// Release rows, with DPLY as hold, release state and time: a released satellite in state 0 moves
// to 1 without counting that step; state 1 adds dt to the time; a time strictly over 2000 moves to
// 2 and starts the array, so 1999.5 + 0.75 = 2000.25 and the array advances the whole 0.75 s at
// 0.05 per second, reaching 0.0375. An already deployed array stays deployed, and in state 2
// neither the time nor a stowed array moves.
INSTANTIATE_TEST_SUITE_P(
    Release, StepStates,
    ::testing::Values(
        StepCase{"waits_while_it_hangs_on_its_carrier", {}, true, 1.0, "0 0.0000", "0 0 0.0000", 0.0},
        StepCase{"notices_the_release_without_counting", {}, false, 1.0, "0 0.0000", "0 1 0.0000", 0.0},
        StepCase{"counts_each_step", {"DPLY 0 1 50"}, false, 0.5, "0 0.0000", "0 1 50.5000", 0.0},
        StepCase{"keeps_counting_when_hung_on_again", {"DPLY 0 1 10"}, true, 1.0, "0 0.0000", "0 1 11.0000", 0.0},
        StepCase{"exactly_2000_does_not_activate", {"DPLY 0 1 1999.5"}, false, 0.5, "0 0.0000", "0 1 2000.0000", 0.0},
        StepCase{"past_2000_activates_and_deploys_at_once", {"DPLY 0 1 1999.5"}, false, 0.75, "1 0.0375",
                 "1 2 2000.2500", 0.0375},
        StepCase{"zero_step_counts_nothing", {"DPLY 0 1 1999.5"}, false, 0.0, "0 0.0000", "0 1 1999.5000", 0.0},
        StepCase{"activated_stops_counting", {"DPLY 1 2 2000.25"}, false, 5.0, "0 0.0000", "1 2 2000.2500", 0.0},
        StepCase{"out_of_range_state_never_activates", {"DPLY 0 5 3000"}, false, 5.0, "0 0.0000", "0 5 3000.0000",
                 0.0},
        // 4294967297 would wrap round to 1 (counting) if it were read as %d reads.
        StepCase{"state_beyond_int_never_counts", {"DPLY 0 4294967297 3000"}, false, 5.0, "0 0.0000",
                 "0 2147483647 3000.0000", 0.0},
        StepCase{"deployed_by_key_before_the_delay_ends", {"SOLP 2 1", "DPLY 0 1 1999.5"}, false, 1.0, "2 1.0000",
                 "1 2 2000.5000", 1.0}),
    [](const auto &info) { return std::string(info.param.name); });

// Array rows keep the release state at 2, so only the array moves: stowed sets the fraction to 0
// and deployed sets it to 1; deploying adds 0.05 per second, 0.5 + 2 × 0.05 = 0.6; landing on
// exactly 1.0 stays deploying, while 0.99 + 0.05 = 1.04 is clamped to 1 and becomes deployed; the
// out-of-range state 7 leaves its fraction alone.
INSTANTIATE_TEST_SUITE_P(
    Array, StepStates,
    ::testing::Values(
        StepCase{"stowed_folds_a_loaded_fraction", {"SOLP 0 0.7", "DPLY 0 2 0"}, false, 1.0, "0 0.0000", "0 2 0.0000",
                 0.0},
        StepCase{"deploying_advances", {"SOLP 1 0.5", "DPLY 0 2 0"}, false, 2.0, "1 0.6000", "0 2 0.0000", 0.6},
        StepCase{"exactly_one_stays_deploying", {"SOLP 1 0.5", "DPLY 0 2 0"}, false, 10.0, "1 1.0000", "0 2 0.0000",
                 1.0},
        StepCase{"past_one_clamps_and_is_deployed", {"SOLP 1 0.99", "DPLY 0 2 0"}, false, 1.0, "2 1.0000",
                 "0 2 0.0000", 1.0},
        StepCase{"deploying_zero_step_stays", {"SOLP 1 0.5", "DPLY 0 2 0"}, false, 0.0, "1 0.5000", "0 2 0.0000", 0.5},
        StepCase{"deployed_unfolds_a_loaded_fraction", {"SOLP 2 0.3", "DPLY 0 2 0"}, false, 1.0, "2 1.0000",
                 "0 2 0.0000", 1.0},
        StepCase{"out_of_range_keeps_its_fraction", {"SOLP 7 0.3", "DPLY 0 2 0"}, false, 1.0, "7 0.3000",
                 "0 2 0.0000", 0.3}),
    [](const auto &info) { return std::string(info.param.name); });

// The switch to deployed needs the fraction to pass 1: after 0.5 + 10 × 0.05 = 1.0 a zero step
// leaves it at 1, and only the 0.1 s step pushes it over.
TEST_F(SatelliteTest, ArrayAtExactlyOneIsDeployedByTheNextPositiveStepOnly) {
    host::SimVessel &v = Satellite({"SOLP 1 0.5", "DPLY 0 2 0"});
    sim->Step(10.0);
    EXPECT_EQ(v.animations[0].state, 1.0);
    EXPECT_EQ(Saved(v, "SOLP"), "1 1.0000");
    sim->Step(0.0);
    EXPECT_EQ(Saved(v, "SOLP"), "1 1.0000");
    sim->Step(0.1);
    EXPECT_EQ(Saved(v, "SOLP"), "2 1.0000");
}

// The same strict comparison holds for the delay: 1999.5 + 0.5 is exactly 2000, a zero step adds
// nothing, and 2000.25 activates.
TEST_F(SatelliteTest, ExactlyTwoThousandSecondsActivatesAtTheNextPositiveStepOnly) {
    host::SimVessel &v = Satellite({"DPLY 0 1 1999.5"});
    sim->Step(0.5);
    sim->Step(0.0);
    EXPECT_EQ(Saved(v, "DPLY"), "0 1 2000.0000");
    sim->Step(0.25);
    EXPECT_EQ(Saved(v, "DPLY"), "1 2 2000.2500");
}

// ---- the road from release to nadir pointing ----

TEST_F(SatelliteTest, AReleasedSatelliteCountsTheDelayThenUnfoldsAndPointsAtNadir) {
    // With no lines the satellite starts stowed, with hold 0 and release state 0.
    host::SimVessel &v = Satellite();
    host::SimVessel &carrier = HangOnCarrier(v);
    sim->Step(10.0);
    EXPECT_EQ(Saved(v, "DPLY"), "0 0 0.0000") << "waits on its carrier";
    // Releases it from the carrier's first child point; the next step only notices the release and
    // leaves the time at 0.
    ASSERT_TRUE(sim->DetachChild(carrier.AttachmentAt(false, 0), 0.5));
    sim->Step(10.0);
    EXPECT_EQ(Saved(v, "DPLY"), "0 1 0.0000") << "the release is noticed";
    // 200 steps of 10 s count exactly 2000 s, which is not yet past the delay.
    for (int i = 0; i < 200; ++i) sim->Step(10.0);
    EXPECT_EQ(Saved(v, "DPLY"), "0 1 2000.0000") << "2000 s counted, not exceeded";
    const size_t from = JournalSize();
    // 2010 s passes 2000, so this step activates, turns the nadir hold on, points at nadir once,
    // and deploys the array to 10 × 0.05 = 0.5.
    sim->Step(10.0);
    EXPECT_EQ(Saved(v, "DPLY"), "1 2 2010.0000");
    EXPECT_EQ(Saved(v, "SOLP"), "1 0.5000");
    EXPECT_EQ(CallsNamed("Q1", "DefSetState", from).size(), 1u) << "nadir pointing in the same step";
    // 0.5 + 0.5 is exactly 1.0, so the array is still deploying; the following step pushes it past
    // 1 and it becomes deployed.
    sim->Step(10.0);
    EXPECT_EQ(Saved(v, "SOLP"), "1 1.0000");
    sim->Step(10.0);
    EXPECT_EQ(Saved(v, "SOLP"), "2 1.0000");
    EXPECT_EQ(Saved(v, "DPLY"), "1 2 2010.0000") << "counting is over";
}

// ---- attitude dispatch ----

struct DispatchCase {
    const char *name;
    std::vector<int> active;            // navigation modes switched on, in this order
    const char *dply;                   // scenario DPLY value: nadir hold, release state, time
    std::vector<std::string> calls;     // the step's calls, each matched by its start
    char holdAfter;                     // the nadir hold saved after the step
};
void PrintTo(const DispatchCase &c, std::ostream *os) { *os << c.name; }

class Dispatch : public SatelliteTest, public ::testing::WithParamInterface<DispatchCase> {};

// Activates the case's modes in order, runs one 0.1 s step, and matches the satellite's calls by
// prefix; the saved hold is then read from the first character of DPLY.
TEST_P(Dispatch, ServesTheFirstActiveModeOrElseTheNadirHold) {
    const DispatchCase &c = GetParam();
    host::SimVessel &v = Satellite({std::string("DPLY ") + c.dply});
    // A non-zero angular velocity gives a kill-rotation hold a rotation to read and change.
    v.SetAngularVel(_V(0.01, 0, 0));
    for (int mode : c.active) v.ActivateNavmode(mode);
    const size_t from = JournalSize();
    sim->Step(0.1);
    std::vector<Matcher<std::string>> expected;
    for (const std::string &call : c.calls) expected.push_back(StartsWith(call));
    EXPECT_THAT(CallsOf("Q1", from), ElementsAreArray(expected));
    // Every row's hold is one digit, so the first character is the whole value.
    EXPECT_EQ(Saved(v, "DPLY").at(0), c.holdAfter);
}

// The step asks about modes 1, 3, 4, 5 and 6 in this order and stops at the first active one: the
// kill-rotation row asks only about 1, and the prograde row stops at 3.
const std::vector<std::string> kAskAll = {"GetNavmodeState(1)", "GetNavmodeState(3)", "GetNavmodeState(4)",
                                          "GetNavmodeState(5)", "GetNavmodeState(6)"};
// The nadir hold reads the global position and the status, then sets the state.
const std::vector<std::string> kNadir = {"GetGlobalPos()", "GetStatus()", "DefSetState("};
// With no SOLP line the array is stowed, so each step ends by setting its animation to 0.
const std::vector<std::string> kAnimate = {"SetAnimation(0, 0)"};

// Joins the call lists in order, so rows can be built from the shared pieces above.
std::vector<std::string> Calls(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> calls;
    for (const auto &part : parts) calls.insert(calls.end(), part.begin(), part.end());
    return calls;
}

// Hold 1 points at nadir while no asked mode is active; hold 2 runs nothing and is kept. A served
// mode runs its own action and clears the hold, whatever its value; horizon level and hold
// altitude are never asked about, so the nadir hold still runs beside them.
INSTANTIATE_TEST_SUITE_P(
    Table, Dispatch,
    ::testing::Values(
        DispatchCase{"nothing_to_hold", {}, "0 2 2500", Calls({kAskAll, kAnimate}), '0'},
        DispatchCase{"nadir_hold", {}, "1 2 2500", Calls({kAskAll, kNadir, kAnimate}), '1'},
        DispatchCase{"hold_value_two_runs_nothing", {}, "2 2 2500", Calls({kAskAll, kAnimate}), '2'},
        DispatchCase{"kill_rotation_first_and_alone",
                     {NAVMODE_HLEVEL, NAVMODE_KILLROT},
                     "1 2 2500",
                     {"GetNavmodeState(1)", "GetAngularVel()", "SetAngularVel(", "SetAnimation(0, 0)"},
                     '0'},
        DispatchCase{"prograde_cancels_the_hold",
                     {NAVMODE_PROGRADE},
                     "1 2 2500",
                     {"GetNavmodeState(1)", "GetNavmodeState(3)", "GetStatus()", "DefSetState(", "SetAnimation(0, 0)"},
                     '0'},
        DispatchCase{"retrograde", {NAVMODE_RETROGRADE}, "0 2 2500",
                     {"GetNavmodeState(1)", "GetNavmodeState(3)", "GetNavmodeState(4)", "GetStatus()", "DefSetState(",
                      "SetAnimation(0, 0)"},
                     '0'},
        DispatchCase{"normal", {NAVMODE_NORMAL}, "0 2 2500",
                     {"GetNavmodeState(1)", "GetNavmodeState(3)", "GetNavmodeState(4)", "GetNavmodeState(5)",
                      "GetStatus()", "DefSetState(", "SetAnimation(0, 0)"},
                     '0'},
        DispatchCase{"antinormal_clears_an_out_of_range_hold", {NAVMODE_ANTINORMAL}, "2 2 2500",
                     Calls({kAskAll, {"GetStatus()", "DefSetState("}, kAnimate}), '0'},
        DispatchCase{"horizon_level_is_not_served", {NAVMODE_HLEVEL}, "1 2 2500", Calls({kAskAll, kNadir, kAnimate}),
                     '1'},
        DispatchCase{"hold_altitude_is_not_served", {NAVMODE_HOLDALT}, "1 2 2500", Calls({kAskAll, kNadir, kAnimate}),
                     '1'}),
    [](const auto &info) { return std::string(info.param.name); });

// Once prograde has cleared the hold, switching the mode off does not bring nadir pointing back in
// later steps.
TEST_F(SatelliteTest, AServedModeCancelsTheNadirHoldForGood) {
    host::SimVessel &v = Satellite({"DPLY 1 2 2500"});
    v.ActivateNavmode(NAVMODE_PROGRADE);
    sim->Step(0.1);
    v.DeactivateNavmode(NAVMODE_PROGRADE);
    const size_t from = JournalSize();
    sim->Step(0.1);
    sim->Step(0.1);
    EXPECT_THAT(CallsNamed("Q1", "GetGlobalPos", from), ::testing::IsEmpty()) << "no nadir pointing";
    EXPECT_THAT(CallsNamed("Q1", "DefSetState", from), ::testing::IsEmpty());
    EXPECT_EQ(Saved(v, "DPLY"), "0 2 2500.0000");
}

// ---- golden journals ----

TEST_F(SatelliteTest, ActivationStepSwitchesModesOffThenPointsAtNadirThenUnfolds) {
    // 1999.9 + 0.2 = 2000.1 passes the delay, so in one step every asked mode is switched off, the
    // hold points at nadir, and the array starts at 0.2 × 0.05 = 0.01.
    host::SimVessel &v = Satellite({"DPLY 0 1 1999.9"});
    v.ActivateNavmode(NAVMODE_PROGRADE);
    // The expected prefix is the vessel's current relative position and velocity, then a zero
    // vector; what follows the next parenthesis is left unmatched.
    const std::string state = "DefSetState(" + host::CallJournal::Format(v.RelPos()) + ", " +
                              host::CallJournal::Format(v.RelVel()) + ", (0, 0, 0), (";
    const size_t from = JournalSize();
    sim->Step(0.2);
    // Only the step's entries are kept; calls not tied to a vessel have an empty name, hence the
    // entries beginning with ": ".
    std::vector<host::CallJournal::Entry> step(sim->Journal()->Entries().begin() + from, sim->Journal()->Entries().end());
    std::vector<std::string> calls;
    for (const auto &e : step) calls.push_back(e.vessel + ": " + e.call);
    // Only prograde was active, so only its switch-off triggers the clbkNavMode callback.
    EXPECT_THAT(calls, ElementsAre("Q1: DeactivateNavmode(1)", "Q1: DeactivateNavmode(3)",
                                   "Q1: VESSEL2::clbkNavMode(3, false)", "Q1: DeactivateNavmode(4)",
                                   "Q1: DeactivateNavmode(5)", "Q1: DeactivateNavmode(6)", "Q1: GetNavmodeState(1)",
                                   "Q1: GetNavmodeState(3)", "Q1: GetNavmodeState(4)", "Q1: GetNavmodeState(5)",
                                   "Q1: GetNavmodeState(6)", "Q1: GetGlobalPos()", "Q1: GetStatus()",
                                   StartsWith("Q1: " + state), StartsWith("Q1: SetAnimation(0, 0.01"),
                                   // The state update: each airfoil's coefficient function, in the air at 629 km.
                                   StartsWith(": oapiGetWaveDrag("), StartsWith(": oapiGetInducedDrag(0, "),
                                   StartsWith(": oapiGetWaveDrag("), StartsWith(": oapiGetInducedDrag(0, ")));
    EXPECT_FALSE(v.NavmodeActive(NAVMODE_PROGRADE));
    EXPECT_EQ(Saved(v, "SOLP"), "1 0.0100");
    EXPECT_EQ(Saved(v, "DPLY"), "1 2 2000.1000");
}

// While attached, the step checks the parent first and counts nothing, but it still asks about the
// modes and sets the animation.
TEST_F(SatelliteTest, WaitingStepAsksForItsParentThenTheModesThenSetsTheAnimation) {
    host::SimVessel &v = Satellite();
    HangOnCarrier(v);
    const size_t from = JournalSize();
    sim->Step(0.1);
    EXPECT_THAT(CallsOf("Q1", from),
                ElementsAre("GetAttachmentStatus(parent:EVEN)", "GetNavmodeState(1)", "GetNavmodeState(3)",
                            "GetNavmodeState(4)", "GetNavmodeState(5)", "GetNavmodeState(6)", "SetAnimation(0, 0)"));
}

// With 1999.95 + 0.1 the first step activates and switches the normal mode off, so both classes
// are compared through activation and the steps after it, call by call and save by save.
TEST_F(SatelliteTest, BothVariantsRunTheSameStep) {
    host::SimVessel &odd = Satellite({"SOLP 1 0.25", "DPLY 1 1 1999.95"}, "Q1", "quorvane_odd");
    host::SimVessel &even = Satellite({"SOLP 1 0.25", "DPLY 1 1 1999.95"}, "Q2", "quorvane_even");
    even.ActivateNavmode(NAVMODE_NORMAL);
    odd.ActivateNavmode(NAVMODE_NORMAL);
    const size_t from = JournalSize();
    for (int i = 0; i < 3; ++i) sim->Step(0.1);
    EXPECT_EQ(CallsOf("Q1", from), CallsOf("Q2", from));
    EXPECT_EQ(SaveLines(odd), SaveLines(even));
}

}  // namespace
