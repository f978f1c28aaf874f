// The simulator's optional forces, each switched on alone, on a satellite on
// the reference orbit (550 km, circular): the Earth's J2 to J4 move it by
// about 39 km in 2000 s, radiation pressure by tenths of a metre as an
// integrator of the test's own says, and the gravity gradient turns it as its
// formula says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "satellite_fixture.h"
#include "world/environment.h"
#include "world/propagation.h"
#include "world/rotation.h"
#include "world/simulation.h"

using satellite_testing::SatelliteTest;

namespace {

const double kMu = 3.98600439969e14;       // [m^3/s^2]
const double kOrbitRadius = 6.37101e6 + 550e3;  // [m]

class OptionalForces : public SatelliteTest {
protected:
    // Where a satellite set on the reference orbit is after `seconds`, with
    // these forces; steps of 1 s.
    VECTOR3 EndOfRun(const host::ForceOptions &forces, double seconds, const std::string &name) {
        sim->EnableJournal(false);
        sim->SetForces(forces);
        host::SimVessel &v = Satellite({}, name);
        v.SetRelPos(_V(0, kOrbitRadius, 0));
        v.SetRelVel(_V(0, 0, std::sqrt(kMu / kOrbitRadius)));
        for (int i = 0; i < static_cast<int>(seconds); ++i) sim->Step(1.0);
        const VECTOR3 end = v.RelPos();
        sim->DestroyVessel(&v);
        return end;
    }
    // The same run from the same date twice: only the forces differ.
    double Difference(const host::ForceOptions &with, double seconds) {
        const VECTOR3 a = EndOfRun(host::ForceOptions(), seconds, "A");
        SatelliteTest::SetUp();  // a fresh simulation: the second run starts at the same date
        const VECTOR3 b = EndOfRun(with, seconds, "B");
        return length(a - b);
    }
};

TEST_F(OptionalForces, J2ToJ4MoveASatelliteOnTheReferenceOrbitByAbout39KilometresIn2000Seconds) {
    host::ForceOptions j;
    j.nonsphericalGravity = true;
    const double d = Difference(j, 2000);
    std::printf("J2 to J4: %.1f km after 2000 s\n", d / 1000);
    EXPECT_NEAR(d, 39e3, 0.2 * 39e3);
}

// The test's own integrator of the Earth's point mass and the push of
// sunlight on the satellite (size 2 m, mass 277 kg), away from the Sun.
struct State {
    VECTOR3 r, v;
};
State Derivative(const host::StepEnvironment &env, const State &s, double push) {
    const double r = length(s.r);
    const VECTOR3 fromSun = env.earthPos + s.r;
    return {s.v, s.r * (-kMu / (r * r * r)) + fromSun / length(fromSun) * push};
}
State Integrate(double mjd, State s, double push, double seconds, double h) {
    for (double t = 0; t < seconds - 1e-9; t += h) {
        const host::StepEnvironment env = host::EnvironmentAt(mjd + t / 86400);
        const State k1 = Derivative(env, s, push);
        const State k2 = Derivative(env, {s.r + k1.r * (h / 2), s.v + k1.v * (h / 2)}, push);
        const State k3 = Derivative(env, {s.r + k2.r * (h / 2), s.v + k2.v * (h / 2)}, push);
        const State k4 = Derivative(env, {s.r + k3.r * h, s.v + k3.v * h}, push);
        s.r = s.r + (k1.r + k2.r * 2.0 + k3.r * 2.0 + k4.r) * (h / 6);
        s.v = s.v + (k1.v + k2.v * 2.0 + k3.v * 2.0 + k4.v) * (h / 6);
    }
    return s;
}

TEST_F(OptionalForces, RadiationPressureMovesItAsAnIndependentIntegratorSays) {
    host::ForceOptions with = host::ForceOptions::TwoBody();
    with.radiationPressure = true;
    const VECTOR3 pushed = EndOfRun(with, 2000, "A");
    SatelliteTest::SetUp();
    const VECTOR3 plain = EndOfRun(host::ForceOptions::TwoBody(), 2000, "B");
    const double d = length(pushed - plain);
    const State start{_V(0, kOrbitRadius, 0), _V(0, 0, std::sqrt(kMu / kOrbitRadius))};
    const double push = 2.0 * 2.0 * 1.5 * 4.56e-6 / 277.0;  // at 1 AU; the Earth is 0.983 AU from the Sun in January
    const double au2 = std::pow(1.495978707e11 / length(host::EnvironmentAt(sim->StartMjd()).earthPos), 2);
    const double own = length(Integrate(sim->StartMjd(), start, push * au2, 2000, 1.0).r -
                              Integrate(sim->StartMjd(), start, 0, 2000, 1.0).r);
    std::printf("radiation pressure: %.3f m after 2000 s (own integrator %.3f m)\n", d, own);
    EXPECT_NEAR(d / own, 1, 0.01);
    // Of the order the simulator's figure says (0.14 m for its geometry; the
    // Sun near the orbit's plane here).
    EXPECT_GT(d, 0.07);
    EXPECT_LT(d, 0.7);
}

TEST_F(OptionalForces, GravityGradientTurnsATiltedSatelliteAsItsFormulaSays) {
    host::ForceOptions g = host::ForceOptions::TwoBody();
    g.gravityGradient = true;
    sim->SetForces(g);
    sim->EnableJournal(false);
    host::SimVessel &v = Satellite();
    v.SetRelPos(_V(0, kOrbitRadius, 0));
    v.SetRelVel(_V(0, 0, std::sqrt(kMu / kOrbitRadius)));
    // Tilted: the torque is 3 mu / r^3 m (PMI o R) x R with R the Earth's
    // direction in the vessel frame and the satellite's PMI (2, 2, 1) m^2.
    v.SetAttitudeAngles(_V(0.3, 0.2, 0.5));
    const VECTOR3 R = host::Mul(v.Attitude().Matrix(), _V(0, -1, 0));
    const double m = v.Mass();
    const VECTOR3 torque = host::GravityGradientTorque(R, kOrbitRadius, kMu, m, v.pmi);
    const VECTOR3 byHand = crossp(_V(2 * R.x, 2 * R.y, 1 * R.z), R) * (3 * kMu / std::pow(kOrbitRadius, 3) * m);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(torque.data[i], byHand.data[i], 1e-15);
    ASSERT_GT(length(torque), 1e-6);
    // Ten steps of 0.1 s, integrated by hand: the rate grows by the torque
    // of each step's start over the moment of inertia (the vessel turns by
    // 2e-6 rad meanwhile, its radius by 1e-3 rad along the orbit).
    VECTOR3 w = _V(0, 0, 0);
    for (int i = 0; i < 10; ++i) {
        const VECTOR3 Ri = host::Mul(v.Attitude().Matrix(), -v.RelPos() / length(v.RelPos()));
        const VECTOR3 t = host::GravityGradientTorque(Ri, length(v.RelPos()), kMu, m, v.pmi);
        w = w + _V(t.x / (2 * m), t.y / (2 * m), t.z / (1 * m)) * 0.1;
        sim->Step(0.1);
    }
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v.AngularVel().data[i], w.data[i], 1e-4 * length(w)) << "axis " << i;
}

}  // namespace
