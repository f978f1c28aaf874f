// The airfoil coefficient functions: the segment search over the angle
// table, zero lift and moment, and the drag sum.
#include "frame/aerodynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "world/simulation.h"

namespace {

// One degree in radians (pi / 180); each angle in these tests is written in degrees and multiplied
// by it.
const double kDeg = 0.017453292519943295;

// Each output starts at -1, so if a function leaves a coefficient unwritten it reads -1 rather
// than the zero that lift and moment are expected to be.
struct Coefficients {
    double cl = -1, cm = -1, cd = -1;
};

// Passes null for both pointer arguments and 0.0 for the third number, so the results here can
// depend only on the angle of attack and the Mach number.
Coefficients Vertical(double aoa, double mach) {
    Coefficients c;
    VerticalLiftCoeff(nullptr, aoa, mach, 0.0, nullptr, &c.cl, &c.cm, &c.cd);
    return c;
}

Coefficients Horizontal(double aoa, double mach) {
    Coefficients c;
    HorizontalLiftCoeff(nullptr, aoa, mach, 0.0, nullptr, &c.cl, &c.cm, &c.cd);
    return c;
}

// The table is filled by the first call to the vertical function, as the last test checks through
// its filled flag, so one call is made before the table is read.
const frame::LiftAngleTable &FilledTable() {
    Vertical(0.0, 0.0);
    return frame::VerticalLiftTable();
}

struct SegmentCase {
    const char *name;
    double aoa;
    int segment;
};
void PrintTo(const SegmentCase &c, std::ostream *os) { *os << c.name; }

class LiftSegmentSearch : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(LiftSegmentSearch, FindsTheSegmentThatEndsAtOrAboveTheAngle) {
    EXPECT_EQ(frame::LiftSegment(FilledTable(), GetParam().aoa), GetParam().segment);
}

// Segment k is the first whose upper breakpoint is at or above the angle: with breakpoints -180,
// -60, -30, -2, 10, ..., an angle of exactly -60 stays in segment 0, -59.9 moves to 1, and 0 lands
// in 3 because 10 is the first breakpoint not below it.
INSTANTIATE_TEST_SUITE_P(
    Table, LiftSegmentSearch,
    ::testing::Values(SegmentCase{"exactly_minus_180", -180 * kDeg, 0}, SegmentCase{"exactly_minus_60", -60 * kDeg, 0},
                      SegmentCase{"just_above_minus_60", -59.9 * kDeg, 1}, SegmentCase{"exactly_minus_2", -2 * kDeg, 2},
                      SegmentCase{"zero", 0.0, 3}, SegmentCase{"exactly_90", 90 * kDeg, 6},
                      SegmentCase{"exactly_plus_180", 180 * kDeg, 7}, SegmentCase{"below_minus_180", -200 * kDeg, 0},
                      SegmentCase{"far_below", -1e9, 0},
                      // Above the table the last segment serves: nothing reads past the tables.
                      SegmentCase{"above_plus_180", 181 * kDeg, 7}, SegmentCase{"infinity", HUGE_VAL, 7},
                      SegmentCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The comparison is exact, so each entry must equal the degree value times kDeg bit for bit, not
// just approximately.
TEST(LiftAngleTable, HoldsTheNineBreakpointsInRadians) {
    const int degrees[9] = {-180, -60, -30, -2, 10, 15, 50, 90, 180};
    const frame::LiftAngleTable &t = FilledTable();
    ASSERT_TRUE(t.filled);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(t.aoa[k], degrees[k] * kDeg) << k;
}

// Every half degree from -180 to 180, 721 angles at Mach 0.3, must give exactly zero lift and
// moment.
TEST(LiftCoefficients, LiftAndMomentAreZeroOverTheWholeRange) {
    for (double deg = -180; deg <= 180; deg += 0.5) {
        const Coefficients c = Vertical(deg * kDeg, 0.3);
        EXPECT_EQ(c.cl, 0.0) << deg;
        EXPECT_EQ(c.cm, 0.0) << deg;
    }
    // Angles beyond the table take the value at its nearer end.
    EXPECT_EQ(Vertical(270 * kDeg, 0.3).cl, 0.0);
}

// 8 angles times 7 Mach numbers times both functions gives 112 coefficient sets, infinities and
// NaN included, and every value in each must be finite.
TEST(LiftCoefficients, AreFiniteForEveryAngleAndMachNumber) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    for (double aoa : {-inf, -1e308, -4.0, 0.0, 4.0, 1e308, inf, nan})
        for (double mach : {-inf, -1.0, 0.3, 1.05, 1e308, inf, nan})
            for (const Coefficients &c : {Vertical(aoa, mach), Horizontal(aoa, mach)}) {
                EXPECT_TRUE(std::isfinite(c.cl)) << aoa << " " << mach;
                EXPECT_TRUE(std::isfinite(c.cm)) << aoa << " " << mach;
                EXPECT_TRUE(std::isfinite(c.cd)) << aoa << " " << mach;
            }
}

// The journal is cleared for each Mach number so that its first two entries are this call's host
// requests. The expected sum is grouped as (induced + 0.95) + wave because the comparison is exact
// and floating-point addition depends on order.
TEST(LiftCoefficients, DragIsBaseDragPlusInducedPlusWaveDrag) {
    host::Simulation sim;  // oapiGetWaveDrag and oapiGetInducedDrag come from the host
    sim.EnableJournal(true);
    for (double mach : {0.0, 0.5, 0.75, 0.9, 1.0, 1.05, 1.1, 2.0, 5.0}) {
        sim.Journal()->Clear();
        const Coefficients c = Vertical(5 * kDeg, mach);
        const double wave = oapiGetWaveDrag(mach, 0.75, 1.0, 1.1, 0.04);
        const double induced = oapiGetInducedDrag(0.0, 1.5, 0.7);
        EXPECT_EQ(c.cd, (induced + 0.95) + wave) << mach;
        // The wave drag is asked for before the induced drag.
        const auto &calls = sim.Journal()->Entries();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0].call.rfind("oapiGetWaveDrag(", 0), 0u);
        // 0.7 appears with 17 significant digits in the journal's text of the call.
        EXPECT_EQ(calls[1].call, "oapiGetInducedDrag(0, 1.5, 0.69999999999999996)");
    }
    EXPECT_EQ(Vertical(0, 0.5).cd, 0.95);
    EXPECT_DOUBLE_EQ(Vertical(0, 1.0).cd, 0.99);
}

