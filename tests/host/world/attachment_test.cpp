// Attachments: where a child is held, how it leaves, and what the host refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/text_patterns.h"
#include "world/rotation.h"
#include "world/sim_vessel.h"
#include "world/simulation.h"

namespace {

// Each entry is {points to a parent, position, direction, reference direction, name}. AttachmentAt
// counts each kind on its own, so the carrier's P is AttachmentAt(true, 0) and the payload's TOP
// is AttachmentAt(false, 0). Names other than carrier and payload resolve to null.
std::shared_ptr<const host::VesselClass> GenericClass(const std::string &name, std::string *) {
    auto cls = std::make_shared<host::VesselClass>();
    cls->name = name;
    cls->generic.hasMass = true;
    cls->generic.mass = 1000;
    if (name == "carrier") {
        cls->generic.attachments.push_back({false, _V(1, 0.5, 2), _V(0, 0, 1), _V(0, 1, 0), "C0"});
        cls->generic.attachments.push_back({false, _V(-1, 0, 0), _V(-1, 0, 0), _V(0, 0, 1), "C1"});
        cls->generic.attachments.push_back({true, _V(0, 0, -3), _V(0, 0, -1), _V(0, 1, 0), "P"});
    } else if (name == "payload") {
        cls->generic.attachments.push_back({true, _V(0.2, -0.1, 0.4), _V(0, -1, 0), _V(1, 0, 0), "EVEN"});
        cls->generic.attachments.push_back({false, _V(0, 1, 0), _V(0, 1, 0), _V(1, 0, 0), "TOP"});
    } else {
        return nullptr;
    }
    return cls;
}

class Attachments : public ::testing::Test {
protected:
    // The carrier is far from the origin, moving, tilted and spinning on all three axes, so a
    // mistake in any turn between frames shows up in the positions.
    void SetUp() override {
        sim.SetClassResolver(GenericClass);
        carrier = Make("Carrier", "carrier");
        payload = Make("Payload", "payload");
        carrier->SetRelPos(_V(7.0e6, 1.0e5, -2.0e5));
        carrier->SetRelVel(_V(-100, 7500, 30));
        carrier->SetAttitudeAngles(_V(0.4, -0.7, 2.1));
        carrier->SetAngularVel(_V(0.01, -0.02, 0.03));
    }
    host::SimVessel *Make(const std::string &name, const std::string &cls) {
        std::string error;
        host::SimVessel *v = sim.CreateVessel(name, cls, nullptr, &error);
        EXPECT_NE(v, nullptr) << error;
        return v;
    }
    // Turns an attachment point from the vessel's own frame into global axes through the attitude
    // matrix, then adds the vessel's position.
    VECTOR3 GlobalPoint(const host::SimVessel &v, const host::Attachment &a) {
        return v.RelPos() + host::TMul(v.Attitude().Matrix(), a.pos);
    }
    VECTOR3 GlobalDir(const host::SimVessel &v, const VECTOR3 &d) { return host::TMul(v.Attitude().Matrix(), d); }

