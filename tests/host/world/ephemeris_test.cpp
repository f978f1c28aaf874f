// The Sun, the Earth and the Moon where the published series put them: the
// worked examples of the book the series come from, and where it is there,
// the IAU's SOFA routines as ERFA has them (a reference of much higher
// accuracy) over 1950 to 2100.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "world/earth_rotation.h"
#include "world/ephemeris.h"
#include "world/rotation.h"

#ifdef QUORVANE_HAVE_ERFA
#include <erfa.h>
#endif

namespace {

const double kDeg = 3.14159265358979323846 / 180;

double Degrees(double rad) {
    double d = std::fmod(rad / kDeg, 360.0);
    return d < 0 ? d + 360 : d;
}

double AngleBetween(const VECTOR3 &a, const VECTOR3 &b) {
    return std::atan2(length(crossp(a, b)), dotp(a, b)) / kDeg;
}

// Meeus, Astronomical Algorithms, example 25.a: 1992 October 13.0 TD.
TEST(SunSeries, GivesTheBooksWorkedExample) {
    const host::EclipticPosition sun = host::SunEclipticOfDate(48908.0);
    EXPECT_NEAR(Degrees(sun.longitude), 199.90988, 2e-5);
    EXPECT_NEAR(sun.distance / host::kAstronomicalUnit, 0.99766, 1e-5);
}

// Example 47.a: 1992 April 12.0 TD; the book sums every term of its tables,
// the host the terms down to 0.0005 deg.
TEST(MoonSeries, GivesTheBooksWorkedExampleWithinItsTruncation) {
    const host::EclipticPosition moon = host::MoonEclipticOfDate(48724.0);
    EXPECT_NEAR(Degrees(moon.longitude), 133.162655, 0.003);
    EXPECT_NEAR(moon.latitude / kDeg, -3.229126, 0.003);
    EXPECT_NEAR(moon.distance / 1000, 368409.7, 15.0);
}

// Precession: the equinox of date runs ahead of J2000's by 50.29" a year,
// and the J2000 coordinates of a point do not change with the date they are
// precessed from.
TEST(EclipticPrecession, TurnsAPointOfTheEclipticOfDateBackToJ2000) {
    host::EclipticPosition p;
    p.longitude = 100 * kDeg;
    p.distance = 1;
    const double mjd2050 = 51544.5 + 50 * 365.25;
    const host::EclipticPosition j2000 = host::PrecessToJ2000(p, mjd2050);
    EXPECT_NEAR(Degrees(j2000.longitude), 100 - 50 * 50.29 / 3600, 0.002);
    // The ecliptic of date leans from J2000's by 47" a century about the node at 174.9 deg.
    EXPECT_NEAR(std::fabs(j2000.latitude) / kDeg, 0.5 * 47.0 / 3600 * std::fabs(std::sin((100 - 174.9) * kDeg)), 2e-4);
    const host::EclipticPosition same = host::PrecessToJ2000(p, 51544.5);
    EXPECT_NEAR(same.longitude, p.longitude, 1e-15);
    EXPECT_EQ(same.latitude, 0.0);
}

// The global frame is left-handed with +y the ecliptic pole: longitude 90
// deg lies along +z.
TEST(EclipticToGlobal, PutsLongitudeNinetyOnPlusZAndTheNorthPoleOnPlusY) {
    host::EclipticPosition p;
    p.longitude = 90 * kDeg;
    p.distance = 2;
    const VECTOR3 g = host::EclipticToGlobal(p);
    EXPECT_NEAR(g.x, 0, 1e-15);
    EXPECT_NEAR(g.z, 2, 1e-15);
    p.latitude = 90 * kDeg;
    EXPECT_NEAR(host::EclipticToGlobal(p).y, 2, 1e-15);
}

// The Earth's rotation with the simulator's constants: the Sun stands over
// the longitude that the time of day and the equation of time give, and
// 0.31 deg further east, as the simulator's rotation offset (280.147 deg)
// trails the sidereal time at J2000.0 (280.461 deg) by that much. At J2000.0
// (noon at Greenwich, 1 January) the Sun stands at declination -23.0 deg,
// at the June solstice of 2000 at +23.44.
struct SunAbove {
    const char *name;
    double mjd;
    double latitudeDeg, longitudeDeg, longitudeTolerance;
};
void PrintTo(const SunAbove &c, std::ostream *os) { *os << c.name; }

class SunsGeographicPosition : public ::testing::TestWithParam<SunAbove> {};

TEST_P(SunsGeographicPosition, FollowsTheSeasonsAndTheDay) {
    const SunAbove &c = GetParam();
    const host::EarthRotation earth = host::EarthRotationAt(c.mjd);
    const host::Geographic g = host::GeographicOf(earth, -host::EarthHeliocentricPosition(c.mjd));
    EXPECT_NEAR(g.latitude / kDeg, c.latitudeDeg, 0.05);
    double dl = g.longitude / kDeg - c.longitudeDeg;
    dl -= 360 * std::round(dl / 360);
    EXPECT_NEAR(dl, 0, c.longitudeTolerance);
}

INSTANTIATE_TEST_SUITE_P(Dates, SunsGeographicPosition,
                         ::testing::Values(
                             // Equation of time -3.2 min: the Sun crosses Greenwich 3.2 min after noon.
                             SunAbove{"J2000_noon", 51544.5, -23.03, 0.80 + 0.31, 0.1},
                             // 2000-06-21 01:48 UT, the solstice; equation of time -1.7 min:
                             // (12 h - 1.8 h + 1.7 min) * 15 deg/h.
                             SunAbove{"June_solstice_2000", 51716.075, 23.44, 153.42 + 0.31, 0.1},
                             // Six hours later the Sun is 90 deg further west.
                             SunAbove{"June_solstice_2000_plus_6h", 51716.325, 23.44, 63.42 + 0.31, 0.1}),
                         [](const ::testing::TestParamInfo<SunAbove> &i) { return std::string(i.param.name); });

TEST(EarthRotation, TurnsEastwardOnceASiderealDayAboutItsTiltedAxis) {
    const host::EarthRotation e = host::EarthRotationAt(51544.5);
    const VECTOR3 pole = host::Mul(e.axes, _V(0, 1, 0));
    // The celestial pole is at ecliptic longitude 90 deg, 23.44 deg from the ecliptic pole.
    EXPECT_NEAR(std::acos(pole.y), host::kEarthObliquity, 1e-12);
    EXPECT_NEAR(pole.x, 0, 1e-12);
    EXPECT_GT(pole.z, 0);
    EXPECT_NEAR(length(e.angularVelocity), 2 * 3.14159265358979323846 / host::kEarthSiderealPeriod, 1e-18);
    // A point on the equator at the mean radius moves at 2 pi R / 86164.1 s
    // = 464.58 m/s, eastward (towards rising longitude).
    const VECTOR3 onEquator = host::Mul(e.axes, _V(6.37101e6, 0, 0));
    const VECTOR3 v = host::CorotatingVelocity(e, onEquator);
    EXPECT_NEAR(length(v), 464.581, 0.001);
    const VECTOR3 east = host::Mul(e.axes, _V(0, 0, 1));
    EXPECT_NEAR(dotp(v, east), length(v), 1e-9);
    // After one sidereal period the Earth stands as it did, but for the
    // precession of a day (6.7e-7 rad).
    const host::EarthRotation later = host::EarthRotationAt(51544.5 + host::kEarthSiderealPeriod / 86400);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(later.axes.data[i], e.axes.data[i], 1e-6);
}

#ifdef QUORVANE_HAVE_ERFA
// ERFA gives equatorial (ICRS) coordinates; the J2000 ecliptic is turned
// from them by the obliquity at J2000 (84381.406").
VECTOR3 EquatorialToGlobal(const double p[3]) {
    const double eps = 84381.406 / 3600 * kDeg;
    const double x = p[0], y = std::cos(eps) * p[1] + std::sin(eps) * p[2], z = -std::sin(eps) * p[1] + std::cos(eps) * p[2];
    return _V(x, z, y);
}

TEST(EphemerisAgainstErfa, SunWithinAHundredthOfADegreeAndMoonWithinATenthFrom1950To2100) {
    double worstSun = 0, worstMoon = 0, worstSunDistance = 0, worstMoonDistance = 0;
    for (double mjd = 33282.0; mjd <= 88069.0; mjd += 29.3) {  // 1950-01-01 to 2100-01-01
        double pvh[2][3], pvb[2][3], moon[2][3];
        eraEpv00(2400000.5, mjd, pvh, pvb);
        eraMoon98(2400000.5, mjd, moon);
        const VECTOR3 earthRef = EquatorialToGlobal(pvh[0]) * host::kAstronomicalUnit;
        const VECTOR3 moonRef = EquatorialToGlobal(moon[0]) * host::kAstronomicalUnit;
        const VECTOR3 earth = host::EarthHeliocentricPosition(mjd), m = host::MoonGeocentricPosition(mjd);
        worstSun = std::max(worstSun, AngleBetween(earth, earthRef));
        worstMoon = std::max(worstMoon, AngleBetween(m, moonRef));
        worstSunDistance = std::max(worstSunDistance, std::fabs(length(earth) / length(earthRef) - 1));
        worstMoonDistance = std::max(worstMoonDistance, std::fabs(length(m) - length(moonRef)));
    }
    std::printf("largest differences from ERFA: Sun %.5f deg, %.2g relative distance; Moon %.4f deg, %.1f km\n",
                worstSun, worstSunDistance, worstMoon, worstMoonDistance / 1000);
    EXPECT_LT(worstSun, 0.01);
    EXPECT_LT(worstSunDistance, 1e-4);
    EXPECT_LT(worstMoon, 0.1);
    EXPECT_LT(worstMoonDistance, 30e3);
}
#endif

}  // namespace
