// The satellites' tracks in the reference orbit's rotating frame: the frame's
// axes, the tracks of the reference deployment against the relative motion
// that orbital mechanics predicts, their sampling, and the closest pair.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "deployment_run.h"
#include "pictures/deployment_tracks.h"

namespace {

const double kMu = 3.98600439969e14;  // [m^3/s^2]

struct FrameCase {
    const char *name;
    VECTOR3 offset;  // from the reference, in the global frame [m]
    host::OrbitFramePosition expected;
};
void PrintTo(const FrameCase &c, std::ostream *os) { *os << c.name; }

class OrbitFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(OrbitFrame, ResolvesAnOffsetAlongTrackRadialAndCrossTrack) {
    // On a circular orbit in the y-z plane at (0, r, 0), flying along +z:
    // ahead is +z, away from the Earth +y, and r x v points along +x.
    const VECTOR3 ref = _V(0, 6921e3, 0), vel = _V(0, 0, 7589);
    const host::OrbitFramePosition p = host::InOrbitFrame(ref + GetParam().offset, ref, vel);
    EXPECT_NEAR(p.alongTrack, GetParam().expected.alongTrack, 1e-9);
    EXPECT_NEAR(p.radial, GetParam().expected.radial, 1e-9);
    EXPECT_NEAR(p.crossTrack, GetParam().expected.crossTrack, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, OrbitFrame,
                         ::testing::Values(FrameCase{"ahead", _V(0, 0, 5), {5, 0, 0}},
                                           FrameCase{"above", _V(0, 7, 0), {0, 7, 0}},
                                           FrameCase{"across", _V(-3, 0, 0), {0, 0, -3}},
                                           FrameCase{"behind_below_across", _V(2, -1, -4), {-4, -1, 2}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OrbitFrame, TurnsWithTheReference) {
    // A quarter of an orbit on: ahead is now -y, outward +z.
    const VECTOR3 ref = _V(0, 0, 6921e3), vel = _V(0, -7589, 0);
    const host::OrbitFramePosition p = host::InOrbitFrame(ref + _V(1, -2, 3), ref, vel);
    EXPECT_NEAR(p.alongTrack, 2, 1e-9);
    EXPECT_NEAR(p.radial, 3, 1e-9);
    EXPECT_NEAR(p.crossTrack, 1, 1e-9);
}

class ReferenceDeploymentTracks : public ::testing::Test {
protected:
    // Hill's equations hold for the Earth's point mass alone: the air and the
    // tides move every satellite by centimetres from the reference circle.
    static void SetUpTestSuite() { run_ = new testing_support::DeploymentRun("0.5", "400", true); }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static testing_support::DeploymentRun *run_;
};
testing_support::DeploymentRun *ReferenceDeploymentTracks::run_ = nullptr;

TEST_F(ReferenceDeploymentTracks, HaveOneTrackPerSatelliteInReleaseOrder) {
    ASSERT_EQ(run_->error, "");
    const host::DeploymentTracks &tracks = run_->tracks;
    ASSERT_TRUE(tracks.HasRelease());
    EXPECT_EQ(tracks.StackName(), "Stack");
    // Let go by the script in the frame that starts at 10 s, the stack sets them free in the next one.
    EXPECT_NEAR(tracks.ReleaseTime(), 10.5, 1e-9);
    ASSERT_EQ(tracks.Tracks().size(), 60u);
    // The stack sets its satellites free in the order of its points, QS-00 first.
    for (int k = 0; k < 60; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "QS-%02d", k);
        EXPECT_EQ(tracks.Tracks()[k].name, name);
        EXPECT_EQ(tracks.Tracks()[k].className, k % 2 == 0 ? "quorvane_odd" : "quorvane_even") << name;
    }
}

TEST_F(ReferenceDeploymentTracks, AreSampledAtFixedIntervalsAndEndAtTheLastStep) {
    ASSERT_EQ(run_->error, "");
    const double end = run_->run->Sim().SimTime();
    for (const host::SatelliteTrack &t : run_->tracks.Tracks()) {
        ASSERT_EQ(t.times.size(), t.points.size());
        ASSERT_GE(t.times.size(), 3u);
        EXPECT_NEAR(t.times.front(), 10.5, 1e-9) << t.name << ": from its release";
        for (size_t i = 1; i + 1 < t.times.size(); ++i) EXPECT_NEAR(t.times[i] - t.times[i - 1], 5.0, 1e-6) << t.name << " " << i;
        EXPECT_NEAR(t.times.back(), end, 1e-9) << t.name << ": to the end";
        EXPECT_TRUE(t.present);
    }
}

// Clohessy-Wiltshire: relative motion in the orbit plane near a circular
// orbit of angular rate n, x radial and y along track, from (x0, y0) with
// velocities (vx, vy) after a time t.
struct InPlane {
    double x, y;
};
InPlane Relative(double n, double t, double x0, double y0, double vx, double vy) {
    const double s = std::sin(n * t), c = std::cos(n * t);
    return {(4 - 3 * c) * x0 + s / n * vx + 2 / n * (1 - c) * vy,
            6 * (s - n * t) * x0 + y0 - 2 / n * (1 - c) * vx + (4 * s - 3 * n * t) / n * vy};
}

TEST_F(ReferenceDeploymentTracks, FollowTheRelativeMotionOfANearbyCircularOrbit) {
    // The satellites' velocities after the release, found from their first
    // two samples, predict where they are at the end: a wrong axis, sign or
    // reference would miss by metres.
    ASSERT_EQ(run_->error, "");
    const double n = std::sqrt(kMu / std::pow(6921e3, 3));
    for (const host::SatelliteTrack &t : run_->tracks.Tracks()) {
        ASSERT_GE(t.points.size(), 3u);
        const host::OrbitFramePosition &p0 = t.points[0], &p1 = t.points[1], &last = t.points.back();
        const double tau = t.times[1] - t.times[0], end = t.times.back() - t.times[0];
        // The motion is linear in the velocities: two unit responses give them.
        const InPlane base = Relative(n, tau, p0.radial, p0.alongTrack, 0, 0);
        const InPlane ex = Relative(n, tau, 0, 0, 1, 0), ey = Relative(n, tau, 0, 0, 0, 1);
        const double dx = p1.radial - base.x, dy = p1.alongTrack - base.y;
        const double det = ex.x * ey.y - ey.x * ex.y;
        const double vx = (dx * ey.y - ey.x * dy) / det, vy = (ex.x * dy - dx * ex.y) / det;
        const InPlane predicted = Relative(n, end, p0.radial, p0.alongTrack, vx, vy);
        EXPECT_NEAR(last.radial, predicted.x, 0.05) << t.name;
        EXPECT_NEAR(last.alongTrack, predicted.y, 0.05) << t.name;
        EXPECT_GT(vy, 0.0) << t.name << ": set free forward";
        EXPECT_LT(std::abs(last.crossTrack), 2.0) << t.name << ": no push across the orbit";
    }
    // The first set free is the fastest: highest above the reference at the end.
    EXPECT_GT(run_->tracks.Tracks().front().points.back().radial, run_->tracks.Tracks().back().points.back().radial + 50);
}

TEST_F(ReferenceDeploymentTracks, TakeTheClosestPairAtTheEndOfEveryStepAfterTheRelease) {
    ASSERT_EQ(run_->error, "");
    const std::vector<host::ClosestPairSample> &closest = run_->tracks.ClosestPair();
    // From the step of the release (it ends at 11 s) to the end, one sample a step.
    ASSERT_EQ(closest.size(), static_cast<size_t>((run_->run->Sim().SimTime() - 10.5) / 0.5 + 0.5));
    EXPECT_NEAR(closest.front().time, 11.0, 1e-9);
    for (size_t i = 1; i < closest.size(); ++i) {
        EXPECT_NEAR(closest[i].time - closest[i - 1].time, 0.5, 1e-9);
        EXPECT_GT(closest[i].distance, 0);
    }
    // Right after the release they are as close as on the stack (0.24 m
    // apart in a column), and then they spread.
    EXPECT_NEAR(closest.front().distance, 0.24, 0.02);
    EXPECT_GT(closest.back().distance, 10 * closest.front().distance);
}

TEST(DeploymentTracks, SeeNothingInARunWithoutARelease) {
    testing_support::DeploymentRun before("0.5", "5");
    ASSERT_EQ(before.error, "");
    EXPECT_FALSE(before.tracks.HasRelease());
    EXPECT_TRUE(before.tracks.Tracks().empty());
    EXPECT_TRUE(before.tracks.ClosestPair().empty());
}

}  // namespace
