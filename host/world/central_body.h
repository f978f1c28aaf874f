// The body every vessel orbits.
#ifndef QUORVANE_HOST_WORLD_CENTRAL_BODY_H
#define QUORVANE_HOST_WORLD_CENTRAL_BODY_H

#include <string>

#include "host_interface.h"

namespace host {

// Fixed in the global frame, point-mass gravity.
struct CentralBody {
    std::string name = "Earth";
    double mu = 3.986004418e14;                // gravitational parameter [m^3/s^2]
    double radius = 6.371e6;                   // mean radius [m]
    VECTOR3 globalPos = {{1.496e11, 0, 0}};    // one astronomical unit along +x [m]

    // The body's handle, as a vessel's state record names its reference body.
    OBJHANDLE Handle() const { return const_cast<CentralBody *>(this); }
};

}  // namespace host

#endif
