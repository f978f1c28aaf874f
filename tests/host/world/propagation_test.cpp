// Free flight: the integrator against the closed-form two-body orbit (the
// host's two-body option), thrust and propellant, and rotation in the
// simulator's sense.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "world/rotation.h"
#include "world/sim_vessel.h"
#include "world/simulation.h"

namespace {

const double kMu = 3.98600439969e14;  // the simulator's Earth [m^3/s^2]

std::shared_ptr<const host::VesselClass> Probe(const std::string &name, std::string *) {
    auto cls = std::make_shared<host::VesselClass>();
    cls->name = name;
    cls->generic.hasMass = true;
    cls->generic.mass = 1000;
    return cls;
}

class FreeFlight : public ::testing::Test {
protected:
    void SetUp() override {
        sim.SetClassResolver(Probe);
        // The closed-form orbits hold for the Earth's point mass alone.
        sim.SetForces(host::ForceOptions::TwoBody());
    }
    host::SimVessel &Make(const std::string &name) {
        std::string error;
        host::SimVessel *v = sim.CreateVessel(name, "probe", nullptr, &error);
        if (v == nullptr) throw std::runtime_error(error);
        return *v;
    }
    host::Simulation sim;
};

// The two-body orbit in closed form, by Kepler's equation.
struct Ellipse {
    double a, e;        // semi-major axis [m], eccentricity
    MATRIX3 plane;      // rows: periapsis direction, direction of motion there, orbit normal

