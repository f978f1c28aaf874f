// The body every vessel orbits.
#ifndef QUORVANE_HOST_WORLD_CENTRAL_BODY_H
#define QUORVANE_HOST_WORLD_CENTRAL_BODY_H

#include <string>

#include "host_interface.h"

namespace host {

// The Earth with the simulator's constants: G = 6.67259e-11 times its mass
// 5.973698968e24 kg, and its mean radius, from which altitude is measured.
// Where it is moves with its ephemeris (the simulation sets it each step).
struct CentralBody {
    std::string name = "Earth";
    double mu = 3.98600439969e14;              // gravitational parameter [m^3/s^2]
    double radius = 6.37101e6;                 // mean radius [m]
    VECTOR3 globalPos = {{0, 0, 0}};           // relative to the Sun, global frame [m]
    VECTOR3 globalVel = {{0, 0, 0}};           // [m/s]

    // The body's handle, as a vessel's state record names its reference body.
    OBJHANDLE Handle() const { return const_cast<CentralBody *>(this); }
};

}  // namespace host

#endif
