// Where the Sun, the Earth and the Moon are, from published low-precision
// series, in the simulator's global frame: the ecliptic and equinox of
// J2000, +x towards the vernal point, +y towards the ecliptic north pole, +z
// completing a left-handed frame. The origin is the Sun's centre (the
// simulator puts it at the solar system's barycentre, up to 2e9 m from the
// Sun; nothing that acts on a vessel near the Earth depends on the choice).
//
// The Sun (the Earth's heliocentric position): J. Meeus, Astronomical
// Algorithms, 2nd ed. (1998), chapter 25, the low-accuracy solution (mean
// elements with the equation of the centre, about 0.01 deg).
// The Moon: the same book, chapter 47 (the truncated ELP-2000/82 series of
// Chapront-Touze and Chapront), the terms down to 0.002 deg in longitude and
// latitude and 1 km in distance (about 0.01 deg). Both are referred to the
// mean ecliptic and equinox of date and turned to those of J2000 with the
// ecliptic precession of chapter 21 (Lieske's angles).
// The time argument is the simulation's MJD, taken as Terrestrial Time.
#ifndef QUORVANE_HOST_WORLD_EPHEMERIS_H
#define QUORVANE_HOST_WORLD_EPHEMERIS_H

#include "host_interface.h"

namespace host {

const double kAstronomicalUnit = 1.495978707e11;  // [m]

// The Earth's centre relative to the Sun's [m].
VECTOR3 EarthHeliocentricPosition(double mjd);
// The Moon's centre relative to the Earth's [m].
VECTOR3 MoonGeocentricPosition(double mjd);

// Ecliptic longitude and latitude [rad] and distance [m], J2000 ecliptic.
struct EclipticPosition {
    double longitude = 0, latitude = 0, distance = 0;
};
// The same places as ecliptic coordinates, J2000.
EclipticPosition SunGeocentricEcliptic(double mjd);
EclipticPosition MoonGeocentricEcliptic(double mjd);
// Before the precession: the mean ecliptic and equinox of date (as the
// book's worked examples give them).
EclipticPosition SunEclipticOfDate(double mjd);
EclipticPosition MoonEclipticOfDate(double mjd);
// Mean ecliptic and equinox of date to those of J2000.
EclipticPosition PrecessToJ2000(const EclipticPosition &ofDate, double mjd);

// A point of the J2000 ecliptic sphere in the global frame's axes.
VECTOR3 EclipticToGlobal(const EclipticPosition &p);

}  // namespace host

#endif
