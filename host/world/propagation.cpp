#include "propagation.h"

#include <algorithm>
#include <cmath>

#include "central_body.h"
#include "environment.h"
#include "ephemeris.h"
#include "rotation.h"
#include "sim_vessel.h"

namespace host {

VECTOR3 GravityAcceleration(const VECTOR3 &rpos, double mu) {
    const double r2 = dotp(rpos, rpos);
    if (r2 < 1.0) return _V(0, 0, 0);  // at the body's centre gravity has no direction
    const double r = std::sqrt(r2);
    return rpos * (-mu / (r2 * r));
}

const double kEarthJ[3] = {1082.6269e-6, -2.51e-6, -1.60e-6};

VECTOR3 ZonalHarmonicsAcceleration(const VECTOR3 &rpos, const VECTOR3 &pole, double mu, double radius) {
    // The potential mu/r - sum mu Jn R^n r^-(n+1) Pn(u), u = pole . r / r;
    // its gradient for each n: -mu Jn R^n r^-(n+2) (Pn'(u) pole - ((n+1) Pn(u) + u Pn'(u)) rhat).
    const double r2 = dotp(rpos, rpos);
    if (r2 < 1.0) return _V(0, 0, 0);
    const double r = std::sqrt(r2);
    const VECTOR3 rhat = rpos / r;
    const double u = dotp(pole, rhat), u2 = u * u;
    const double P[3] = {0.5 * (3 * u2 - 1), 0.5 * (5 * u2 * u - 3 * u), 0.125 * (35 * u2 * u2 - 30 * u2 + 3)};
    const double dP[3] = {3 * u, 0.5 * (15 * u2 - 3), 0.5 * (35 * u2 * u - 15 * u)};
    double alongPole = 0, alongR = 0;
    double scale = mu / r2;  // mu R^n / r^(n+2), n from 2
    const double ratio = radius / r;
    scale *= ratio;
    for (int i = 0; i < 3; ++i) {
        const int n = i + 2;
        scale *= ratio;
        alongPole -= kEarthJ[i] * scale * dP[i];
        alongR += kEarthJ[i] * scale * ((n + 1) * P[i] + u * dP[i]);
    }
    return pole * alongPole + rhat * alongR;
}

VECTOR3 GravityGradientTorque(const VECTOR3 &towardsEarth, double r, double mu, double mass, const VECTOR3 &pmi) {
    const VECTOR3 R = towardsEarth;
    const VECTOR3 IR = _V(pmi.x * R.x, pmi.y * R.y, pmi.z * R.z);
    return crossp(IR, R) * (3 * mu / (r * r * r) * mass);
}

double RadiationPressureForce(double size, double sunDistance) {
    const double au = kAstronomicalUnit / sunDistance;
    return size * size * 1.5 * kSolarMomentumFlux * au * au;
}

namespace {

struct ThrustResult {
    VECTOR3 force = {{0, 0, 0}};   // vessel frame [N]
    VECTOR3 torque = {{0, 0, 0}};  // vessel frame [N m]
};

// A thruster created without a specific impulse burns as if it had this one.
const double kDefaultIsp = 5e4;  // [m/s]

// Thrust over the step, as the simulator gives it: every thruster whose tank
// holds propellant at the step's start gives its full thrust for the whole
// step and burns what that takes, the tank floored at empty; a thruster
// whose tank is empty then is set to level 0.
ThrustResult BurnThrusters(SimVessel &v, double dt) {
    ThrustResult r;
    bool emptied = false;
    for (auto &t : v.thrusters) {
        if (t->level <= 0 || t->maxThrust <= 0 || t->propellant == nullptr) continue;
        const Propellant &p = *t->propellant;
        if (p.mass <= 0) {
            emptied = true;
            continue;
        }
        const VECTOR3 f = t->dir * (t->maxThrust * std::min(1.0, t->level));
        r.force = r.force + f;
        r.torque = r.torque + crossp(f, t->pos);  // the simulator's sense, crossp(F, r)
    }
    for (auto &t : v.thrusters) {
        if (t->level <= 0 || t->maxThrust <= 0 || t->propellant == nullptr || t->propellant->mass <= 0) continue;
        Propellant &p = *t->propellant;
        const double isp = t->isp > 0 ? t->isp : kDefaultIsp;
        const double need = t->maxThrust * std::min(1.0, t->level) / (isp * p.efficiency) * dt;
        p.mass = need < p.mass ? p.mass - need : 0.0;
        emptied = emptied || p.mass <= 0;
    }
    if (emptied)
        for (auto &t : v.thrusters)
            if (t->propellant != nullptr && t->propellant->mass <= 0) t->level = 0;
    return r;
}

// Euler's equations as the simulator writes them in its left-handed frame,
// I diagonal: dwx/dt = (tx - (Iy - Iz) wy wz) / Ix, and cyclically.
VECTOR3 AngularAcceleration(const VECTOR3 &w, const VECTOR3 &inertia, const VECTOR3 &torque) {
    const VECTOR3 rhs = _V(torque.x - (inertia.y - inertia.z) * w.y * w.z, torque.y - (inertia.z - inertia.x) * w.z * w.x,
                           torque.z - (inertia.x - inertia.y) * w.x * w.y);
    return _V(inertia.x > 0 ? rhs.x / inertia.x : 0, inertia.y > 0 ? rhs.y / inertia.y : 0,
              inertia.z > 0 ? rhs.z / inertia.z : 0);
}

}  // namespace

void PropagateFree(SimVessel &v, double dt, const CentralBody &body, const StepEnvironment &env,
                   const ForceOptions &options, const BodyForces &extra) {
    const Motion &from = v.Now();
    Motion &to = v.NextMotion();
    to = from;
    if (dt <= 0) return;
    const double mass = v.Mass();
    ThrustResult thrust = BurnThrusters(v, dt);
    thrust.force = thrust.force + extra.force;
    thrust.torque = thrust.torque + extra.torque;
    if (options.gravityGradient && mass > 0) {
        const double r = length(from.rpos);
        if (r > 0)
            thrust.torque = thrust.torque + GravityGradientTorque(Mul(from.attitude.Matrix(), -from.rpos / r), r,
                                                                  body.mu, mass, v.pmi);
    }
    const bool thrusting = thrust.force.x != 0 || thrust.force.y != 0 || thrust.force.z != 0;
    // The attitude matrix only when needed: a vessel that sets its attitude
    // every step would otherwise pay for the trigonometry every step.
    const VECTOR3 thrustAcc =
        (thrusting && mass > 0) ? TMul(from.attitude.Matrix(), thrust.force) / mass : _V(0, 0, 0);
    const VECTOR3 pole = Mul(env.earth.axes, _V(0, 1, 0));
    // The Sun's and the Moon's tides turn with the vessel's place, by 1e-3
    // rad in a second of a low orbit: taken once, at the step's middle
    // (second order, as the midpoint rule), for all four stages.
    const VECTOR3 tides =
        options.thirdBodies ? ThirdBodyAcceleration(env, from.rpos + from.rvel * (0.5 * dt)) : _V(0, 0, 0);
    const auto gravity = [&](const VECTOR3 &r) {
        VECTOR3 a = GravityAcceleration(r, body.mu) + tides;
        if (options.nonsphericalGravity) a = a + ZonalHarmonicsAcceleration(r, pole, body.mu, body.radius);
        return a;
    };

    // Translation: RK4 on position and velocity.
    const VECTOR3 r0 = from.rpos, v0 = from.rvel;
    const VECTOR3 a1 = gravity(r0) + thrustAcc;
    const VECTOR3 r1 = r0 + v0 * (0.5 * dt), v1 = v0 + a1 * (0.5 * dt);
    const VECTOR3 a2 = gravity(r1) + thrustAcc;
    const VECTOR3 r2 = r0 + v1 * (0.5 * dt), v2 = v0 + a2 * (0.5 * dt);
    const VECTOR3 a3 = gravity(r2) + thrustAcc;
    const VECTOR3 r3 = r0 + v2 * dt, v3 = v0 + a3 * dt;
    const VECTOR3 a4 = gravity(r3) + thrustAcc;
    to.rpos = r0 + (v0 + v1 * 2.0 + v2 * 2.0 + v3) * (dt / 6.0);
    to.rvel = v0 + (a1 + a2 * 2.0 + a3 * 2.0 + a4) * (dt / 6.0);

    // Rotation: a vessel at rest that feels no torque keeps its attitude exactly.
    const VECTOR3 w0 = from.avel;
    const bool torqued = thrust.torque.x != 0 || thrust.torque.y != 0 || thrust.torque.z != 0;
    if (!torqued && w0.x == 0 && w0.y == 0 && w0.z == 0) return;
    const VECTOR3 inertia = v.pmi * mass;
    const VECTOR3 k1 = AngularAcceleration(w0, inertia, thrust.torque);
    const VECTOR3 k2 = AngularAcceleration(w0 + k1 * (0.5 * dt), inertia, thrust.torque);
    const VECTOR3 k3 = AngularAcceleration(w0 + k2 * (0.5 * dt), inertia, thrust.torque);
    const VECTOR3 k4 = AngularAcceleration(w0 + k3 * dt, inertia, thrust.torque);
    const VECTOR3 w1 = w0 + (k1 + k2 * 2.0 + k3 * 2.0 + k4) * (dt / 6.0);
    to.avel = w1;

    // The angular velocity by RK4; the attitude turns at the mean rate of the
    // step, exactly for that rate (second order when the rate changes, exact
    // for a constant one), in the simulator's sense.
    const VECTOR3 wm = (w0 + w1) * 0.5;
    to.attitude.SetQuaternion(TurnedByBodyRate(from.attitude.Rotation(), wm, dt));
}

}  // namespace host
