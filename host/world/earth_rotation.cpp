#include "earth_rotation.h"

#include <algorithm>
#include <cmath>

#include "rotation.h"

namespace host {

namespace {

const double kTwoPi = 6.28318530717958647692;

// A turn about +y that takes +x towards +z (eastward in longitude).
MATRIX3 TurnAboutY(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return MatrixFromRows(_V(c, 0, -s), _V(0, 1, 0), _V(s, 0, c));
}

// A turn about +x that takes +y towards +z.
MATRIX3 TurnAboutX(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return MatrixFromRows(_V(1, 0, 0), _V(0, c, -s), _V(0, s, c));
}

}  // namespace

EarthRotation EarthRotationAt(double mjd) {
    const double days = mjd - 51544.5;
    // Whole turns removed before the angle is formed, for precision decades away.
    const double turns = std::fmod(days * (86400.0 / kEarthSiderealPeriod), 1.0);
    const double spin = kEarthRotationOffset + kTwoPi * turns;
    const double node = kTwoPi * std::fmod(days / kEarthPrecessionPeriod, 1.0);
    EarthRotation e;
    e.axes = Mul(TurnAboutY(node), Mul(TurnAboutX(kEarthObliquity), TurnAboutY(spin)));
    // The precession's own rate (1e-11 rad/s) is left out.
    e.angularVelocity = Mul(e.axes, _V(0, kTwoPi / kEarthSiderealPeriod, 0));
    return e;
}

Geographic GeographicOf(const EarthRotation &earth, const VECTOR3 &globalDirection) {
    const VECTOR3 local = TMul(earth.axes, globalDirection);
    const double r = std::sqrt(dotp(local, local));
    Geographic g;
    if (r <= 0) return g;
    g.latitude = std::asin(std::max(-1.0, std::min(1.0, local.y / r)));
    g.longitude = std::atan2(local.z, local.x);
    return g;
}

VECTOR3 CorotatingVelocity(const EarthRotation &earth, const VECTOR3 &rpos) {
    return crossp(rpos, earth.angularVelocity);
}

}  // namespace host
