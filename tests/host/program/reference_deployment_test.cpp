// The reference deployment, watched from the host: the road of the release
// step by step, the group at the end, the nadir pointing, and runs saved on
// the way and resumed. A step of 1 s keeps the runs short.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "in_process_run.h"
#include "program/scenario_run.h"
#include "support/host_fixture.h"
#include "world/rotation.h"

namespace {

const char kStep[] = "1";      // [s]
const double kStepLength = 1;  // [s]
// The reference orbit: circular, 6921 km from the Earth's centre.
const double kOrbitRadius = 6921000;  // [m]
const double kMu = 3.98600439969e14;    // [m^3/s^2]

// The main job in-process, in a scratch folder, with the build tree as the
// installation.
using MainJob = testing_support::InProcessRun;

class ReferenceDeployment : public ::testing::Test {
protected:
    testing_support::ScratchDirectory scratch;  // the working folder, for the saved scenarios
};

TEST_F(ReferenceDeployment, HangsEachSatelliteMirrorToItsNeighbourWithItsArrayTowardTheStacksCentrePlane) {
    MainJob job({});
    std::string error;
    ASSERT_TRUE(job.Load(&error)) << error;
    const host::SimVessel *stack = job.Sim().FindVessel("Stack");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->Parent(), job.Sim().FindVessel("Launcher"));
    const MATRIX3 &frame = stack->Attitude().Matrix();
    auto inStack = [&](const VECTOR3 &global) { return host::Mul(frame, global); };
    for (int i = 0; i < 60; ++i) {
        const host::SimVessel &sat = *job.Sim().Vessels()[2 + i];
        ASSERT_EQ(sat.Parent(), stack) << sat.Name();
        EXPECT_EQ(sat.ParentLink()->mate, stack->AttachmentAt(false, i)) << sat.Name();
        EXPECT_EQ(sat.ClassName(), i % 2 == 0 ? "quorvane_odd" : "quorvane_even") << sat.Name();
        // The array's first hinge, in the stack's frame, lies nearer the centre plane x = 0 than the satellite.
        const host::Affine hinge = sat.GroupTransform(0, 0);
        const VECTOR3 hingeG = sat.RelPos() + host::TMul(sat.Attitude().Matrix(), hinge.Apply(_V(-0.83, 0.102, 0)));
        const VECTOR3 hingeS = inStack(hingeG - stack->RelPos()), centreS = inStack(sat.RelPos() - stack->RelPos());
        EXPECT_LT(std::fabs(hingeS.x), std::fabs(centreS.x)) << sat.Name();
        // Mirror to the neighbour across the plane: the body x axes point away from it, each on its side.
        const double side = i % 2 == 0 ? 1.0 : -1.0;
        EXPECT_NEAR(inStack(host::Row(sat.Attitude().Matrix(), 0)).x, side, 1e-12) << sat.Name();
        EXPECT_NEAR(centreS.x, 0.938 * side, 1e-9) << sat.Name();
    }
}

