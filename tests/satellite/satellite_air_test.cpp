// A satellite in the air of the default atmosphere, through the real module:
// what the host interface's getters show, the coefficient functions called
// every step with what the host passes, the drift the drag causes against
// an integrator written here, and nothing but gravity above the atmosphere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "satellite_fixture.h"
#include "world/air_forces.h"
#include "world/earth_atmosphere.h"
#include "world/environment.h"
#include "world/rotation.h"
#include "world/simulation.h"

using satellite_testing::SatelliteTest;

namespace {

const double kMu = 3.98600439969e14;  // [m^3/s^2]
const double kRadius = 6.37101e6;     // [m]

// A circular orbit at this altitude in the y-z plane, flying along +z.
void PutOnCircle(host::SimVessel &v, double altitude) {
    const double r = kRadius + altitude;
    v.SetRelPos(_V(0, r, 0));
    v.SetRelVel(_V(0, 0, std::sqrt(kMu / r)));
}

class SatelliteInTheAir : public SatelliteTest {
protected:
    // The satellite at rest in attitude (no rotation), its state as a vessel in the interface shows it.
    host::SimVessel &At(double altitude) {
        host::SimVessel &v = Satellite();
        PutOnCircle(v, altitude);
        return v;
    }
};

// ---- the getters ----

TEST_F(SatelliteInTheAir, GettersShowTheAirOfTheDefaultAtmosphereAt400Kilometres) {
    host::SimVessel &v = At(400e3);
    VESSEL &iface = *v.Interface();
    const host::StepEnvironment &env = sim->Environment();
    const host::AtmosphereState atm = host::EarthAtmosphere(400e3, env.diurnalTemperature, env.sunLatitude);
    EXPECT_NEAR(iface.GetAltitude(), 400e3, 1e-6);
    EXPECT_DOUBLE_EQ(iface.GetAtmDensity(), atm.density);
    EXPECT_DOUBLE_EQ(iface.GetAtmTemperature(), atm.temperature);
    EXPECT_DOUBLE_EQ(iface.GetAtmPressure(), atm.pressure);
    // The air turns with the Earth: v - omega x r, by hand in the left-handed frame (r x omega).
    const VECTOR3 w = env.earth.angularVelocity, r = v.RelPos();
    const VECTOR3 airGlobal = v.RelVel() - _V(r.y * w.z - r.z * w.y, r.z * w.x - r.x * w.z, r.x * w.y - r.y * w.x);
    const double speed = length(airGlobal);
    EXPECT_NEAR(iface.GetAirspeed(), speed, 1e-9);
    EXPECT_GT(length(airGlobal - v.RelVel()), 100) << "the Earth's turn shows in the airspeed";
    EXPECT_NEAR(iface.GetDynPressure(), 0.5 * atm.density * speed * speed, 1e-18);
    EXPECT_NEAR(iface.GetMachNumber(), speed / std::sqrt(1.4 * 286.91 * atm.temperature), 1e-9);
    // The satellite's axes are the global ones: the air comes along -z in
    // its frame, alpha = atan2(-vy, vz) and beta = atan2(-vx, vz) of the airspeed.
    const VECTOR3 a = host::Mul(v.Attitude().Matrix(), airGlobal);
    EXPECT_NEAR(iface.GetAOA(), std::atan2(-a.y, a.z), 1e-12);
    EXPECT_NEAR(iface.GetSlipAngle(), std::atan2(-a.x, a.z), 1e-12);
    // Drag: none before the first state update, then two airfoils of 1 m^2 with cd = 0.95 + wave drag.
    EXPECT_EQ(iface.GetDrag(), 0.0);
    sim->Step(0.1);
    EXPECT_GT(iface.GetDrag(), 0.0);
    EXPECT_EQ(iface.GetLift(), 0.0) << "the lift table is all zero";
}

TEST_F(SatelliteInTheAir, AboveTheAtmosphereOnlyTheAirspeedAndAltitudeAreShown) {
    host::SimVessel &v = At(3000e3);
    VESSEL &iface = *v.Interface();
    EXPECT_GT(iface.GetAirspeed(), 5000);
    EXPECT_NEAR(iface.GetAltitude(), 3000e3, 1e-6);
    for (double value : {iface.GetAtmDensity(), iface.GetAtmTemperature(), iface.GetAtmPressure(),
                         iface.GetDynPressure(), iface.GetMachNumber()})
        EXPECT_EQ(value, 0.0);
    sim->Step(0.1);
    EXPECT_EQ(iface.GetDrag(), 0.0);
}

// ---- the coefficient functions ----

TEST_F(SatelliteInTheAir, EachStepCallsBothCoefficientFunctionsWithTheHostsMachNumber) {
    host::SimVessel &v = At(550e3);
    // The forces come from the step's start: the air as the getters show it before the step.
    const double mach = v.Interface()->GetMachNumber(), q = v.Interface()->GetDynPressure();
    const size_t from = sim->Journal()->Entries().size();
    sim->Step(0.1);
    const std::vector<std::string> wave = CallsNamed("", "oapiGetWaveDrag", from);
    ASSERT_EQ(wave.size(), 2u) << "one call per airfoil";
    EXPECT_EQ(CallsNamed("", "oapiGetInducedDrag", from).size(), 2u);
    // Mach about 11 at 550 km (7.6 km/s in air of 1134 K, sound at 675 m/s):
    // wave drag 0.04 sqrt((1.1^2 - 1) / (M^2 - 1)). The drag the host sums
    // holds the coefficient for the Mach number it passed.
    EXPECT_GT(mach, 10);
    EXPECT_LT(mach, 12.5);
    const double cd = 0.95 + 0.04 * std::sqrt((1.1 * 1.1 - 1) / (mach * mach - 1));
    // (The step takes the density from its table, within 1e-6 of the model the getter shows.)
    EXPECT_NEAR(v.Interface()->GetDrag() / (2 * cd * q), 1, 1e-6);
}

TEST_F(SatelliteInTheAir, AnAttachedSatellitesFunctionsAreCalledAndItsForcesDiscarded) {
    host::SimVessel &v = At(550e3);
    HangOnCarrier(v);
    const size_t from = sim->Journal()->Entries().size();
    sim->Step(0.1);
    EXPECT_EQ(CallsNamed("", "oapiGetWaveDrag", from).size(), 2u);
}

TEST_F(SatelliteInTheAir, AboveTheAtmosphereNothingButGravityActs) {
    host::ForceOptions withAir = host::ForceOptions::TwoBody();
    withAir.atmosphere = true;
    sim->SetForces(withAir);
    host::SimVessel &v = At(3000e3);
    const VECTOR3 r0 = v.RelPos(), v0 = v.RelVel();
    const size_t from = sim->Journal()->Entries().size();
    sim->Step(1.0);
    EXPECT_TRUE(CallsNamed("", "oapiGetWaveDrag", from).empty()) << "no coefficient function is called";
    const VECTOR3 withAirEnd = v.RelPos();
    // The same step without the atmosphere ends in the same place, bit for bit.
    sim->SetForces(host::ForceOptions::TwoBody());
    v.SetRelPos(r0);
    v.SetRelVel(v0);
    sim->Step(1.0);
    EXPECT_EQ(withAirEnd.x, v.RelPos().x);
    EXPECT_EQ(withAirEnd.y, v.RelPos().y);
    EXPECT_EQ(withAirEnd.z, v.RelPos().z);
}

// ---- the drift over 3000 s at 400 km ----

// An integrator of the test's own: RK4 with the drag worked out at every
// stage from the host's density function, for the satellite's drag area
// (two airfoils of 1 m^2, cd 0.95 plus the wave drag) and mass.
struct State {
    VECTOR3 r, v;
};

VECTOR3 DragAcceleration(const host::StepEnvironment &env, const State &s, double mass) {
    const double altitude = length(s.r) - kRadius;
    const double rho = host::EarthAtmosphere(altitude, env.diurnalTemperature, env.sunLatitude).density;
    const double temperature = host::EarthAtmosphere(altitude, env.diurnalTemperature, env.sunLatitude).temperature;
    const VECTOR3 w = env.earth.angularVelocity;
    const VECTOR3 air = s.v - _V(s.r.y * w.z - s.r.z * w.y, s.r.z * w.x - s.r.x * w.z, s.r.x * w.y - s.r.y * w.x);
    const double speed = length(air);
    const double mach = speed / std::sqrt(1.4 * 286.91 * temperature);
    const double cd = 0.95 + 0.04 * std::sqrt((1.1 * 1.1 - 1) / (mach * mach - 1));
    return air * (-0.5 * rho * speed * 2 * cd / mass);
}

State Derivative(const host::StepEnvironment &env, const State &s, double mass, bool air) {
    const double r = length(s.r);
    VECTOR3 a = s.r * (-kMu / (r * r * r));
    if (air) a = a + DragAcceleration(env, s, mass);
    return {s.v, a};
}

State Integrate(double startMjd, State s, double mass, double seconds, double h, bool air) {
    for (double t = 0; t < seconds - 1e-9; t += h) {
        const host::StepEnvironment env = host::EnvironmentAt(startMjd + t / 86400);
        const State k1 = Derivative(env, s, mass, air);
        const State k2 = Derivative(env, {s.r + k1.r * (h / 2), s.v + k1.v * (h / 2)}, mass, air);
        const State k3 = Derivative(env, {s.r + k2.r * (h / 2), s.v + k2.v * (h / 2)}, mass, air);
        const State k4 = Derivative(env, {s.r + k3.r * h, s.v + k3.v * h}, mass, air);
        s.r = s.r + (k1.r + k2.r * 2.0 + k3.r * 2.0 + k4.r) * (h / 6);
        s.v = s.v + (k1.v + k2.v * 2.0 + k3.v * 2.0 + k4.v) * (h / 6);
    }
    return s;
}

TEST_F(SatelliteInTheAir, At400KilometresDriftsFromTheAirlessOrbitAsAnIndependentIntegratorSays) {
    // The Sun and the Moon in no run: the drift is the air's alone. The host
    // flies the satellite with the air and then, afresh, without it.
    const double seconds = 3000, dt = 1.0;
    const auto hostRun = [&](bool air) {
        SatelliteTest::SetUp();
        sim->EnableJournal(false);
        host::ForceOptions forces = host::ForceOptions::TwoBody();
        forces.atmosphere = air;
        sim->SetForces(forces);
        host::SimVessel &v = At(400e3);
        for (int i = 0; i < static_cast<int>(seconds / dt); ++i) sim->Step(dt);
        return State{v.RelPos(), v.RelVel()};
    };
    const State hostAir = hostRun(true), hostAirless = hostRun(false);
    SatelliteTest::SetUp();
    host::SimVessel &v = At(400e3);
    const double mass = v.Mass();
    const State start{v.RelPos(), v.RelVel()};
    const State ownAir = Integrate(sim->StartMjd(), start, mass, seconds, dt, true);
    const State ownAirless = Integrate(sim->StartMjd(), start, mass, seconds, dt, false);
    const double hostDrift = length(hostAir.r - hostAirless.r), ownDrift = length(ownAir.r - ownAirless.r);
    std::printf("drift from the airless orbit after 3000 s at 400 km: host %.4f m, own integrator %.4f m\n",
                hostDrift, ownDrift);
    EXPECT_GT(ownDrift, 1.0) << "the air's effect is large enough to compare";
    EXPECT_NEAR(hostDrift / ownDrift, 1, 0.01);
}

}  // namespace
