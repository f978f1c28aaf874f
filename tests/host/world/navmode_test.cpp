// Navigation modes: modes 1 to 6 exclude one another, except that kill
// rotation switched on lets horizon level stand; mode 7 stands apart.
#include <gtest/gtest.h>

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

// Kill rotation goes off after the state update of a step once the vessel
// rotates at less than 1e-5 rad/s, whatever made it so: here a vessel
// without a module, which turns at a constant rate of its own.
struct StopCase {
    const char *name;
    double rate;        // [rad/s]
    bool stillOn;       // kill rotation after the step
};
void PrintTo(const StopCase &c, std::ostream *os) { *os << c.name; }

class KillRotationEnd : public testing_support::HostTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(KillRotationEnd, GoesOffBelowTheThresholdOnly) {
    host::SimVessel &v = Create("L", "quorvane_launcher", {"STATUS Orbiting Earth", "RPOS 7000000 0 0",
                                                           "RVEL 0 7546 0", "AROT 0 0 0"}, true);
    v.SetAngularVel(_V(0, GetParam().rate, 0));
    v.ActivateNavmode(NAVMODE_KILLROT);
    v.ActivateNavmode(NAVMODE_HOLDALT);
    const size_t from = JournalSize();
    sim->Step(0.1);
    EXPECT_EQ(v.NavmodeActive(NAVMODE_KILLROT), GetParam().stillOn);
    EXPECT_TRUE(v.NavmodeActive(NAVMODE_HOLDALT)) << "only kill rotation ends";
    if (GetParam().stillOn) {
        EXPECT_TRUE(CallsOf("L", from).empty());
    } else {
        EXPECT_EQ(CallsOf("L", from), std::vector<std::string>{"VESSEL2::clbkNavMode(1, false)"});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KillRotationEnd,
                         ::testing::Values(StopCase{"at_rest", 0.0, false}, StopCase{"just_below", 0.99e-5, false},
                                           StopCase{"at_the_threshold", 1e-5, true},
                                           StopCase{"turning", 0.01, true}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