    VECTOR3 PositionAt(double t) const {
        const double n = std::sqrt(kMu / (a * a * a));
        const double meanAnomaly = n * t;
        double E = meanAnomaly;
        for (int i = 0; i < 50; ++i) E -= (E - e * std::sin(E) - meanAnomaly) / (1 - e * std::cos(E));
        const double x = a * (std::cos(E) - e), y = a * std::sqrt(1 - e * e) * std::sin(E);
        return host::TMul(plane, _V(x, y, 0));
    }
    VECTOR3 PeriapsisVelocity() const {
        const double rp = a * (1 - e);
        return host::TMul(plane, _V(0, std::sqrt(kMu * (1 + e) / rp), 0));
    }
};

double Energy(const host::SimVessel &v) {
    return 0.5 * dotp(v.RelVel(), v.RelVel()) - kMu / length(v.RelPos());
}

TEST_F(FreeFlight, FollowsTheClosedFormOrbitWithinAMetreOver2000SecondsAtTheDefaultStep) {
    // A low, slightly eccentric orbit in an inclined plane.
    const Ellipse orbit{6778e3, 0.01, host::MatrixFromAngles(_V(0.9, -0.3, 2.0))};
    host::SimVessel &v = Make("Probe");
    v.SetRelPos(orbit.PositionAt(0));
    v.SetRelVel(orbit.PeriapsisVelocity());
    const double e0 = Energy(v);
    const double dt = 0.1;  // the program's default step [s]
    double worst = 0;
    for (int i = 1; i <= 20000; ++i) {
        sim.Step(dt);
        if (i % 1000 == 0) worst = std::max(worst, length(v.RelPos() - orbit.PositionAt(i * dt)));
    }
    const double error = length(v.RelPos() - orbit.PositionAt(2000.0));
    const double drift = (Energy(v) - e0) / std::fabs(e0);
    std::printf("position error after 2000 s: %.3e m (worst sampled %.3e m); relative energy drift %.3e\n", error,
                worst, drift);
    RecordProperty("position_error_m", std::to_string(error));
    RecordProperty("relative_energy_drift", std::to_string(drift));
    EXPECT_LT(error, 1.0);
    EXPECT_LT(worst, 1.0);
    EXPECT_LT(std::fabs(drift), 1e-9);
}

class Burning : public FreeFlight {
protected:
    void SetUp() override {
        FreeFlight::SetUp();
        for (host::SimVessel *v : {&Make("Coasting"), &Make("Burning")}) {
            v->SetRelPos(_V(7e6, 0, 0));
            v->SetRelVel(_V(0, 7546, 0));
            v->SetAttitudeAngles(_V(0.3, 0.2, -0.4));
            tank = v->CreatePropellant(100, 100, 1);
            host::Thruster *t = v->CreateThruster(_V(0, 0, -2), _V(0, 0, 1), kThrust, tank, kIsp, 0, 101.4e3);
            v->CreateThrusterGroup({t}, THGROUP_MAIN);
        }
        coasting = sim.FindVessel("Coasting");
        burning = sim.FindVessel("Burning");
    }
    static constexpr double kThrust = 2000;  // [N]
    static constexpr double kIsp = 3000;     // [m/s]
    host::Propellant *tank = nullptr;        // the burning vessel's
    host::SimVessel *coasting = nullptr, *burning = nullptr;
};

TEST_F(Burning, ThrustUsesPropellantAtThrustOverIspAndGivesTheRocketEquationsSpeed) {
    ASSERT_TRUE(burning->SetThrusterGroupLevel(THGROUP_MAIN, 0.5));
    EXPECT_EQ(burning->ThrusterGroupLevel(THGROUP_MAIN), 0.5);
    for (int i = 0; i < 100; ++i) sim.Step(0.1);  // 10 s
    const double used = 0.5 * kThrust / kIsp * 10.0;
    EXPECT_NEAR(tank->mass, 100 - used, 1e-9);
    // Against the coasting twin, the speed gained along the thrust axis.
    const double m0 = 1100, m1 = 1100 - used;
    const VECTOR3 gained = burning->RelVel() - coasting->RelVel();
    const VECTOR3 axis = host::TMul(burning->Attitude().Matrix(), _V(0, 0, 1));
    EXPECT_NEAR(dotp(gained, axis), kIsp * std::log(m0 / m1), 2e-3);
    EXPECT_NEAR(length(gained - axis * dotp(gained, axis)), 0.0, 2e-3);
}

// As the simulator does it: the step that empties a tank gives full thrust
// for all of the step, then the thruster's level goes to 0.
TEST_F(Burning, TheStepThatEmptiesATankGivesFullThrustThenTheThrusterStops) {
    tank->mass = 0.05;  // would last 0.075 s at full thrust
    burning->SetThrusterGroupLevel(THGROUP_MAIN, 1.0);
    sim.Step(0.1);
    EXPECT_EQ(tank->mass, 0.0);
    EXPECT_EQ(burning->thrusters[0]->level, 0.0);
    const double gained = length(burning->RelVel() - coasting->RelVel());
    EXPECT_NEAR(gained, kThrust * 0.1 / 1000.05, 1e-3);
    sim.Step(0.1);
    EXPECT_NEAR(length(burning->RelVel() - coasting->RelVel()), gained, 1e-6) << "no thrust without propellant";
}

TEST_F(Burning, TheStateRecordsMainThrustReachesTheThrusters) {
    VESSELSTATUS status;
    burning->GetStatus(status);
    status.eng_main = 0.25;
    status.flag[0] = 1;  // set the engines' levels
    burning->DefSetState(status);
    EXPECT_EQ(burning->thrusters[0]->level, 0.25);
    burning->GetStatus(status);
    EXPECT_EQ(status.eng_main, 0.25);
    sim.Step(1.0);
    EXPECT_LT(tank->mass, 100.0) << "the engine burns at the level the record set";
}

TEST_F(FreeFlight, ASpinningVesselTurnsAtItsRateAboutItsAxisAndStaysOrthonormal) {
    host::SimVessel &v = Make("Spinner");
    v.pmi = _V(2, 2, 1);  // symmetric about z: a spin about z is steady
    v.SetRelPos(_V(7e6, 0, 0));
    v.SetRelVel(_V(0, 7546, 0));
    v.SetAttitudeAngles(_V(0.4, -0.2, 1.1));
    const MATRIX3 start = v.Attitude().Matrix();
    const double rate = 5 * RAD;  // [rad/s]
    v.SetAngularVel(_V(0, 0, rate));
    for (int i = 0; i < 100; ++i) sim.Step(0.1);
    const MATRIX3 &m = v.Attitude().Matrix();
    // The spin axis keeps its direction; the x axis has turned by rate * 10 s
    // about it, towards -y in the simulator's sense.
    const VECTOR3 z0 = host::Row(start, 2), x0 = host::Row(start, 0), y0 = host::Row(start, 1);
    const double turn = rate * 10.0;
    const VECTOR3 expectedX = x0 * std::cos(turn) - y0 * std::sin(turn);
    EXPECT_NEAR(length(host::Row(m, 2) - z0), 0.0, 1e-12);
    EXPECT_NEAR(length(host::Row(m, 0) - expectedX), 0.0, 1e-9);
    EXPECT_NEAR(v.AngularVel().z, rate, 1e-15);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(dotp(host::Row(m, i), host::Row(m, j)), i == j ? 1.0 : 0.0, 1e-12);
}

// ---- rotation as the simulator turns a vessel: its sense, its quaternion
// update, Euler's equations and a thruster's torque, against closed forms ----

// The angle of the small rotation that takes one attitude to the other
// [rad]: |A - B| / sqrt(2) for nearby rotations, without the rounding of an
// arccosine near 1.
double AngleBetween(const MATRIX3 &a, const MATRIX3 &b) {
    double sum = 0;
    for (int k = 0; k < 9; ++k) sum += (a.data[k] - b.data[k]) * (a.data[k] - b.data[k]);
    return std::sqrt(sum / 2);
}

TEST_F(FreeFlight, OneStepTurnsTheBodyXAxisTowardsMinusYAsTheSimulatorDoes) {
    host::SimVessel &v = Make("Turner");
    v.SetAttitudeAngles(_V(0, 0, 0));
    v.SetAngularVel(_V(0, 0, 0.01));
    sim.Step(1.0);
    const VECTOR3 x = host::Row(v.Attitude().Matrix(), 0);
    EXPECT_NEAR(x.x, 0.99995, 1e-6);
    EXPECT_NEAR(x.y, -0.0100, 1e-6);
    EXPECT_NEAR(x.z, 0.0, 1e-15);
    const VECTOR3 arot = v.Attitude().Angles() * DEG;  // as a saved AROT line holds them
    EXPECT_NEAR(arot.x, 0.0, 1e-12);
    EXPECT_NEAR(arot.y, 0.0, 1e-12);
    EXPECT_NEAR(arot.z, 0.573, 5e-4);
}

TEST(AttitudeQuaternion, TheExactTurnAgreesWithTheSimulatorsFirstOrderIncrement) {
    // The simulator adds d = 1/2 (s w x - y w z + z w y, ...) and renormalises;
    // the exact turn differs from that by the third order of the angle only.
    std::mt19937_64 rng(11);
    std::normal_distribution<double> n;
    for (int i = 0; i < 200; ++i) {
        const host::Quaternion q = host::Normalised({n(rng), n(rng), n(rng), n(rng)});
        const VECTOR3 a = _V(n(rng), n(rng), n(rng)) * 1e-3;  // one step's turn [rad]
        host::Quaternion first = q;
        first.x += 0.5 * (q.s * a.x - q.y * a.z + q.z * a.y);
        first.y += 0.5 * (q.s * a.y - q.z * a.x + q.x * a.z);
        first.z += 0.5 * (q.s * a.z - q.x * a.y + q.y * a.x);
        first.s += 0.5 * (-q.x * a.x - q.y * a.y - q.z * a.z);
        const MATRIX3 expected = host::MatrixFromQuaternion(host::Normalised(first));
        const MATRIX3 exact = host::MatrixFromQuaternion(host::TurnedByBodyRate(q, a, 1.0));
        EXPECT_LT(AngleBetween(exact, expected), 1e-8);
    }
}

TEST(AttitudeQuaternion, MatrixAndQuaternionAreOneAttitude) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> any(-PI, PI), half(-PI05, PI05);
    for (int i = 0; i < 2000; ++i) {
        const MATRIX3 m = host::MatrixFromAngles(_V(any(rng), half(rng), any(rng)));
        const MATRIX3 back = host::MatrixFromQuaternion(host::QuaternionFromMatrix(m));
        for (int k = 0; k < 9; ++k) EXPECT_NEAR(back.data[k], m.data[k], 1e-14);
    }
}

