/*
 * Works out the air a vessel meets and the forces it feels. AirStateOf takes the vessel's velocity
 * relative to air turning with the Earth, rotates it into the body frame and, below the ceiling,
 * adds density, dynamic pressure, Mach number and the two flow angles. AirForcesOn then uses that
 * state in one of two ways: with no airfoils it applies LegacyDrag against the airflow, otherwise
 * it sums, airfoil by airfoil, drag, lift or side force and moments from each coefficient
 * function's outputs.
 */
#include "air_forces.h"

#include <cmath>

#include "atmosphere_table.h"
#include "environment.h"
#include "rotation.h"
#include "sim_vessel.h"

namespace host {

namespace {

VECTOR3 UnitOrZero(const VECTOR3 &v) {
    const double l = std::sqrt(dotp(v, v));
    // A zero-length vector returns the zero vector instead of dividing by zero.
    return l > 0 ? v / l : _V(0, 0, 0);
}

// The cross section the airflow sees, for an airfoil defined without an
// area. The horizontal case takes the z cross section twice, as the
// simulator does, in the y term's place.
double ProjectedCrossSection(const VECTOR3 &dir, const VECTOR3 &cs, AIRFOIL_ORIENTATION orientation) {
    const double y = orientation == LIFT_HORIZONTAL ? cs.z : cs.y;
    return std::fabs(dir.x) * cs.x + std::fabs(dir.y) * y + std::fabs(dir.z) * cs.z;
}

}  // namespace

VECTOR3 DragDirection(const VECTOR3 &a) { return UnitOrZero(-a); }
// Lift lies in the y-z plane at right angles to the airflow: airspeed (0, 0, 1) gives (0, 1, 0).
VECTOR3 LiftDirection(const VECTOR3 &a) { return UnitOrZero(_V(0, a.z, -a.y)); }
// The side force lies in the x-z plane: airspeed (0, 0, 1) gives (1, 0, 0).
VECTOR3 SideDirection(const VECTOR3 &a) { return UnitOrZero(_V(a.z, 0, -a.x)); }

AirState AirStateOf(const Motion &m, const StepEnvironment &env, double earthRadius, AtmosphereTable *table) {
    AirState s;
    const double r = std::sqrt(dotp(m.rpos, m.rpos));
    s.altitude = r - earthRadius;
    const VECTOR3 airGlobal = m.rvel - CorotatingVelocity(env.earth, m.rpos);
    s.airspeed = Mul(m.attitude.Matrix(), airGlobal);  // a global vector g is M g in the body frame
    s.speed = std::sqrt(dotp(s.airspeed, s.airspeed));
    // Outside the atmosphere the state keeps altitude, airspeed and speed, but density, dynamic
    // pressure, Mach number and both angles stay zero.
    s.inAtmosphere = s.altitude < kAtmosphereCeiling;
    if (!s.inAtmosphere) return s;
    // The step's forces need no pressure: the table leaves it out.
    s.atm = table != nullptr ? table->At(s.altitude, false)
                             : EarthAtmosphere(s.altitude, env.diurnalTemperature, env.sunLatitude);
    s.dynamicPressure = 0.5 * s.atm.density * s.speed * s.speed;
    // The speed of sound is sqrt(1.4 * 286.91 * T): at T = 288 K it is about 340 m/s.
    s.mach = s.speed / std::sqrt(kAirHeatRatio * kAirGasConstant * s.atm.temperature);
    // For airspeed (0, -1, 1) the angle of attack is atan2(1, 1), which is 45 degrees.
    s.angleOfAttack = std::atan2(-s.airspeed.y, s.airspeed.z);
    s.slip = std::atan2(-s.airspeed.x, s.airspeed.z);
    return s;
}

double LegacyDrag(const AirState &air, const VECTOR3 &cs, const double cw[4]) {
    if (air.speed <= 0) return 0;
    const VECTOR3 d = air.airspeed / air.speed;
    // Each axis term is weighted by the flow's share along that axis: flow straight along z uses
    // only cs.z and cw[0].
    return air.dynamicPressure * (0.5 * cs.x * cw[2] * std::fabs(d.x) + 0.5 * cs.y * cw[3] * std::fabs(d.y) +
                                  0.5 * cs.z * cw[0] * std::fabs(d.z));
}

AirForces AirForcesOn(SimVessel &v, const AirState &air) {
    AirForces f;
    if (!air.inAtmosphere) return f;
    const VECTOR3 dragDir = air.speed > 0 ? air.airspeed * (-1 / air.speed) : _V(0, 0, 0);
    if (v.airfoils.empty()) {
        f.drag = LegacyDrag(air, v.crossSections, v.cw);
        f.force = dragDir * f.drag;
        return f;
    }
    const VECTOR3 flow = air.speed > 0 ? air.airspeed / air.speed : _V(0, 0, 0);
    const double q = air.dynamicPressure;
    for (const auto &a : v.airfoils) {
        // An airfoil without a coefficient function adds no force and no torque.
        if (a->coeff == nullptr) continue;
        const bool vertical = a->orientation == LIFT_VERTICAL;
        const double reynolds = air.atm.density * air.speed * a->chord / kAirViscosity;
        double cl = 0, cm = 0, cd = 0;
        a->coeff(v.Interface(), vertical ? air.angleOfAttack : air.slip, air.mach, reynolds, a->context, &cl, &cm,
                 &cd);
        // An area of 0 selects the projected cross section: flow straight along z gives cs.z for
        // either orientation.
        const double area = a->area != 0 ? a->area : ProjectedCrossSection(flow, v.crossSections, a->orientation);
        const double qs = q * area;
        VECTOR3 force = dragDir * (cd * qs);
        // A vertical airfoil's lift acts along LiftDirection and a horizontal one's along
        // SideDirection; only vertical airfoils add to f.lift.
        if (cl != 0) force = force + (vertical ? LiftDirection(air.airspeed) : SideDirection(air.airspeed)) * (cl * qs);
        f.force = f.force + force;
        if (a->ref.x != 0 || a->ref.y != 0 || a->ref.z != 0)
            f.torque = f.torque + crossp(force, a->ref);  // the simulator's sense, crossp(F, r)
        if (cm != 0) {
            const double moment = cm * qs * a->chord;
            // A vertical airfoil's moment acts about x and a horizontal one's about y.
            f.torque = f.torque + (vertical ? _V(moment, 0, 0) : _V(0, moment, 0));
        }
        // The drag total adds up cd * qs magnitudes, so the lift parts of the force vector never
        // enter it.
        f.drag += cd * qs;
        if (vertical) f.lift += cl * qs;
    }
    return f;
}

}  // namespace host
