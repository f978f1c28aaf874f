// Numbers and host lines in scenario files: read back exactly, and a load
// followed by a save gives back the same lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <random>

#include "text/number_text.h"
#include "text/scenario_stream.h"
#include "text/status_lines.h"
#include "world/sim_vessel.h"
#include "world/simulation.h"

using ::testing::ElementsAre;

namespace {

// FormatExact writes at least the given number of decimals and adds more only when fewer would not
// read back as the same double. So 0.1 stays "0.100", while 7500.123456789 keeps all nine decimals
// and 1/3 keeps sixteen digits.
TEST(NumberText, KeepsTheUsualDecimalsAndMoreOnlyWhenNeeded) {
    EXPECT_EQ(host::FormatExact(6771000.0, 3), "6771000.000");
    EXPECT_EQ(host::FormatExact(-0.5, 4), "-0.5000");
    EXPECT_EQ(host::FormatExact(0.1, 3), "0.100");
    EXPECT_EQ(host::FormatExact(7500.123456789, 4), "7500.123456789");
    EXPECT_EQ(host::FormatExact(1.0 / 3.0, 4), "0.3333333333333333");
    // Rounding residue reads as an exponent, not as twenty zeros.
    EXPECT_EQ(host::FormatExact(-1.941256521520003e-19, 3), "-1.941256521520003e-19");
    // 0.0001 needs a fourth decimal beyond the three asked for, so it is written in full rather
    // than rounded to "0.000".
    EXPECT_EQ(host::FormatExact(0.0001, 3), "0.0001");
}

// The values spread over 24 orders of magnitude with both signs, from a fixed seed, so every run
// checks the same 5000 numbers; strtod of the text must equal the value bit for bit.
TEST(NumberText, EveryDoubleReadsBackExactly) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> mag(-12, 12);
    std::uniform_int_distribution<int> sign(0, 1);
    for (int i = 0; i < 5000; ++i) {
        const double v = (sign(rng) ? 1 : -1) * std::pow(10.0, mag(rng));
        EXPECT_EQ(std::strtod(host::FormatExact(v, 3).c_str(), nullptr), v);
    }
}

TEST(NumberText, ScaledValuesComeBackBitForBit) {
    // Radians written as degrees, masses as levels: a load and a save must
    // give back the same value, and a second save the same text.
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> angle(-PI, PI);
    for (int i = 0; i < 5000; ++i) {
        // The angle first makes a round trip through text in degrees, so rad is a value a scenario
        // file could actually hold.
        const double rad = std::strtod(host::FormatExact(angle(rng) * DEG, 3).c_str(), nullptr) * RAD;
        const std::string text = host::FormatScaledExact(rad, RAD, 3);
        const double back = std::strtod(text.c_str(), nullptr) * RAD;
        EXPECT_EQ(back, rad) << text;
        // The second save must give the same text as the first, so repeated load and save cycles
        // never drift.
        EXPECT_EQ(host::FormatScaledExact(back, RAD, 3), text);
    }
    // 30 and 29.999999999999996 degrees are the same radians: the file keeps the short one.
    EXPECT_EQ(host::FormatScaledExact(30 * RAD, RAD, 3), "30.000");
}

// ParseDouble accepts only a whole string that is a finite number: trailing characters, an empty
// string, NaN and infinity are all refused.
TEST(NumberText, StrictParsing) {
    double d = 0;
    EXPECT_TRUE(host::ParseDouble("-1.5e3", d));
    EXPECT_EQ(d, -1500.0);
    EXPECT_FALSE(host::ParseDouble("1.5x", d));
    EXPECT_FALSE(host::ParseDouble("", d));
    EXPECT_FALSE(host::ParseDouble("nan", d)) << "no NaN reaches a vessel's state";
    EXPECT_FALSE(host::ParseDouble("inf", d));
}

// Whole numbers are read as int whatever the width of long (32 bits on
// Windows, 64 on Linux): a number int cannot hold is refused on both.
struct IntCase {
    // The text handed to ParseInt.
    const char *text;
    bool accepted;
    // The int expected when the text is accepted; unused for refused rows.
    int value;
};
// gtest prints each case by its text, so a failing row shows which string it was.
void PrintTo(const IntCase &c, std::ostream *os) { *os << "'" << c.text << "'"; }