// The torque-free symmetric top (Ix = Iy) in closed form, in the simulator's
// sense (its angular velocity is the right-handed one negated): w about the
// body z axis stays, the rest turns at k = (Ix - Iz)/Ix wz; the attitude
// is a turn about the fixed angular momentum composed with a spin about the
// body z axis.
struct TopErrors {
    double rate;      // [rad/s]
    double attitude;  // [rad]
};

TopErrors SymmetricTopErrors(double dt, double duration) {
    host::Simulation sim;
    sim.SetClassResolver(Probe);
    host::SimVessel &v = *sim.CreateVessel("Top", "probe", nullptr, nullptr);
    v.SetRelPos(_V(7e6, 0, 0));
    v.pmi = _V(2, 2, 1);
    const VECTOR3 w0 = _V(0.05, -0.02, 0.2);  // [rad/s]
    v.SetAttitudeAngles(_V(0.3, -0.4, 1.2));
    v.SetAngularVel(w0);
    const MATRIX3 m0 = v.Attitude().Matrix();
    const int steps = static_cast<int>(duration / dt + 0.5);
    for (int i = 0; i < steps; ++i) sim.Step(dt);

    const double i1 = 2, i3 = 1, t = steps * dt;
    const double k = (i1 - i3) / i1 * w0.z;
    const VECTOR3 w = _V(w0.x * std::cos(k * t) - w0.y * std::sin(k * t), w0.x * std::sin(k * t) + w0.y * std::cos(k * t),
                         w0.z);
    // Right-handed: body rate -w, angular momentum in the global frame L = R0 (I (-w0)).
    const VECTOR3 lGlobal = host::TMul(m0, _V(-i1 * w0.x, -i1 * w0.y, -i3 * w0.z));
    const double precession = length(lGlobal) / i1;
    const double spin = (i1 - i3) / i1 * (-w0.z);
    const MATRIX3 r = host::Mul(host::Mul(host::AxisRotation(unit(lGlobal), precession * t), host::Transpose(m0)),
                                host::AxisRotation(_V(0, 0, 1), spin * t));
    return {length(v.AngularVel() - w), AngleBetween(v.Attitude().Matrix(), host::Transpose(r))};
}

