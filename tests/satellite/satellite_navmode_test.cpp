// Navigation modes as the simulator runs them, seen from the satellite: a
// clbkNavMode for every mode that changes, in the simulator's order, and
// kill rotation that ends by itself once the satellite's own braking has
// stopped the rotation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "satellite_fixture.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using satellite_testing::kDegree;
using satellite_testing::SatelliteTest;

namespace {

struct SwitchCase {
    const char *name;
    std::vector<int> before;             // modes switched on first, in order
    int mode;                            // then this one
    bool on;                             // switched on, or off
    std::vector<std::string> callbacks;  // the clbkNavMode calls it makes, in order
    std::vector<int> after;              // the modes on afterwards
};
void PrintTo(const SwitchCase &c, std::ostream *os) { *os << c.name; }

class NavmodeSwitch : public SatelliteTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(NavmodeSwitch, CallsBackForEveryModeThatChangesInTheSimulatorsOrder) {
    const SwitchCase &c = GetParam();
    host::SimVessel &v = Satellite({"DPLY 0 2 2500"});  // activated, no nadir hold: the step touches no mode
    for (int m : c.before) v.ActivateNavmode(m);
    const size_t from = JournalSize();
    const bool changed = c.on ? v.ActivateNavmode(c.mode) : v.DeactivateNavmode(c.mode);
    std::vector<std::string> expected;
    for (const std::string &cb : c.callbacks) expected.push_back("VESSEL2::clbkNavMode" + cb);
    EXPECT_THAT(CallsOf("Q1", from), ElementsAreArray(expected));
    EXPECT_EQ(changed, !c.callbacks.empty());
    for (int m = 1; m <= 7; ++m)
        EXPECT_EQ(v.NavmodeActive(m), std::find(c.after.begin(), c.after.end(), m) != c.after.end()) << "mode " << m;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NavmodeSwitch,
    ::testing::Values(
        SwitchCase{"prograde_switches_kill_rotation_off_before_its_own_call", {1}, 3, true,
                   {"(1, false)", "(3, true)"}, {3}},
        SwitchCase{"switch_offs_run_in_ascending_order", {2, 1}, 5, true, {"(1, false)", "(2, false)", "(5, true)"},
                   {5}},
        SwitchCase{"lower_modes_go_off_before_higher_ones", {6}, 4, true, {"(6, false)", "(4, true)"}, {4}},
        SwitchCase{"kill_rotation_lets_horizon_level_stand", {2}, 1, true, {"(1, true)"}, {1, 2}},
        SwitchCase{"horizon_level_switches_kill_rotation_off", {1}, 2, true, {"(1, false)", "(2, true)"}, {2}},
        SwitchCase{"hold_altitude_excludes_nothing", {3}, 7, true, {"(7, true)"}, {3, 7}},
        SwitchCase{"hold_altitude_is_not_excluded", {7, 3}, 4, true, {"(3, false)", "(4, true)"}, {4, 7}},
        SwitchCase{"on_when_on_calls_nothing", {4}, 4, true, {}, {4}},
        SwitchCase{"off_calls_back_for_itself", {4}, 4, false, {"(4, false)"}, {}},
        SwitchCase{"off_when_off_calls_nothing", {3}, 4, false, {}, {3}},
        SwitchCase{"no_mode_calls_nothing", {}, 8, true, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SatelliteTest, KillRotationEndsByItselfInTheStepThatStopsTheRotation) {
    // 1 deg/s, braked at 2 deg/s^2 in steps of 0.1 s: stopped in the fifth step.
    host::SimVessel &v = Satellite({"DPLY 0 2 2500"});
    v.SetAngularVel(_V(1.0 * kDegree, 0, 0));
    v.ActivateNavmode(NAVMODE_KILLROT);
    const size_t from = JournalSize();
    for (int step = 1; step <= 4; ++step) {
        sim->Step(0.1);
        EXPECT_TRUE(v.NavmodeActive(NAVMODE_KILLROT)) << "after step " << step;
    }
    EXPECT_THAT(CallsNamed("Q1", "VESSEL2::clbkNavMode", from), IsEmpty());
    sim->Step(0.1);
    EXPECT_LT(length(v.AngularVel()), 1e-5);
    EXPECT_FALSE(v.NavmodeActive(NAVMODE_KILLROT));
    EXPECT_THAT(CallsNamed("Q1", "VESSEL2::clbkNavMode", from), ElementsAreArray({"VESSEL2::clbkNavMode(1, false)"}));
    // The next step serves no mode: nothing brakes any more.
    const size_t next = JournalSize();
    sim->Step(0.1);
    EXPECT_THAT(CallsNamed("Q1", "GetAngularVel", next), IsEmpty());
    EXPECT_THAT(CallsNamed("Q1", "SetAngularVel", next), IsEmpty());
}

TEST_F(SatelliteTest, KillRotationSwitchedOnAtRestEndsAfterOneStep) {
    host::SimVessel &v = Satellite({"DPLY 0 2 2500"});
    v.ActivateNavmode(NAVMODE_KILLROT);
    const size_t from = JournalSize();
    sim->Step(0.1);
    EXPECT_FALSE(v.NavmodeActive(NAVMODE_KILLROT));
    // The satellite served the mode in that step, then the host switched it off.
    EXPECT_THAT(CallsNamed("Q1", "SetAngularVel", from), ElementsAreArray({"SetAngularVel((0, 0, 0))"}));
    EXPECT_THAT(CallsNamed("Q1", "VESSEL2::clbkNavMode", from), ElementsAreArray({"VESSEL2::clbkNavMode(1, false)"}));
}

}  // namespace