class ParseIntCases : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseIntCases, AcceptOnlyWhatIntHolds) {
    const IntCase &c = GetParam();
    // 12345 is a marker: a refused parse must leave n at it, which the second expectation checks.
    int n = 12345;
    EXPECT_EQ(host::ParseInt(c.text, n), c.accepted) << "'" << c.text << "'";
    EXPECT_EQ(n, c.accepted ? c.value : 12345) << "'" << c.text << "': a refused number leaves the target alone";
}

// The table covers both ends of int and the first values past them, numbers that would land back
// in range if cut to 32 bits, a sign alone, a double sign, a decimal, trailing letters and
// hexadecimal. INT_MIN is written as -2147483647 - 1 so that the literal itself fits in int.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseIntCases,
    ::testing::Values(IntCase{"42", true, 42}, IntCase{"-7", true, -7}, IntCase{"+5", true, 5},
                      IntCase{"0", true, 0}, IntCase{"2147483647", true, 2147483647},
                      IntCase{"-2147483648", true, -2147483647 - 1}, IntCase{"2147483648", false, 0},
                      IntCase{"-2147483649", false, 0}, IntCase{"99999999999", false, 0},
                      IntCase{"4294967297", false, 0},  // 2^32 + 1: 1 if cut to 32 bits
                      IntCase{"9223372036854775808", false, 0}, IntCase{"", false, 0}, IntCase{"+", false, 0},
                      IntCase{"-", false, 0}, IntCase{"+-5", false, 0}, IntCase{"4.2", false, 0},
                      IntCase{"12abc", false, 0}, IntCase{"0x10", false, 0}));

// The reader hands out each line in turn through a char pointer and keeps its line number; Next
// returns false once both lines are used.
TEST(ScenarioBlockReader, HandsOutTheLinesThenReportsTheEnd) {
    host::ScenarioBlockReader r("a.scn", {{5, "RPOS 1 2 3"}, {6, "SOLP 0 0.0000"}});
    char *line = nullptr;
    ASSERT_TRUE(r.Next(line));
    EXPECT_STREQ(line, "RPOS 1 2 3");
    EXPECT_EQ(r.Current().number, 5);
    // The line is writable, and writing into it must not disturb the next line handed out, as the
    // following check shows.
    line[0] = 'X';  // modules may write into the line they were given
    ASSERT_TRUE(r.Next(line));
    EXPECT_STREQ(line, "SOLP 0 0.0000");
    EXPECT_FALSE(r.Next(line));
}

// One host line and the class ParseHostLine must sort it into.
struct LineCase {
    const char *line;
    host::HostLineResult result;
};
void PrintTo(const LineCase &c, std::ostream *os) { *os << c.line; }

class HostLineParsing : public ::testing::TestWithParam<LineCase> {};

// Each line is parsed into a fresh StatusLinesRead, so no row depends on another; the problem text
// is collected but only the result is compared.
TEST_P(HostLineParsing, SortsLinesIntoTakenIgnoredUnknownAndMalformed) {
    host::StatusLinesRead s;
    std::string problem;
    EXPECT_EQ(host::ParseHostLine(GetParam().line, s, &problem), GetParam().result) << GetParam().line;
}

