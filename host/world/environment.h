// What acts on the vessels, and what is the same for all of them at one
// time: worked out once a step (Simulation keeps it) and read by every
// vessel's state update and by the host interface's getters.
#ifndef QUORVANE_HOST_WORLD_ENVIRONMENT_H
#define QUORVANE_HOST_WORLD_ENVIRONMENT_H

#include "earth_rotation.h"
#include "host_interface.h"

namespace host {

// Gravitational parameters of the third bodies [m^3/s^2]: the Sun's (IAU
// 2009 nominal) and the Moon's (JPL DE405).
const double kSunGm = 1.32712440018e20;
const double kMoonGm = 4.902800e12;

// Which forces act. The defaults are the simulator's own: the Earth's point
// mass, the Sun and the Moon as point masses, the atmosphere through the
// vessels' airfoils. The rest are the simulator's optional forces (its
// Orbiter.cfg keys in brackets).
struct ForceOptions {
    bool thirdBodies = true;
    bool atmosphere = true;
    bool nonsphericalGravity = false;  // NonsphericalGravitySources: the Earth's J2 to J4
    bool radiationPressure = false;    // RadiationPressure
    bool gravityGradient = false;      // DistributedVesselMass: gravity-gradient torque

    // Point-mass gravity of the Earth alone: a conservative force, for
    // runs checked against Kepler's orbit or the energy.
    static ForceOptions TwoBody() {
        ForceOptions f;
        f.thirdBodies = false;
        f.atmosphere = false;
        return f;
    }
};

struct StepEnvironment {
    double mjd = 0;
    VECTOR3 earthPos = {{0, 0, 0}};   // global (the Sun at the origin) [m]
    VECTOR3 earthVel = {{0, 0, 0}};   // global [m/s]
    VECTOR3 sunFromEarth = {{0, 0, 0}};   // [m]
    VECTOR3 moonFromEarth = {{0, 0, 0}};  // [m]
    VECTOR3 thirdBodyPullOnEarth = {{0, 0, 0}};  // the Sun's and the Moon's [m/s^2]
    EarthRotation earth;
    double sunLongitude = 0, sunLatitude = 0;  // the Sun's geographic position [rad]
    double diurnalTemperature = 0;             // the atmosphere's T_L [K]
};

StepEnvironment EnvironmentAt(double mjd);

// The Sun's and the Moon's pull on a vessel at rpos from the Earth's centre,
// less their pull on the Earth [m/s^2].
VECTOR3 ThirdBodyAcceleration(const StepEnvironment &env, const VECTOR3 &rpos);

}  // namespace host

#endif
