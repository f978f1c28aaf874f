// The simulator's switches of its optional forces, read from Orbiter.cfg.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "files/orbiter_config.h"
#include "support/host_fixture.h"

namespace {

// One row of the table holds the text to parse and whether parsing should succeed. It also holds
// the three switches expected after a success and the exact error expected after a failure.
struct ConfigCase {
    const char *name;
    const char *text;
    bool ok;
    bool nonspherical, radiation, distributed;
    const char *error;  // the message, when not ok
};
void PrintTo(const ConfigCase &c, std::ostream *os) { *os << c.name; }

class OrbiterConfig : public ::testing::TestWithParam<ConfigCase> {};

// After a failed parse only the message is compared. The switches are checked only after a
// success.
TEST_P(OrbiterConfig, SetsTheSwitchesItNamesAndRefusesAMalformedValue) {
    const ConfigCase &c = GetParam();
    host::ForceOptions f;
    std::string error;
    // The name passed in is the one each error message starts with. The text itself comes from the
    // table.
    EXPECT_EQ(host::ParseOrbiterConfig(c.text, "Orbiter.cfg", f, &error), c.ok);
    if (!c.ok) {
        EXPECT_EQ(error, c.error);
        return;
    }
    EXPECT_EQ(f.nonsphericalGravity, c.nonspherical);
    EXPECT_EQ(f.radiationPressure, c.radiation);
    EXPECT_EQ(f.gravityGradient, c.distributed);
    // None of the table's texts sets these two, so they must keep their defaults of on.
    EXPECT_TRUE(f.thirdBodies && f.atmosphere) << "the defaults stay on";
}

// Keys and TRUE/FALSE ignore case, CR line ends and ';' comments are dropped, and unknown keys and
// non-key lines are skipped. A key given twice takes its last value, unlike ConfigFile, where the
// first line wins. An empty value is malformed, not false.
INSTANTIATE_TEST_SUITE_P(
    Lines, OrbiterConfig,
    ::testing::Values(
        ConfigCase{"empty_keeps_the_defaults", "", true, false, false, false, ""},
        ConfigCase{"each_switch_on", "NonsphericalGravitySources = TRUE\nRadiationPressure = TRUE\nDistributedVesselMass = TRUE\n",
                   true, true, true, true, ""},
        ConfigCase{"case_spaces_and_comments", "  radiationpressure=true ; sunlight\r\n; NonsphericalGravitySources = TRUE\n",
                   true, false, true, false, ""},
        ConfigCase{"false_and_the_last_line_wins", "RadiationPressure = TRUE\nRadiationPressure = FALSE", true, false,
                   false, false, ""},
        ConfigCase{"unknown_keys_and_other_lines_ignored",
                   "AtmosphericWind = TRUE\nPlanetarium = 7 ; whatever\nBEGIN_SOMETHING\nDistributedVesselMass = TRUE\n", true,
                   false, false, true, ""},
        ConfigCase{"a_malformed_value_names_file_and_line", "; settings\nNonsphericalGravitySources = yes\n", false, false,
                   false, false, "Orbiter.cfg:2: NonsphericalGravitySources: 'yes' is neither TRUE nor FALSE"},
        ConfigCase{"an_empty_value_is_malformed", "RadiationPressure =\n", false, false, false, false,
                   "Orbiter.cfg:1: RadiationPressure: '' is neither TRUE nor FALSE"}),
    [](const ::testing::TestParamInfo<ConfigCase> &i) { return std::string(i.param.name); });

TEST(OrbiterConfigFile, MissingIsTheDefaultsAndAFileIsReadWithItsPathInTheMessage) {
    testing_support::ScratchDirectory scratch;
    host::ForceOptions f;
    std::string error;
    EXPECT_TRUE(host::ReadOrbiterConfig("Orbiter.cfg", f, &error));
    EXPECT_FALSE(f.radiationPressure);
    std::ofstream("Orbiter.cfg") << "RadiationPressure = TRUE\nDistributedVesselMass = maybe\n";
    EXPECT_FALSE(host::ReadOrbiterConfig("Orbiter.cfg", f, &error));
    EXPECT_EQ(error, "Orbiter.cfg:2: DistributedVesselMass: 'maybe' is neither TRUE nor FALSE");
}

}  // namespace
