// Equations of motion of a free vessel relative to the Earth's centre: the
// Earth's point-mass gravity, the Sun's and the Moon's pull less their pull
// on the Earth, optionally the Earth's zonal harmonics J2 to J4, and the
// body forces (thrust, air, radiation) worked out from the state at the
// step's start and held in the vessel frame over the step; integrated with
// the classical fourth-order Runge-Kutta method. Rotation by Euler's
// equations for a rigid body with the torques of those forces and,
// optionally, the gravity gradient's.
#ifndef QUORVANE_HOST_WORLD_PROPAGATION_H
#define QUORVANE_HOST_WORLD_PROPAGATION_H

#include "host_interface.h"

namespace host {

class SimVessel;
struct CentralBody;
struct StepEnvironment;
struct ForceOptions;

// Forces and torques on a vessel other than gravity's pull, in its own frame.
struct BodyForces {
    VECTOR3 force = {{0, 0, 0}};   // [N]
    VECTOR3 torque = {{0, 0, 0}};  // [N m]
};

// Works out where a vessel that hangs on no parent is dt seconds on, from
// its state now, into its new state (SimVessel::NextMotion), using up the
// propellant its thrusters burn; `extra` are the step's air and radiation
// forces.
void PropagateFree(SimVessel &v, double dt, const CentralBody &body, const StepEnvironment &env,
                   const ForceOptions &options, const BodyForces &extra);

// Gravitational acceleration at a position relative to the body [m/s^2].
VECTOR3 GravityAcceleration(const VECTOR3 &rpos, double mu);

// The Earth's zonal harmonics J2 to J4 of the simulator's 2016 edition.
extern const double kEarthJ[3];
// Their acceleration at rpos (global axes) about the pole `northPole` (unit),
// reference radius `radius` [m/s^2].
VECTOR3 ZonalHarmonicsAcceleration(const VECTOR3 &rpos, const VECTOR3 &northPole, double mu, double radius);

// Gravity-gradient torque on a vessel [N m], vessel frame: 3 mu / r^3 m
// (PMI o R) x R, R the unit vector towards the Earth's centre in the vessel
// frame, PMI the principal moments per unit mass.
VECTOR3 GravityGradientTorque(const VECTOR3 &towardsEarth, double r, double mu, double mass, const VECTOR3 &pmi);

// Radiation pressure: the force of sunlight on a vessel of radius `size` at
// `sunDistance` from the Sun [N], pushing away from the Sun.
double RadiationPressureForce(double size, double sunDistance);
const double kSolarMomentumFlux = 4.56e-6;  // at one astronomical unit [N/m^2]

}  // namespace host

#endif
