// The frame as the simulator runs it (world/simulation.h), fact by fact:
// what the callbacks, the script's turn and the host's own lists see in each
// phase, and how a detach acts in each. Each case names the fact it pins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "frame_probe.h"
#include "world/host_log.h"
#include "world/rotation.h"

using testing_support::ProbeLine;

namespace {

const double kStep = 0.1;  // [s]
const double kStartMjd = 58849.5;

void ExpectSame(const VECTOR3 &a, const VECTOR3 &b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

void ExpectNear(const VECTOR3 &a, const VECTOR3 &b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// What a hook in the post-step phase (where the simulator runs a scenario's
// script) sees of the vessel P, written to the log after the post-steps'.
class Looker : public host::PostStepHook {
public:
    explicit Looker(host::SimVessel *&v) : v_(v) {}
    void PostStep(host::Simulation &sim) override {
        VESSELSTATUS s;
        v_->Interface()->GetStatus(s);
        seenPos = s.rpos;
        seenTime = oapiGetSimTime();
        seenMjd = oapiGetSimMJD();
        phase = sim.CurrentPhase();
        host::HostLog::Instance().Write("P hook");
    }
    VECTOR3 seenPos = {{0, 0, 0}};
    double seenTime = -1, seenMjd = 0;
    host::Simulation::Phase phase = host::Simulation::Phase::BetweenSteps;

private:
    host::SimVessel *&v_;
};

// A frame of one probe P (and what a case adds), with a hook watching.
class Frame : public testing_support::FrameProbeTest {
public:
    void SetUp() override {
        FrameProbeTest::SetUp();
        sim->SetStartMjd(kStartMjd);
    }
    host::SimVessel *p = nullptr;
};

struct PhaseFact {
    const char *name;
    std::vector<std::string> probeLines;  // P's PROBE lines
    // Checked after one step, with P's state at its start (now: the frame's end).
    std::function<void(Frame &, host::SimVessel &p, const host::Motion &start, const std::vector<ProbeLine> &seen,
                       const Looker &hook)>
        check;
};
void PrintTo(const PhaseFact &f, std::ostream *os) { *os << f.name; }

class FramePhases : public Frame, public ::testing::WithParamInterface<PhaseFact> {};

TEST_P(FramePhases, AsTheSimulatorRunsThem) {
    p = &Probe("P", GetParam().probeLines);
    p->SetAngularVel(_V(0.01, 0, 0));  // turning, so that attitude and rotation change in a step
    Finish();
    host::HostLog::Instance().Clear();  // the frame's lines alone
    Looker hook(p);
    sim->AddPostStepHook(&hook);
    const host::Motion start = p->Now();
    sim->Step(kStep);
    const std::vector<ProbeLine> seen = Seen();
    GetParam().check(*this, *p, start, seen, hook);
}

const PhaseFact kPhaseFacts[] = {
    {"pre_steps_see_the_step_start_as_arguments_and_through_the_interface", {},
     [](Frame &, host::SimVessel &, const host::Motion &start, const std::vector<ProbeLine> &seen, const Looker &) {
         ASSERT_EQ(seen[0].phase, "pre");
         EXPECT_EQ(seen[0].Value("arg_t"), 0.0);
         EXPECT_EQ(seen[0].Value("arg_mjd"), kStartMjd);
         EXPECT_EQ(seen[0].Value("time"), 0.0);
         ExpectSame(seen[0].Vector("pos"), start.rpos);
     }},
    {"post_steps_get_the_step_end_as_arguments", {},
     [](Frame &, host::SimVessel &, const host::Motion &, const std::vector<ProbeLine> &seen, const Looker &) {
         ASSERT_EQ(seen[1].phase, "post");
         EXPECT_EQ(seen[1].Value("arg_t"), kStep);
         EXPECT_EQ(seen[1].Value("arg_mjd"), kStartMjd + kStep / 86400.0);
     }},
    {"post_steps_see_the_step_start_through_the_interface", {},
     [](Frame &, host::SimVessel &p, const host::Motion &start, const std::vector<ProbeLine> &seen, const Looker &) {
         ASSERT_EQ(seen[1].phase, "post");
         EXPECT_EQ(seen[1].Value("time"), 0.0) << "oapiGetSimTime";
         EXPECT_EQ(seen[1].Value("mjd"), kStartMjd) << "oapiGetSimMJD";
         ExpectSame(seen[1].Vector("pos"), start.rpos);
         ExpectSame(seen[1].Vector("vel"), start.rvel);
         // The Earth where it stood at the step's start: it has moved on since.
         ExpectSame(seen[1].Vector("gpos"), host::EnvironmentAt(kStartMjd).earthPos + start.rpos);
         ExpectSame(seen[1].Vector("avel"), start.avel);
         EXPECT_NE(p.RelPos().y, start.rpos.y) << "the new state took effect at the frame's end";
     }},
    {"the_scripts_turn_comes_after_the_post_steps_with_the_same_view", {},
     [](Frame &f, host::SimVessel &, const host::Motion &start, const std::vector<ProbeLine> &, const Looker &hook) {
         EXPECT_THAT(f.ProbeLog(), ::testing::ElementsAre(::testing::StartsWith("P pre "),
                                                          ::testing::StartsWith("P post "), "P hook"));
         EXPECT_EQ(hook.phase, host::Simulation::Phase::PostSteps);
         EXPECT_EQ(hook.seenTime, 0.0);
         EXPECT_EQ(hook.seenMjd, kStartMjd);
         ExpectSame(hook.seenPos, start.rpos);
     }},
    {"rotation_set_in_a_post_step_is_lost_at_the_swap", {"PROBE spin_in_post"},
     [](Frame &, host::SimVessel &p, const host::Motion &start, const std::vector<ProbeLine> &, const Looker &) {
         ExpectSame(p.AngularVel(), start.avel);  // torque-free about a principal axis: unchanged by the update
     }},
    {"attitude_set_in_a_post_step_is_lost_at_the_swap", {"PROBE turn_in_post"},
     [](Frame &, host::SimVessel &p, const host::Motion &start, const std::vector<ProbeLine> &, const Looker &) {
         // The update turned it by its rate for one step, nothing more.
         const VECTOR3 turned = p.Attitude().Angles() - start.attitude.Angles();
         EXPECT_NEAR(turned.x, 0.01 * kStep, 1e-12);
         EXPECT_NEAR(turned.z, 0.0, 1e-12);
         ExpectSame(p.AngularVel(), start.avel);
     }},
    {"a_position_set_in_a_post_step_stands_and_the_vessel_does_not_advance", {"PROBE move_in_post"},
     [](Frame &, host::SimVessel &p, const host::Motion &start, const std::vector<ProbeLine> &, const Looker &) {
         ExpectSame(p.RelPos(), start.rpos + _V(1000, 0, 0));
         ExpectSame(p.RelVel(), start.rvel);
     }},
    {"the_clock_advances_at_the_end", {},
     [](Frame &f, host::SimVessel &, const host::Motion &, const std::vector<ProbeLine> &seen, const Looker &) {
         EXPECT_EQ(seen[1].Value("time"), 0.0);
         EXPECT_EQ(f.sim->SimTime(), kStep);
         EXPECT_EQ(f.sim->CurrentPhase(), host::Simulation::Phase::BetweenSteps);
     }},
};

INSTANTIATE_TEST_SUITE_P(Facts, FramePhases, ::testing::ValuesIn(kPhaseFacts),
                         [](const auto &info) { return std::string(info.param.name); });

// Removal comes after the post-step phase and before the new states.
class RemovalWatch : public host::StepObserver {
public:
    void Removing(const host::Simulation &sim, const host::SimVessel &v) override {
        phase = sim.CurrentPhase();
        pos = v.RelPos();
    }
    host::Simulation::Phase phase = host::Simulation::Phase::BetweenSteps;
    VECTOR3 pos = {{0, 0, 0}};
};

TEST_F(Frame, DeletedVesselsGoAfterThePostStepPhaseBeforeTheNewStatesTakeEffect) {
    p = &Probe("P", {"PROBE delete_in_pre"});
    Probe("Q");
    Finish();
    RemovalWatch watch;
    sim->AddObserver(&watch);
    const VECTOR3 start = p->RelPos();
    sim->Step(kStep);
    EXPECT_EQ(watch.phase, host::Simulation::Phase::PostSteps);
    ExpectSame(watch.pos, start);
    EXPECT_EQ(sim->FindVessel("P"), nullptr);
    EXPECT_EQ(Seen("P", "post").size(), 1u) << "its post-step ran in the frame it asked in";
    sim->RemoveObserver(&watch);
}

// ---- detaching ----

struct DetachFact {
    const char *name;
    std::function<void(Frame &)> check;
};
void PrintTo(const DetachFact &f, std::ostream *os) { *os << f.name; }

class Detaching : public Frame, public ::testing::WithParamInterface<DetachFact> {};

TEST_P(Detaching, AsTheSimulatorDoes) { GetParam().check(*this); }

// P carries C on its nose, and C carries G on its own.
struct Stack3 {
    host::SimVessel *p, *c, *g;
};
Stack3 MakeStack(Frame &f, const std::vector<std::string> &parentLines, const std::vector<std::string> &childLines = {}) {
    Stack3 s;
    s.p = &f.Probe("P", parentLines);
    std::vector<std::string> c = {"ATTACHED 0:0,P"};
    c.insert(c.end(), childLines.begin(), childLines.end());
    s.c = &f.Probe("C", c);
    s.g = &f.Probe("G", {"ATTACHED 0:0,C"});
    f.Finish();
    return s;
}

const DetachFact kDetachFacts[] = {
    {"refused_for_a_child_before_its_first_state_update",
     [](Frame &f) {
         Stack3 s = MakeStack(f, {"PROBE release_in_pre 0.5"});
         EXPECT_FALSE(f.sim->DetachChild(s.p->AttachmentAt(false, 0), 0.5));
         f.sim->Step(kStep);
         EXPECT_EQ(s.c->Parent(), s.p) << "the pre-step of the first frame detaches nothing";
         f.sim->Step(kStep);
         EXPECT_EQ(s.c->Parent(), nullptr) << "the second one does";
         EXPECT_THAT(f.ProbeLog(), ::testing::Contains("P detach 0"));
         EXPECT_THAT(f.ProbeLog(), ::testing::Contains("P detach 1"));
     }},
    {"from_a_post_step_the_child_leaves_from_the_step_start_and_stays_there_for_the_frame",
     [](Frame &f) {
         Stack3 s = MakeStack(f, {});
         f.sim->Step(kStep);
         // Armed now: the next post-step lets go.
         struct Release : host::PostStepHook {
             host::Attachment *point;
             void PostStep(host::Simulation &sim) override { ASSERT_TRUE(sim.DetachChild(point, 0.5)); }
         } release;
         release.point = s.p->AttachmentAt(false, 0);
         f.sim->AddPostStepHook(&release);
         const host::Motion c0 = s.c->Now(), g0 = s.g->Now(), p0 = s.p->Now();
         f.sim->Step(kStep);
         f.sim->RemovePostStepHook(&release);
         ExpectSame(s.c->RelPos(), c0.rpos);
         ExpectNear(s.c->RelVel() - p0.rvel, host::TMul(p0.attitude.Matrix(), _V(0, 0, 1)) * 0.5, 1e-12);
         EXPECT_NE(s.p->RelPos().y, p0.rpos.y) << "the parent went on";
         // The child's own child was placed on it again: it stays with it.
         EXPECT_EQ(s.g->Parent(), s.c);
         ExpectSame(s.g->RelPos(), g0.rpos);
         ExpectSame(s.g->RelVel(), s.c->RelVel());
     }},
    {"the_rotation_of_the_parent_gives_the_child_the_velocity_of_its_centre",
     [](Frame &f) {
         Stack3 s = MakeStack(f, {});
         s.p->SetAngularVel(_V(0.3, 0, 0));
         f.sim->Step(kStep);
         const VECTOR3 omega = host::TMul(s.p->Attitude().Matrix(), s.p->AngularVel());
         const VECTOR3 centre = s.c->RelPos() - s.p->RelPos();
         const VECTOR3 dir = host::TMul(s.p->Attitude().Matrix(), _V(0, 0, 1));
         const VECTOR3 before = s.c->RelVel();
         ASSERT_TRUE(f.sim->DetachChild(s.p->AttachmentAt(false, 0), 0.2));
         // The child's centre is 3 m from P's (the nose at 2 m, C's tail at -1 m); the point is 2 m out.
         ExpectNear(s.c->RelVel() - before, host::PointVelocity(omega, centre) + dir * 0.2, 1e-12);
         EXPECT_NEAR(length(centre), 3.0, 1e-9);
     }},
    {"an_attached_child_moves_with_its_parents_velocity_only",
     [](Frame &f) {
         Stack3 s = MakeStack(f, {});
         s.p->SetAngularVel(_V(0.3, 0, 0));
         f.sim->Step(kStep);
         ExpectSame(s.c->RelVel(), s.p->RelVel());
         ExpectSame(s.g->RelVel(), s.p->RelVel());
     }},
};

INSTANTIATE_TEST_SUITE_P(Facts, Detaching, ::testing::ValuesIn(kDetachFacts),
                         [](const auto &info) { return std::string(info.param.name); });

// A chain of detaches in one phase, each child letting go of its own, costs
// time in proportion to the chain (bench/deployment_bench.cpp measures it):
// every vessel ends placed where it belongs.
TEST_F(Frame, AChainOfDetachesInOnePhaseLeavesEveryVesselPlaced) {
    const int kDepth = 200;
    Probe("V0", {"PROBE release_in_pre 0.1"});
    for (int i = 1; i < kDepth; ++i)
        Probe("V" + std::to_string(i), {"ATTACHED 0:0,V" + std::to_string(i - 1), "PROBE release_in_pre 0.1"});
    Probe("Last", {"ATTACHED 0:0,V" + std::to_string(kDepth - 1)});
    Probe("Tail", {"ATTACHED 0:0,Last"});
    Finish();
    sim->Step(kStep);
    const size_t from = LogSize();
    sim->Step(kStep);  // each lets go of the next in its pre-step, top down
    const host::SimVessel &last = *sim->FindVessel("Last"), &tail = *sim->FindVessel("Tail");
    for (int i = 1; i < kDepth; ++i) ASSERT_EQ(sim->FindVessel("V" + std::to_string(i))->Parent(), nullptr) << i;
    EXPECT_EQ(last.Parent(), nullptr);
    EXPECT_EQ(tail.Parent(), &last);
    EXPECT_NEAR(length(tail.RelPos() - last.RelPos()), 3.0, 1e-6);
    ExpectSame(tail.RelVel(), last.RelVel());
    // What the last one read in its post-step of that frame: itself free, its tail still on it.
    const std::vector<ProbeLine> post = Seen("Tail", "post", from);
    ASSERT_EQ(post.size(), 1u);
    const std::vector<ProbeLine> lastPost = Seen("Last", "post", from);
    ExpectSame(post[0].Vector("vel"), lastPost[0].Vector("vel"));
}

}  // namespace