// The rate by RK4 is all but exact; the attitude, turned at the mean rate of
// each step, is of the second order: half the step, a quarter of the error.
TEST(AttitudeAccuracy, ATorqueFreeSymmetricTopFollowsItsClosedForm) {
    const TopErrors coarse = SymmetricTopErrors(0.1, 600), fine = SymmetricTopErrors(0.05, 600);
    std::printf("symmetric top over 600 s (120 rad of spin): step 0.1 s: rate error %.2e rad/s, attitude error "
                "%.2e rad; step 0.05 s: %.2e rad/s, %.2e rad\n",
                coarse.rate, coarse.attitude, fine.rate, fine.attitude);
    EXPECT_LT(coarse.rate, 1e-9);
    EXPECT_LT(coarse.attitude, 5e-4);
    EXPECT_NEAR(coarse.attitude / fine.attitude, 4.0, 0.2);
}

TEST_F(FreeFlight, AThrusterOffTheCentreTurnsTheVesselByCrosspOfForceAndPosition) {
    host::SimVessel &v = Make("Pushed");
    v.pmi = _V(3, 4, 5);
    host::Propellant *tank = v.CreatePropellant(100, 100, 1);
    // At the tail, pushing along +x: the tail goes to +x, the nose to -x.
    const VECTOR3 pos = _V(0, 0, -2);
    const double thrust = 10;  // [N]
    host::Thruster *t = v.CreateThruster(pos, _V(1, 0, 0), thrust, tank, 0, 0, 0);
    t->level = 1;
    const double mass = v.Mass();
    sim.Step(0.1);
    // torque = crossp(F, r) = (0, 20, 0) N m: from rest, one step of constant torque.
    const VECTOR3 torque = crossp(_V(thrust, 0, 0), pos);
    EXPECT_NEAR(v.AngularVel().x, 0, 1e-15);
    EXPECT_NEAR(v.AngularVel().y, torque.y / (4 * mass) * 0.1, 1e-12);
    EXPECT_NEAR(v.AngularVel().z, 0, 1e-15);
    for (int i = 0; i < 50; ++i) sim.Step(0.1);
    const VECTOR3 nose = host::Row(v.Attitude().Matrix(), 2);
    EXPECT_LT(nose.x, -1e-3) << "the nose swings away from the push at the tail";
}

}  // namespace
