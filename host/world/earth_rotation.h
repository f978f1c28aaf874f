// How the Earth is turned in the global frame, with the simulator's
// constants: the equator tilted by the obliquity from the ecliptic, its node
// regressing with the precession period about the ecliptic pole, and the
// Earth turning about its axis with the sidereal period, from the rotation
// offset at MJD 51544.5. Earth-fixed axes: +y the north pole, +x the prime
// meridian on the equator, +z longitude 90 deg east (left-handed, as the
// global frame).
#ifndef QUORVANE_HOST_WORLD_EARTH_ROTATION_H
#define QUORVANE_HOST_WORLD_EARTH_ROTATION_H

#include "host_interface.h"

namespace host {

const double kEarthSiderealPeriod = 86164.10132;   // [s]
const double kEarthRotationOffset = 4.88948754;    // at MJD 51544.5 [rad]
const double kEarthObliquity = 0.4090928023;       // [rad]
const double kEarthPrecessionPeriod = -9413040.4;  // [days]

struct EarthRotation {
    MATRIX3 axes;              // Earth-fixed to global: global = axes * local
    VECTOR3 angularVelocity;   // global [rad/s]
};

EarthRotation EarthRotationAt(double mjd);

// Geographic longitude (east positive) and latitude [rad] of a direction
// given in the global frame.
struct Geographic {
    double longitude = 0, latitude = 0;
};
Geographic GeographicOf(const EarthRotation &earth, const VECTOR3 &globalDirection);

// The air's velocity at a point relative to the Earth's centre (global
// axes) as it turns rigidly with the Earth [m/s]. Left-handed components:
// the rotation's velocity is r x omega.
VECTOR3 CorotatingVelocity(const EarthRotation &earth, const VECTOR3 &rpos);

}  // namespace host

#endif