TEST_F(ReferenceDeployment, GoesTheRoadFromTheLaunchVehicleToSixtyPointingSatellites) {
    MainJob job({"--dt", kStep});
    std::string error;
    ASSERT_TRUE(job.Run(&error)) << error;
    const host::DeploymentFigures &f = job.Figures();

    // The stack: let go by the script in the post-step phase of the step that starts at 10 s, from its place
    // at that start, where it stays for the step while the stage flies on; it releases its satellites in the
    // next step's pre-step and is removed exactly one step later.
    ASSERT_EQ(f.stacks.size(), 1u);
    const host::StackRecord &stack = f.stacks[0];
    EXPECT_EQ(stack.carrier, "Launcher");
    ASSERT_TRUE(stack.letGo.seen && stack.release.seen && stack.removal.seen);
    EXPECT_EQ(stack.letGo.time, 10.0);
    EXPECT_EQ(stack.letGo.step, 11u);
    EXPECT_TRUE(stack.letGoInPostStep);
    ASSERT_TRUE(stack.hasPlaceAfterLetGo);
    // Held 4.5 m ahead on the stage's nose; the stage then flew one step of 7589.0 m/s.
    EXPECT_NEAR(stack.aheadOfCarrier, -(7588.9984 * kStepLength - 4.5), 0.05);
    EXPECT_EQ(stack.release.step, stack.letGo.step + 1) << "released in the first step without a carrier";
    EXPECT_EQ(stack.release.time, 11.0);
    EXPECT_EQ(stack.removal.step, stack.release.step + 1);
    EXPECT_EQ(stack.satellitesReleased, 60);
    EXPECT_EQ(job.Sim().FindVessel("Stack"), nullptr);

    ASSERT_EQ(f.satellites.size(), 60u);
    ASSERT_EQ(f.releaseOrder.size(), 60u);
    for (size_t i = 0; i < 60; ++i) {
        const host::SatelliteRecord &sat = f.satellites[i];
        SCOPED_TRACE(sat.name);
        EXPECT_EQ(f.releaseOrder[i], i) << "set free in the order of the points";
        EXPECT_EQ(sat.releasedBy, "Stack");
        EXPECT_EQ(sat.release.step, stack.release.step);
        const host::SimVessel *v = job.Sim().FindVessel(sat.name);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Parent(), nullptr) << "free";
        // Base speed 0.59 - 0.01 i and a random part below 0.005.
        EXPECT_GE(sat.separationSpeed, 0.59 - 0.01 * static_cast<double>(i) - 1e-9);
        EXPECT_LT(sat.separationSpeed, 0.59 - 0.01 * static_cast<double>(i) + 0.005);
        // Counting starts the step after the release is noticed; the first step that takes the count past
        // 2000 s activates the satellite, and the array is out 20 s later.
        ASSERT_TRUE(sat.activation.seen && sat.deployment.seen);
        const double counted = static_cast<double>(sat.activation.step - sat.release.step) * kStepLength;
        EXPECT_GT(counted, 2000.0);
        EXPECT_LE(counted - kStepLength, 2000.0);
        EXPECT_NEAR(sat.deployment.time - sat.activation.time, 20.0, 1e-9);
    }

    // At the end the group lies in the order of the separation speeds: the faster, the farther from the slowest.
    std::vector<size_t> bySpeed(60);
    for (size_t i = 0; i < 60; ++i) bySpeed[i] = i;
    std::sort(bySpeed.begin(), bySpeed.end(),
              [&](size_t a, size_t b) { return f.satellites[a].separationSpeed < f.satellites[b].separationSpeed; });
    const VECTOR3 slowest = job.Sim().FindVessel(f.satellites[bySpeed[0]].name)->RelPos();
    double previous = 0;
    for (size_t k = 1; k < 60; ++k) {
        const std::string &name = f.satellites[bySpeed[k]].name;
        const double d = length(job.Sim().FindVessel(name)->RelPos() - slowest);
        EXPECT_GT(d, previous) << name;
        previous = d;
    }
    ASSERT_TRUE(f.hasSpread);
    EXPECT_NEAR(f.spread, previous, 1e-6) << "the first and the last set free are the group's ends";
    // No two ever come closer than they stood on the stack (0.24 m apart along it).
    ASSERT_TRUE(f.hasClosest);
    EXPECT_GT(f.closestDistance, 0.24);

    // Nadir: exact right after the pre-step; at the end of a step off by the turn of the orbit in that step
    // (a little more where the separation has made the orbit faster: a tenth of a percent covers it).
    ASSERT_TRUE(f.hasPointing);
    EXPECT_LT(f.nadirErrorAfterPreStep, 1e-9);
    const double orbitRate = std::sqrt(kMu / (kOrbitRadius * kOrbitRadius * kOrbitRadius));  // [rad/s]
    EXPECT_LE(f.nadirErrorAtStepEnd, orbitRate * kStepLength * 1.001);
    EXPECT_GT(f.nadirErrorAtStepEnd, orbitRate * kStepLength * 0.999);
}

// ---- saved on the way and resumed ----

struct SavePoint {
    const char *name;
    const char *time;  // [s]
};
void PrintTo(const SavePoint &p, std::ostream *os) { *os << p.name; }

class ResumedDeployment : public ReferenceDeployment, public ::testing::WithParamInterface<SavePoint> {};