// The two angles fall in segments 0 and 5, yet the drag must match, and the horizontal function
// must give the same three values as the vertical one.
TEST(LiftCoefficients, DragDependsOnMachAloneAndBothFunctionsAgree) {
    for (double mach : {0.2, 0.95, 3.0}) {
        const Coefficients a = Vertical(-170 * kDeg, mach);
        const Coefficients b = Vertical(45 * kDeg, mach);
        const Coefficients h = Horizontal(45 * kDeg, mach);
        EXPECT_EQ(a.cd, b.cd);
        EXPECT_EQ(h.cl, b.cl);
        EXPECT_EQ(h.cm, b.cm);
        EXPECT_EQ(h.cd, b.cd);
    }
}

TEST(LiftAngleTable, EachFunctionFillsOnlyItsOwnTable) {
    // Earlier tests in the same process may already have filled the horizontal table, so only a
    // change in its flag is checked.
    const bool horizontalBefore = frame::HorizontalLiftTable().filled;
    Vertical(0.1, 0.1);
    EXPECT_TRUE(frame::VerticalLiftTable().filled);
    EXPECT_EQ(frame::HorizontalLiftTable().filled, horizontalBefore);
    Horizontal(0.1, 0.1);
    EXPECT_TRUE(frame::HorizontalLiftTable().filled);
}

}  // namespace
