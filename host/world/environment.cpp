/*
 * Builds a step's environment from its MJD: the Earth's heliocentric position and velocity, the
 * Sun and Moon seen from the Earth, their pull on the Earth, the Earth's rotation, and the Sun's
 * geographic position with the diurnal temperature. ThirdBodyAcceleration then gives a vessel the
 * difference between the Sun's and Moon's pull on it and their pull on the Earth.
 */
#include "environment.h"

#include <cmath>

#include "earth_atmosphere.h"
#include "ephemeris.h"

namespace host {

namespace {

VECTOR3 PointMassPull(const VECTOR3 &from, const VECTOR3 &body, double gm) {
    const VECTOR3 d = body - from;
    const double r2 = dotp(d, d);
    const double r = std::sqrt(r2);
    // Multiplying d by gm/r^3 gives an acceleration of size gm/r^2 pointing toward the body.
    return d * (gm / (r2 * r));
}

}  // namespace

StepEnvironment EnvironmentAt(double mjd) {
    StepEnvironment env;
    env.mjd = mjd;
    env.earthPos = EarthHeliocentricPosition(mjd);
    // The Earth's velocity by a central difference over two minutes: the
    // series' own error (1e-4 in direction) is far above the difference's.
    const double h = 60.0 / 86400.0;
    // Divides by the 120 s between the two samples.
    env.earthVel = (EarthHeliocentricPosition(mjd + h) - EarthHeliocentricPosition(mjd - h)) / 120.0;
    env.sunFromEarth = -env.earthPos;
    env.moonFromEarth = MoonGeocentricPosition(mjd);
    env.thirdBodyPullOnEarth = PointMassPull(_V(0, 0, 0), env.sunFromEarth, kSunGm) +
                               PointMassPull(_V(0, 0, 0), env.moonFromEarth, kMoonGm);
    env.earth = EarthRotationAt(mjd);
    const Geographic sun = GeographicOf(env.earth, env.sunFromEarth);
    env.sunLongitude = sun.longitude;
    env.sunLatitude = sun.latitude;
    env.diurnalTemperature = DiurnalExosphericTemperature(sun.longitude, sun.latitude);
    return env;
}

VECTOR3 ThirdBodyAcceleration(const StepEnvironment &env, const VECTOR3 &rpos) {
    // Subtracting the pull on the Earth makes the result relative to the geocentric frame, so a
    // point at the Earth's centre gets zero.
    return PointMassPull(rpos, env.sunFromEarth, kSunGm) + PointMassPull(rpos, env.moonFromEarth, kMoonGm) -
           env.thirdBodyPullOnEarth;
}

}  // namespace host