    host::Simulation sim;
    host::SimVessel *carrier = nullptr;
    host::SimVessel *payload = nullptr;
};

// Compares one axis at a time, so a failure names the axis that is off.
void ExpectNear(const VECTOR3 &a, const VECTOR3 &b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Attaching puts the child's point on the parent's point, with its direction opposite to the
// parent's and its reference direction along the parent's. The payload then takes the carrier's
// velocity unchanged.
TEST_F(Attachments, ChildIsHeldPointOnPointFacingTheParentWithReferencesAligned) {
    host::Attachment *pp = carrier->AttachmentAt(false, 0);
    host::Attachment *cp = payload->AttachmentAt(true, 0);
    std::string error;
    ASSERT_TRUE(sim.Attach(pp, cp, &error)) << error;
    ExpectNear(GlobalPoint(*payload, *cp), GlobalPoint(*carrier, *pp), 1e-6);
    ExpectNear(GlobalDir(*payload, cp->dir), -GlobalDir(*carrier, pp->dir), 1e-12);
    ExpectNear(GlobalDir(*payload, cp->rot), GlobalDir(*carrier, pp->rot), 1e-12);
    // As in the simulator, a child moves with its parent's velocity alone,
    // even while the parent turns: its place follows the turn step by step.
    EXPECT_EQ(payload->RelVel().x, carrier->RelVel().x);
    EXPECT_EQ(payload->RelVel().y, carrier->RelVel().y);
    EXPECT_EQ(payload->RelVel().z, carrier->RelVel().z);
    // Half a second of the carrier's spin must leave the two points together to a micrometre.
    sim.Step(0.5);
    ExpectNear(GlobalPoint(*payload, *cp), GlobalPoint(*carrier, *pp), 1e-6);
    EXPECT_EQ(payload->Parent(), carrier);
    EXPECT_EQ(payload->AttachedAt(cp), carrier);
    EXPECT_EQ(carrier->AttachedAt(pp), payload);
}

// Fifty half-second steps, 25 s of flight and turning, show that no error builds up from step to
// step. This uses the C1 point, whose direction lies along -x.
TEST_F(Attachments, ChildStaysOnItsPointWhileTheParentFliesAndTurns) {
    ASSERT_TRUE(sim.Attach(carrier->AttachmentAt(false, 1), payload->AttachmentAt(true, 0), nullptr));
    for (int i = 0; i < 50; ++i) sim.Step(0.5);
    ExpectNear(GlobalPoint(*payload, *payload->AttachmentAt(true, 0)), GlobalPoint(*carrier, *carrier->AttachmentAt(false, 1)),
               1e-6);
    ExpectNear(GlobalDir(*payload, _V(0, -1, 0)), -GlobalDir(*carrier, _V(-1, 0, 0)), 1e-12);
}

TEST_F(Attachments, DetachGivesTheChildTheVelocityOfItsCentreAndItsSpeedAndTheParentNoRecoil) {
    host::Attachment *pp = carrier->AttachmentAt(false, 0);
    ASSERT_TRUE(sim.Attach(pp, payload->AttachmentAt(true, 0), nullptr));
    // A detach straight after attaching is refused; after one step it succeeds.
    EXPECT_FALSE(sim.DetachChild(pp, 0.59)) << "the child has had no state update yet";
    sim.Step(0.1);
    const VECTOR3 parentVel = carrier->RelVel();
    // The velocity of the child's centre on the turning carrier.
    const VECTOR3 omega = GlobalDir(*carrier, carrier->AngularVel());
    // PointVelocity, with the spin in global axes and the offset from carrier to payload, gives
    // the speed of the payload's centre on the turning carrier. The 0.59 detach speed is added
    // along the parent point's global direction.
    const VECTOR3 atCentre = parentVel + host::PointVelocity(omega, payload->RelPos() - carrier->RelPos());
    ASSERT_TRUE(sim.DetachChild(pp, 0.59));
    ExpectNear(payload->RelVel() - atCentre, GlobalDir(*carrier, pp->dir) * 0.59, 1e-9);
    // The carrier's velocity is compared exactly: a detach pushes only the child.
    EXPECT_EQ(carrier->RelVel().x, parentVel.x);
    EXPECT_EQ(carrier->RelVel().y, parentVel.y);
    EXPECT_EQ(carrier->RelVel().z, parentVel.z);
    EXPECT_EQ(payload->Parent(), nullptr);
    EXPECT_EQ(carrier->AttachedAt(pp), nullptr);
    EXPECT_FALSE(sim.DetachChild(pp, 1.0)) << "nothing left to detach";
}

// Order matters here. The first two attaches fail while nothing is held; after the valid one, C0
// is taken and the payload is a child for every later check.
TEST_F(Attachments, RefusesWhatCannotBe) {
    host::SimVessel *other = Make("Other", "payload");
    host::Attachment *c0 = carrier->AttachmentAt(false, 0);
    host::Attachment *c1 = carrier->AttachmentAt(false, 1);
    host::Attachment *payloadUp = payload->AttachmentAt(true, 0);
    std::string error;
    EXPECT_FALSE(sim.Attach(payloadUp, c0, &error)) << "kinds swapped";
    EXPECT_FALSE(sim.Attach(c0, nullptr, &error));
    ASSERT_TRUE(sim.Attach(c0, payloadUp, &error)) << error;
    EXPECT_FALSE(sim.Attach(c0, other->AttachmentAt(true, 0), &error)) << "point taken";
    EXPECT_THAT(error, ::testing::HasSubstr("already holds Payload"));
    EXPECT_FALSE(sim.Attach(c1, payloadUp, &error)) << "child already attached";
    // The carrier below its own payload would make a loop.
    EXPECT_FALSE(sim.Attach(payload->AttachmentAt(false, 0), carrier->AttachmentAt(true, 0), &error));
    EXPECT_THAT(error, ::testing::HasSubstr("below itself"));
}

TEST_F(Attachments, DestroyingAParentSetsItsChildrenFree) {
    ASSERT_TRUE(sim.Attach(carrier->AttachmentAt(false, 0), payload->AttachmentAt(true, 0), nullptr));
    // Destroying removes the carrier at once, unlike MarkForDeletion below, and frees the payload;
    // the step afterwards must still run with the payload alone.
    sim.DestroyVessel(carrier);
    EXPECT_EQ(payload->Parent(), nullptr);
    EXPECT_EQ(sim.Vessels().size(), 1u);
    sim.Step(1.0);  // flies on by itself
}

TEST_F(Attachments, ADeletedVesselGoesAtTheEndOfTheStep) {
    ASSERT_TRUE(sim.Attach(carrier->AttachmentAt(false, 0), payload->AttachmentAt(true, 0), nullptr));
    // A mark keeps the vessel in the list until the step ends. The step then removes it, forgets
    // its name and frees its child.
    carrier->MarkForDeletion();
    EXPECT_EQ(sim.Vessels().size(), 2u);
    sim.Step(0.1);
    EXPECT_EQ(sim.Vessels().size(), 1u);
    EXPECT_EQ(sim.FindVessel("Carrier"), nullptr);
    EXPECT_EQ(payload->Parent(), nullptr);
}

// "ATTACHED 0:1,Carrier" hangs Payload2 from the carrier's second holding point, C1. The link is
// made only in FinishCreation, after the vessel exists.
TEST_F(Attachments, ScenarioLinksAreResolvedByNameAndIndex) {
    std::vector<host::ScenarioLine> lines = {{3, "STATUS Orbiting Earth"}, {4, "ATTACHED 0:1,Carrier"}};
    host::ScenarioBlockReader block("links.scn", lines);
    std::string error;
    host::SimVessel *p2 = sim.CreateVessel("Payload2", "payload", &block, &error);
    ASSERT_NE(p2, nullptr) << error;
    ASSERT_TRUE(sim.FinishCreation(&error)) << error;
    EXPECT_EQ(p2->Parent(), carrier);
    EXPECT_EQ(carrier->AttachedAt(carrier->AttachmentAt(false, 1)), p2);

    std::vector<host::ScenarioLine> bad = {{9, "ATTACHED 0:0,Nobody"}};
    host::ScenarioBlockReader badBlock("links.scn", bad);
    ASSERT_NE(sim.CreateVessel("Payload3", "payload", &badBlock, &error), nullptr);
    EXPECT_FALSE(sim.FinishCreation(&error));
    // An unknown parent fails in FinishCreation, and the error carries the file name and line
    // number the reader was given.
    EXPECT_EQ(error, "links.scn:9: Payload3 is attached to unknown vessel Nobody");
}

// Each payload hangs on the one before: resolving, placing, stepping and
// destroying a chain this deep uses no recursion per link (30,000 links
// overflowed the call stack) and no walk of the whole chain per link.
TEST_F(Attachments, AChainThirtyThousandDeepIsResolvedPlacedSteppedAndDestroyed) {
    // Each new payload's block names the one above it, so the chain is built from the top and
    // linked only in FinishCreation.
    const int kDepth = 30000;
    std::string above = "Payload", error;
    ASSERT_TRUE(sim.Attach(carrier->AttachmentAt(false, 0), payload->AttachmentAt(true, 0), &error)) << error;
    host::SimVessel *deepest = payload;
    for (int i = 0; i < kDepth; ++i) {
        // The line numbers run from 1 upward, so an error would point to the block that caused it.
        host::ScenarioBlockReader block("chain.scn", {{i + 1, "ATTACHED 0:0," + above}});
        above = "P" + std::to_string(i);
        deepest = sim.CreateVessel(above, "payload", &block, &error);
        ASSERT_NE(deepest, nullptr) << error;
    }
    ASSERT_TRUE(sim.FinishCreation(&error)) << error;
    // A payload on a payload is turned as the one below it, its point on the
    // other's TOP point: every link the same step further.
    const VECTOR3 link = _V(0, 1, 0) - _V(0.2, -0.1, 0.4);
    ExpectNear(deepest->RelPos() - payload->RelPos(), GlobalDir(*payload, link) * kDepth, 1e-3);
    sim.Step(1.0);
    ExpectNear(deepest->RelPos() - payload->RelPos(), GlobalDir(*payload, link) * kDepth, 1e-3);
    // No vessel may come out of the step with a state that FindNonFiniteVessel reports.
    EXPECT_EQ(sim.FindNonFiniteVessel(), nullptr);
}

// A and B each name the other, so whichever link is resolved second closes the loop. The pattern
// accepts either line and either name, since the test does not fix that order.
TEST_F(Attachments, AScenarioLoopOfLinksIsRefusedWithTheLineThatCloses) {
    std::vector<host::ScenarioLine> a = {{4, "ATTACHED 0:0,B"}}, b = {{8, "ATTACHED 0:0,A"}};
    host::ScenarioBlockReader blockA("loop.scn", a), blockB("loop.scn", b);
    std::string error;
    ASSERT_NE(sim.CreateVessel("A", "payload", &blockA, &error), nullptr) << error;
    ASSERT_NE(sim.CreateVessel("B", "payload", &blockB, &error), nullptr) << error;
    EXPECT_FALSE(sim.FinishCreation(&error));
    EXPECT_THAT(error, testing_support::MatchesPattern("loop.scn:[48]: [AB] cannot be attached below itself"));
    sim.Step(1.0);  // nothing hangs in a loop that nothing places
    EXPECT_EQ(sim.FindNonFiniteVessel(), nullptr);
}

}  // namespace