TEST_P(ResumedDeployment, EndsAsTheUninterruptedRun) {
    const SavePoint &p = GetParam();
    std::string error;
    MainJob whole({"--dt", kStep, "--event", std::string(p.time) + " save half.scn"});
    ASSERT_TRUE(whole.Run(&error)) << error;
    // The saved scenario names the release script, which runs again and lets go only of a stack still held.
    std::ifstream half("half.scn");
    const std::string saved((std::istreambuf_iterator<char>(half)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("\n  Script Quorvane/reference_deployment\n"), std::string::npos);
    MainJob resumed({"half.scn", "--report", "--dt", kStep, "--save", "resumed.scn"});
    ASSERT_TRUE(resumed.Run(&error)) << error;
    EXPECT_NEAR(resumed.Sim().Mjd(), whole.Sim().Mjd(), 1e-9) << "both end with the last array out";

    const std::map<std::string, testing_support::SavedBlock> a = testing_support::SavedShips(host::kReferenceScenarioSave),
                                                      b = testing_support::SavedShips("resumed.scn");
    ASSERT_EQ(a.size(), 61u);
    ASSERT_EQ(b.size(), a.size());
    for (const auto &[name, block] : a) {
        SCOPED_TRACE(name);
        ASSERT_EQ(b.count(name), 1u);
        const testing_support::SavedBlock &other = b.at(name);
        for (const char *key : {"SOLP", "DPLY", "PRPLEVEL"}) {
            EXPECT_EQ(other.lines.count(key), block.lines.count(key)) << key;
            if (block.lines.count(key) != 0 && other.lines.count(key) != 0) {
                EXPECT_EQ(other.lines.at(key), block.lines.at(key)) << key;
            }
        }
        EXPECT_LT(length(testing_support::SavedPosition(other) - testing_support::SavedPosition(block)), 0.01);
    }
}

// With steps of 1 s the script lets go in the step from 10 to 11 s, the
// stack sets the satellites free in the step from 11 to 12 s and is removed
// at the end of the one from 12 to 13 s.
INSTANTIATE_TEST_SUITE_P(Table, ResumedDeployment,
                         ::testing::Values(SavePoint{"before_the_release", "5"},
                                           SavePoint{"just_before_the_stage_lets_go", "10"},
                                           SavePoint{"between_release_and_removal", "12"},
                                           SavePoint{"counting", "1000"}, SavePoint{"arrays_unfolding", "2021"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Saved once the stage has let go and before the stack has set its
// satellites free, the scenario resumes as the simulator resumes it: the
// satellites have had no state update in the new session, so the stack's
// first try detaches nothing and it sets them free one step later, with
// other random parts (the seed starts again). Every satellite still leaves
// in order, and the group ends almost where the whole run's did.
TEST_F(ReferenceDeployment, ASaveBetweenTheLetGoAndTheReleaseReleasesOneStepLaterWhenResumed) {
    std::string error;
    MainJob whole({"--dt", kStep, "--event", "11 save half.scn"});
    ASSERT_TRUE(whole.Run(&error)) << error;
    const std::map<std::string, testing_support::SavedBlock> half = testing_support::SavedShips("half.scn");
    EXPECT_EQ(half.at("Stack").lines.count("ATTACHED"), 0u) << "let go";
    EXPECT_EQ(half.at("Stack").lines.at("DPLY"), "0");
    EXPECT_EQ(half.at("QS-00").lines.at("ATTACHED"), "0:0,Stack") << "not yet set free";

    MainJob resumed({"half.scn", "--report", "--dt", kStep, "--save", "resumed.scn"});
    ASSERT_TRUE(resumed.Run(&error)) << error;
    const host::DeploymentFigures &f = resumed.Figures();
    ASSERT_EQ(f.stacks.size(), 1u);
    EXPECT_EQ(f.stacks[0].release.step, 2u) << "the first try finds every satellite without a state update";
    EXPECT_EQ(f.stacks[0].removal.step, 3u);
    EXPECT_EQ(f.stacks[0].satellitesReleased, 60);
    for (size_t i = 0; i < 60; ++i) {
        EXPECT_GE(f.satellites[i].separationSpeed, 0.59 - 0.01 * static_cast<double>(i) - 1e-9) << i;
        EXPECT_LT(f.satellites[i].separationSpeed, 0.59 - 0.01 * static_cast<double>(i) + 0.005) << i;
    }
    // Set free a step later, at speeds whose random parts differ by less than 0.005 m/s: each ends in the
    // same state, and the group spreads as far within a few per cent.
    const std::map<std::string, testing_support::SavedBlock> a = testing_support::SavedShips(host::kReferenceScenarioSave),
                                                               b = testing_support::SavedShips("resumed.scn");
    ASSERT_EQ(b.size(), a.size());
    for (const auto &[name, block] : a) {
        SCOPED_TRACE(name);
        ASSERT_EQ(b.count(name), 1u);
        for (const char *key : {"SOLP", "DPLY"}) {
            if (block.lines.count(key) != 0) {
                EXPECT_EQ(b.at(name).lines.at(key), block.lines.at(key)) << key;
            }
        }
    }
    ASSERT_TRUE(f.hasSpread && whole.Figures().hasSpread);
    EXPECT_NEAR(f.spread / whole.Figures().spread, 1.0, 0.05);
}

}  // namespace
