// Navigation modes: modes 1 to 6 exclude one another, except that kill
// rotation switched on lets horizon level stand; mode 7 stands apart.
#include <gtest/gtest.h>

#include "frame_probe.h"
#include "support/host_fixture.h"
#include "world/sim_vessel.h"
#include "world/simulation.h"

namespace {

unsigned Bits(std::initializer_list<int> modes) {
    unsigned b = 0;
    for (int m : modes) b |= 1u << m;
    return b;
}

struct NavCase {
    const char *name;
    std::vector<int> activate;  // in order
    unsigned expected;
};
void PrintTo(const NavCase &c, std::ostream *os) { *os << c.name; }

class Navmodes : public ::testing::TestWithParam<NavCase> {};

TEST_P(Navmodes, ActivationSwitchesOffWhatItExcludes) {
    host::Simulation sim;
    host::SimVessel v(sim, "V", std::make_shared<host::VesselClass>());
    for (int m : GetParam().activate) v.ActivateNavmode(m);
    EXPECT_EQ(v.NavmodeMask(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Navmodes,
    ::testing::Values(NavCase{"prograde_then_retrograde", {3, 4}, Bits({4})},
                      NavCase{"killrot_then_normal", {1, 5}, Bits({5})},
                      NavCase{"normal_then_killrot", {5, 1}, Bits({1})},
                      NavCase{"killrot_beside_hlevel", {2, 1}, Bits({1, 2})},
                      NavCase{"hlevel_switches_killrot_off", {1, 2}, Bits({2})},
                      NavCase{"antinormal_clears_both", {1, 2, 6}, Bits({6})},
                      NavCase{"holdalt_stands_apart", {7, 3}, Bits({3, 7})},
                      NavCase{"unknown_modes_ignored", {0, 8, -1}, 0u}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Navmode, ActivateAndDeactivateReportWhetherTheyChangedAnything) {
    host::Simulation sim;
    host::SimVessel v(sim, "V", std::make_shared<host::VesselClass>());
    EXPECT_TRUE(v.ActivateNavmode(3));
    EXPECT_FALSE(v.ActivateNavmode(3));
    EXPECT_TRUE(v.NavmodeActive(3));
    EXPECT_TRUE(v.DeactivateNavmode(3));
    EXPECT_FALSE(v.DeactivateNavmode(3));
    EXPECT_FALSE(v.NavmodeActive(3));
}

// The simulator's answers beyond switching one mode: mode 0 switches every
// mode off, one callback each in ascending order, and reports true; hold
// altitude reports true even when it was on already.
TEST(Navmode, ModeZeroSwitchesEveryModeOffAndHoldAltitudeAgainReportsTrue) {
    host::Simulation sim;
    sim.EnableJournal(true);
    host::SimVessel v(sim, "V", std::make_shared<host::VesselClass>());
    v.BindInterface(new host::GenericVessel(v.Handle(), 1), nullptr);
    v.ActivateNavmode(NAVMODE_HLEVEL);
    v.ActivateNavmode(NAVMODE_KILLROT);
    v.ActivateNavmode(NAVMODE_HOLDALT);
    EXPECT_TRUE(v.Interface()->ActivateNavmode(NAVMODE_HOLDALT));
    const size_t from = sim.Journal()->Entries().size();
    EXPECT_TRUE(v.Interface()->ActivateNavmode(0));
    EXPECT_EQ(v.NavmodeMask(), 0u);
    std::vector<std::string> calls;
    for (size_t i = from; i < sim.Journal()->Entries().size(); ++i) calls.push_back(sim.Journal()->Entries()[i].call);
    EXPECT_EQ(calls, (std::vector<std::string>{"ActivateNavmode(0)", "VESSEL2::clbkNavMode(1, false)",
                                               "VESSEL2::clbkNavMode(2, false)", "VESSEL2::clbkNavMode(7, false)"}));
    EXPECT_TRUE(v.Interface()->ActivateNavmode(0)) << "also with nothing on";
}

// Kill rotation ends in the step, after the pre-steps and before the state
// update, on the rotation the pre-steps left, on vessels with a thruster,
// once that rotation is below 1e-5 rad/s, whatever made it so.
struct StopCase {
    const char *name;
    const char *className;           // the probe has a thruster, the bare probe none
    double rate;                     // [rad/s] before the step
    std::vector<std::string> lines;  // what the probe does
    bool stillOn;                    // kill rotation after the step
};
void PrintTo(const StopCase &c, std::ostream *os) { *os << c.name; }

class KillRotationEnd : public testing_support::FrameProbeTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(KillRotationEnd, GoesOffBelowTheThresholdOnly) {
    const StopCase &c = GetParam();
    host::SimVessel &v = Probe("L", c.lines, c.className);
    Finish();
    v.SetAngularVel(_V(0, c.rate, 0));
    v.ActivateNavmode(NAVMODE_KILLROT);
    v.ActivateNavmode(NAVMODE_HOLDALT);
    const size_t from = JournalSize();
    sim->Step(0.1);
    EXPECT_EQ(v.NavmodeActive(NAVMODE_KILLROT), c.stillOn);
    EXPECT_TRUE(v.NavmodeActive(NAVMODE_HOLDALT)) << "only kill rotation ends";
    std::vector<std::string> callbacks;
    for (const std::string &call : CallsOf("L", from))
        if (call.rfind("VESSEL2::clbkNavMode", 0) == 0) callbacks.push_back(call);
    if (c.stillOn) {
        EXPECT_TRUE(callbacks.empty());
    } else {
        EXPECT_EQ(callbacks, std::vector<std::string>{"VESSEL2::clbkNavMode(1, false)"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KillRotationEnd,
    ::testing::Values(StopCase{"at_rest", "FrameProbe", 0.0, {}, false},
                      StopCase{"just_below", "FrameProbe", 0.99e-5, {}, false},
                      StopCase{"at_the_threshold", "FrameProbe", 1e-5, {}, true},
                      StopCase{"turning", "FrameProbe", 0.01, {}, true},
                      StopCase{"a_vessel_without_a_thruster_keeps_it", "FrameProbeBare", 0.0, {}, true},
                      // Stopped by the pre-step, then turned again by its off-centre engine in the update.
                      StopCase{"on_the_rate_the_pre_steps_left", "FrameProbe", 0.01, {"PROBE stop_in_pre", "THLEVEL 0:1"},
                               false}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