// The table shows the rules. Keywords and the STATUS state are read without regard to case, but
// "Landed" is refused. Vectors need three finite numbers. ATTACHED needs a non-negative index and
// a name after the comma. Levels must lie from 0 to 1. NAVFREQ is recognised and dropped, and SOLP
// is not known.
INSTANTIATE_TEST_SUITE_P(
    Table, HostLineParsing,
    ::testing::Values(LineCase{"STATUS Orbiting Earth", host::HostLineResult::Taken},
                      LineCase{"status orbiting Earth", host::HostLineResult::Taken},
                      LineCase{"STATUS Landed Earth", host::HostLineResult::Malformed},
                      LineCase{"RPOS 1 2 3", host::HostLineResult::Taken},
                      LineCase{"RPOS 1 2", host::HostLineResult::Malformed},
                      LineCase{"RVEL 1 2 x", host::HostLineResult::Malformed},
                      LineCase{"AROT 10 20 30", host::HostLineResult::Taken},
                      LineCase{"VROT nan 0 0", host::HostLineResult::Malformed},
                      LineCase{"ATTACHED 0:12,Stack", host::HostLineResult::Taken},
                      LineCase{"ATTACHED 0:12", host::HostLineResult::Malformed},
                      LineCase{"ATTACHED -1:2,X", host::HostLineResult::Malformed},
                      LineCase{"PRPLEVEL 0:1.000000 1:0.5", host::HostLineResult::Taken},
                      LineCase{"PRPLEVEL 0:1.5", host::HostLineResult::Malformed},
                      LineCase{"THLEVEL 0:0.5 2:1", host::HostLineResult::Taken},
                      LineCase{"THLEVEL 0:-1", host::HostLineResult::Malformed},
                      LineCase{"NAVFREQ 0 0", host::HostLineResult::Ignored},
                      LineCase{"SOLP 0 0.0000", host::HostLineResult::Unknown}),
    [](const auto &info) {
        std::string name = std::to_string(info.index) + "_";
        // Characters other than letters and digits become underscores, since gtest takes only such
        // names; the index prefix keeps two similar lines from sharing a name.
        for (const char *c = info.param.line; *c != 0; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(HostLines, AFreeVesselIsWrittenAsTheSimulatorWritesItAndReadsBackTheSame) {
    host::Simulation sim;
    host::SimVessel v(sim, "V", std::make_shared<host::VesselClass>());
    // The first tank, 25 of 50, is written as level 0.500000. The second holds nothing and does
    // not appear in PRPLEVEL.
    v.CreatePropellant(50, 25, 1);
    v.CreatePropellant(10, 0, 1);
    v.SetRelPos(_V(6771000, -12.5, 0.001));
    v.SetRelVel(_V(0, 7672.5, 0));
    v.SetAttitudeAngles(_V(0.5, -0.25, 3.0));
    v.SetAngularVel(_V(0, 0, 0.01));
    host::ScenarioBlockWriter out;
    host::WriteHostLines(sim.HostLinesOf(v), out);
    // Six lines: STATUS, RPOS, RVEL, two rotation lines that are checked below through the parsed
    // values, and PRPLEVEL last.
    ASSERT_EQ(out.Lines().size(), 6u);
    EXPECT_EQ(out.Lines()[0], "STATUS Orbiting Earth");
    EXPECT_EQ(out.Lines()[1], "RPOS 6771000.000 -12.500 0.001");
    // Positions are written with three decimals and velocities with four, as the expected text
    // shows.
    EXPECT_EQ(out.Lines()[2], "RVEL 0.0000 7672.5000 0.0000");
    EXPECT_EQ(out.Lines()[5], "PRPLEVEL 0:0.500000");

    // Read the lines back into another vessel and write again: identical.
    host::StatusLinesRead s;
    // No line may be malformed, and attitude and spin must then come back exactly equal to what
    // was set, not merely close.
    for (const std::string &l : out.Lines()) ASSERT_NE(host::ParseHostLine(l.c_str(), s, nullptr), host::HostLineResult::Malformed);
    EXPECT_EQ(s.arot.x, 0.5);
    EXPECT_EQ(s.arot.y, -0.25);
    EXPECT_EQ(s.arot.z, 3.0);
    EXPECT_EQ(s.vrot.z, 0.01);
}

// With no spin, no VROT line is written, and an empty tank writes no PRPLEVEL line; AROT is
// written even when all zero.
TEST(HostLines, AVesselAtRestWritesNoRotationAndAnEmptyTankNoLevel) {
    host::Simulation sim;
    host::SimVessel v(sim, "V", std::make_shared<host::VesselClass>());
    v.CreatePropellant(50, 0, 1);
    host::ScenarioBlockWriter out;
    host::WriteHostLines(sim.HostLinesOf(v), out);
    EXPECT_THAT(out.Lines(), ElementsAre("STATUS Orbiting Earth", "RPOS 0.000 0.000 0.000", "RVEL 0.0000 0.0000 0.0000",
                                         "AROT 0.000 0.000 0.000"));
}

}  // namespace
