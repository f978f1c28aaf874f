// A vessel in the air, as the simulator sees it: the air turns rigidly with
// the Earth (no wind); airspeed, dynamic pressure, Mach and Reynolds numbers,
// angles of attack and slip; the forces of the vessel's airfoils (their
// coefficient functions called with what the simulator passes) or, for a
// vessel without airfoils, the legacy drag of its cross sections.
#ifndef QUORVANE_HOST_WORLD_AIR_FORCES_H
#define QUORVANE_HOST_WORLD_AIR_FORCES_H

#include "earth_atmosphere.h"
#include "host_interface.h"

namespace host {

class SimVessel;
struct Motion;
struct StepEnvironment;

const double kAirViscosity = 1.7894e-5;  // dynamic viscosity for the Reynolds number [Pa s]

struct AirState {
    bool inAtmosphere = false;            // below the ceiling (no density threshold)
    double altitude = 0;                  // above the mean radius [m]
    AtmosphereState atm;                  // zero outside the atmosphere
    VECTOR3 airspeed = {{0, 0, 0}};       // the air's motion past the vessel, vessel frame [m/s]
    double speed = 0;                     // |airspeed|, everywhere [m/s]
    double dynamicPressure = 0;           // [Pa]
    double mach = 0;
    double angleOfAttack = 0, slip = 0;   // [rad]
};

class AtmosphereTable;

// For a state (position relative to the Earth's centre in global axes); the
// atmosphere from the step's table when one is given, else from the model.
AirState AirStateOf(const Motion &m, const StepEnvironment &env, double earthRadius,
                    AtmosphereTable *table = nullptr);

// Unit vectors of the forces in the vessel frame for an airspeed vector
// (zero vectors when undefined).
VECTOR3 DragDirection(const VECTOR3 &airspeed);
VECTOR3 LiftDirection(const VECTOR3 &airspeed);
VECTOR3 SideDirection(const VECTOR3 &airspeed);

struct AirForces {
    VECTOR3 force = {{0, 0, 0}};   // vessel frame [N]
    VECTOR3 torque = {{0, 0, 0}};  // vessel frame [N m]
    double drag = 0, lift = 0;     // summed magnitudes [N]
};

// The forces on a vessel in that air: its airfoils' (each coefficient
// function called once) or, with none, the legacy drag. Zero outside the
// atmosphere, where no coefficient function is called.
AirForces AirForcesOn(SimVessel &v, const AirState &air);

// The legacy drag's magnitude for a vessel without airfoils [N]: cw holds
// z+, z-, x, y (the backward coefficient is never used).
double LegacyDrag(const AirState &air, const VECTOR3 &crossSections, const double cw[4]);

}  // namespace host

#endif
