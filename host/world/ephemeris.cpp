/*
 * Computes where the Sun and the Moon are as seen from the Earth, then turns that into positions
 * in the global frame. Each public function takes an MJD and keeps no state. The path is: the
 * series in the mean ecliptic and equinox of date, then PrecessToJ2000, then EclipticToGlobal. The
 * Earth's heliocentric position is the Sun's geocentric vector reversed. Angles are in radians
 * once they pass through Reduced; the Sun's series stays in degrees until its last conversion.
 */
#include "ephemeris.h"

#include <cmath>

namespace host {

namespace {

const double kPi = 3.14159265358979323846;
const double kDeg = kPi / 180.0;
const double kArcsec = kDeg / 3600.0;

// Folds degrees into (-360, 360) before converting to radians, which keeps trig arguments small
// over long spans. fmod keeps the sign, so 370 becomes 10 deg and -30 stays -30 deg, both returned
// in radians.
double Reduced(double degrees) { return std::fmod(degrees, 360.0) * kDeg; }

// Julian centuries of 36525 days from J2000.0 (MJD 51544.5).
double Centuries(double mjd) { return (mjd - 51544.5) / 36525.0; }

// Mean ecliptic and equinox of date -> those of J2000 (Meeus 21.5 to 21.7
// with the starting epoch J2000, inverted): the ecliptic of date is the
// J2000 ecliptic tilted by eta about the line at longitude Pi, and the
// equinox of date lies p further along.
EclipticPosition FromEclipticOfDate(double lambda, double beta, double T) {
    // All three angles are zero at J2000 (T = 0), where the whole rotation is the identity. Each
    // polynomial is in arcseconds until kArcsec converts it.
    const double eta = (47.0029 * T - 0.03302 * T * T + 0.000060 * T * T * T) * kArcsec;
    const double node = 174.876384 * kDeg + (-869.8089 * T + 0.03536 * T * T) * kArcsec;
    const double p = (5029.0966 * T + 1.11113 * T * T - 0.000006 * T * T * T) * kArcsec;
    const double u = lambda - node - p;  // from the node, in the ecliptic of date
    // Unit vector with x along the node line. Rotating it about that x axis by eta (the next two
    // lines) tilts it from the ecliptic of date into the J2000 ecliptic. Adding node back after
    // atan2 measures longitude from the vernal point again.
    const double x = std::cos(beta) * std::cos(u), y1 = std::cos(beta) * std::sin(u), z1 = std::sin(beta);
    const double y = std::cos(eta) * y1 - std::sin(eta) * z1;
    const double z = std::sin(eta) * y1 + std::cos(eta) * z1;
    EclipticPosition out;
    out.longitude = node + std::atan2(y, x);
    out.latitude = std::asin(z);
    return out;
}

// One row of Meeus's tables 47.A and 47.B: multiples of D, M, M', F and the
// coefficient (1e-6 deg for longitude and latitude, 1e-3 km for distance).
struct LunarTerm {
    // The table multipliers here stay within -3 to 4, so a signed char holds each one.
    signed char d, m, mp, f;
    double a, b;
};

// Table 47.A: longitude (sine) and distance (cosine).
const LunarTerm kLongitudeDistance[] = {
    {0, 0, 1, 0, 6288774, -20905355}, {2, 0, -1, 0, 1274027, -3699111}, {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},    {0, 1, 0, 0, -185116, 48888},     {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},     {2, -1, -1, 0, 57066, -152138},   {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},    {0, 1, -1, 0, -40923, -129620},   {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},     {2, 0, 0, -2, 15327, 10321},      {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},      {4, 0, -1, 0, 10675, -34782},     {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},      {2, 1, -1, 0, -7888, 24208},      {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},      {1, 1, 0, 0, 4987, -16675},       {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},       {4, 0, 0, 0, 3861, -11650},       {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},      {2, 0, -1, 2, -2602, 0},          {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},        {2, -2, 0, 0, 2236, -9884},       {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},           {2, -2, -1, 0, 2048, -4950},      {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},           {4, -1, -1, 0, 1215, -3958},      {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},        {2, 1, 1, 0, -810, 2616},         {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},       {2, 2, -1, 0, -700, 2354},        {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},           {4, 0, 1, 0, 549, -1423},         {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},        {1, 0, -2, 0, -487, -1739},
};

// Table 47.B: latitude (sine); b unused.
const LunarTerm kLatitude[] = {
    {0, 0, 0, 1, 5128122, 0}, {0, 0, 1, 1, 280602, 0},  {0, 0, 1, -1, 277693, 0}, {2, 0, 0, -1, 173237, 0},
    {2, 0, -1, 1, 55413, 0},  {2, 0, -1, -1, 46271, 0}, {2, 0, 0, 1, 32573, 0},   {0, 0, 2, 1, 17198, 0},
    {2, 0, 1, -1, 9266, 0},   {0, 0, 2, -1, 8822, 0},   {2, -1, 0, -1, 8216, 0},  {2, 0, -2, -1, 4324, 0},
    {2, 0, 1, 1, 4200, 0},    {2, 1, 0, -1, -3359, 0},  {2, -1, -1, 1, 2463, 0},  {2, -1, 0, 1, 2211, 0},
    {2, -1, -1, -1, 2065, 0}, {0, 1, -1, -1, -1870, 0}, {4, 0, -1, -1, 1828, 0},  {0, 1, 0, 1, -1794, 0},
    {0, 0, 0, 3, -1749, 0},   {0, 1, -1, 1, -1565, 0},  {1, 0, 0, 1, -1491, 0},   {0, 1, 1, 1, -1475, 0},
    {0, 1, 1, -1, -1410, 0},  {0, 1, 0, -1, -1344, 0},  {1, 0, 0, -1, -1335, 0},  {0, 0, 3, 1, 1107, 0},
    {4, 0, 0, -1, 1021, 0},   {4, 0, -1, 1, 833, 0},
};

}  // namespace

EclipticPosition SunEclipticOfDate(double mjd) {
    const double T = Centuries(mjd);
    // Meeus 25.2 to 25.5: geometric, mean equinox of date.
    const double L0 = 280.46646 + 36000.76983 * T + 0.0003032 * T * T;
    // M is reduced to radians for the sines, while L0 stays in degrees until C is added, so the
    // true longitude is reduced only once.
    const double M = Reduced(357.52911 + 35999.05029 * T - 0.0001537 * T * T);
    const double e = 0.016708634 - 0.000042037 * T - 0.0000001267 * T * T;
    const double C = (1.914602 - 0.004817 * T - 0.000014 * T * T) * std::sin(M) +
                     (0.019993 - 0.000101 * T) * std::sin(2 * M) + 0.000289 * std::sin(3 * M);
    const double trueLongitude = Reduced(L0 + C);
    const double nu = M + C * kDeg;
    // Distance from the eccentricity and the true anomaly nu, which is M plus C in radians. The
    // Sun's latitude is left at the struct's zero.
    const double R = 1.000001018 * (1 - e * e) / (1 + e * std::cos(nu));  // [AU]
    EclipticPosition out;
    out.longitude = trueLongitude;
    out.distance = R * kAstronomicalUnit;
    return out;
}

EclipticPosition MoonEclipticOfDate(double mjd) {
    const double T = Centuries(mjd);
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    // Meeus 47.1 to 47.6.
    const double Lp = Reduced(218.3164477 + 481267.88123421 * T - 0.0015786 * T2 + T3 / 538841 - T4 / 65194000);
    const double D = Reduced(297.8501921 + 445267.1114034 * T - 0.0018819 * T2 + T3 / 545868 - T4 / 113065000);
    const double M = Reduced(357.5291092 + 35999.0502909 * T - 0.0001536 * T2 + T3 / 24490000);
    const double Mp = Reduced(134.9633964 + 477198.8675055 * T + 0.0087414 * T2 + T3 / 69699 - T4 / 14712000);
    const double F = Reduced(93.2720950 + 483202.0175233 * T - 0.0036539 * T2 - T3 / 3526000 + T4 / 863310000);
    const double A1 = Reduced(119.75 + 131.849 * T), A2 = Reduced(53.09 + 479264.290 * T),
                 A3 = Reduced(313.45 + 481266.484 * T);
    const double E = 1 - 0.002516 * T - 0.0000074 * T2;
    // E scales the terms that involve the Sun's anomaly M: one power for |m| = 1 and two for |m| =
    // 2. For example, at T = 1, E = 0.9974766, so an m = 2 term is multiplied by about 0.99496.
    const auto eccentricityFactor = [E](int m) { return m == 0 ? 1.0 : (m == 1 || m == -1) ? E : E * E; };

    // The sums are in the tables' units: sl and sb in 1e-6 deg, sr in 1e-3 km.
    double sl = 0, sr = 0, sb = 0;
    for (const LunarTerm &t : kLongitudeDistance) {
        const double arg = t.d * D + t.m * M + t.mp * Mp + t.f * F;
        const double k = eccentricityFactor(t.m);
        sl += t.a * k * std::sin(arg);
        sr += t.b * k * std::cos(arg);
    }
    for (const LunarTerm &t : kLatitude) {
        const double arg = t.d * D + t.m * M + t.mp * Mp + t.f * F;
        sb += t.a * eccentricityFactor(t.m) * std::sin(arg);
    }
    // Additive terms that are not in the tables, in the same 1e-6 deg units.
    sl += 3958 * std::sin(A1) + 1962 * std::sin(Lp - F) + 318 * std::sin(A2);
    sb += -2235 * std::sin(Lp) + 382 * std::sin(A3) + 175 * std::sin(A1 - F) + 175 * std::sin(A1 + F) +
          127 * std::sin(Lp - Mp) - 115 * std::sin(Lp + Mp);

    EclipticPosition out;
    // Lp is already in radians; only the summed correction needs the 1e-6 deg to radian scaling.
    out.longitude = Lp + sl * 1e-6 * kDeg;
    out.latitude = sb * 1e-6 * kDeg;
    // Mean distance in km, plus sr converted to km, then the total converted to metres. For
    // example, the leading term alone at a cosine of 1 gives sr = -20905355, so 385000.56 -
    // 20905.355 = 364095.205 km.
    out.distance = (385000.56 + sr / 1000.0) * 1000.0;
    return out;
}

EclipticPosition PrecessToJ2000(const EclipticPosition &ofDate, double mjd) {
    // Precession is a rotation, so only the two angles change and the distance is copied over.
    EclipticPosition out = FromEclipticOfDate(ofDate.longitude, ofDate.latitude, Centuries(mjd));
    out.distance = ofDate.distance;
    return out;
}

EclipticPosition SunGeocentricEcliptic(double mjd) { return PrecessToJ2000(SunEclipticOfDate(mjd), mjd); }

EclipticPosition MoonGeocentricEcliptic(double mjd) { return PrecessToJ2000(MoonEclipticOfDate(mjd), mjd); }

VECTOR3 EclipticToGlobal(const EclipticPosition &p) {
    // For example, longitude 90 deg at latitude 0 gives (0, 0, d), and latitude 90 deg gives (0,
    // d, 0).
    const double c = std::cos(p.latitude);
    // Left-handed: y towards the ecliptic pole, z towards longitude 90 deg.
    return _V(p.distance * c * std::cos(p.longitude), p.distance * std::sin(p.latitude),
              p.distance * c * std::sin(p.longitude));
}

// Negated because the Sun's geocentric vector points from the Earth to the Sun, while the global
// origin is the Sun.
VECTOR3 EarthHeliocentricPosition(double mjd) { return -EclipticToGlobal(SunGeocentricEcliptic(mjd)); }

VECTOR3 MoonGeocentricPosition(double mjd) { return EclipticToGlobal(MoonGeocentricEcliptic(mjd)); }

}  // namespace host
