// What acts on a vessel near the Earth: the Sun's and the Moon's tides, the
// Earth's zonal harmonics, the default atmosphere, and the forces of the air
// and of sunlight, each against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "world/atmosphere_table.h"
#include "world/earth_atmosphere.h"
#include "world/environment.h"
#include "world/propagation.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kMu = 3.98600439969e14;  // the simulator's Earth [m^3/s^2]

// ---- third bodies ----

TEST(ThirdBodies, PullNothingAtTheEarthsCentreAndStretchAlongTheLineToTheBody) {
    host::StepEnvironment env;
    env.sunFromEarth = _V(1e20, 0, 0);  // out of reach: only the Moon counts
    env.moonFromEarth = _V(3.844e8, 0, 0);
    const VECTOR3 zero = host::ThirdBodyAcceleration(env, _V(0, 0, 0));
    env.thirdBodyPullOnEarth = _V(host::kSunGm / 1e40 + host::kMoonGm / (3.844e8 * 3.844e8), 0, 0);
    const VECTOR3 atCentre = host::ThirdBodyAcceleration(env, _V(0, 0, 0));
    EXPECT_NEAR(length(atCentre), 0, 1e-18);
    (void)zero;
    // Along the line: towards the Moon, 2 GM r / d^3 to first order; across it, -GM r / d^3.
    const double r = 6.921e6, d3 = 3.844e8 * 3.844e8 * 3.844e8;
    const VECTOR3 along = host::ThirdBodyAcceleration(env, _V(r, 0, 0));
    EXPECT_NEAR(along.x / (2 * host::kMoonGm * r / d3), 1, 0.03);
    const VECTOR3 across = host::ThirdBodyAcceleration(env, _V(0, r, 0));
    EXPECT_NEAR(across.y / (-host::kMoonGm * r / d3), 1, 1e-3);
}

TEST(ThirdBodies, AreWorkedOutOnceAStepWithTheEarthsPullSubtracted) {
    const host::StepEnvironment env = host::EnvironmentAt(60000.0);
    EXPECT_NEAR(length(host::ThirdBodyAcceleration(env, _V(0, 0, 0))), 0, 1e-17);
    // At 550 km the tides are of the order of 1e-6 m/s^2 (Moon) and 5e-7 (Sun).
    const double a = length(host::ThirdBodyAcceleration(env, _V(0, 6.92101e6, 0)));
    EXPECT_GT(a, 1e-7);
    EXPECT_LT(a, 3e-6);
}

// ---- zonal harmonics ----

TEST(ZonalHarmonics, GiveJ2sPullOnTheEquatorAndOverThePole) {
    const VECTOR3 pole = _V(0, 1, 0);
    const double R = 6.37101e6, r = 6.92101e6;
    const double j2 = 1082.6269e-6, j4 = -1.60e-6;
    // Equator (u = 0): radial -(3/2) J2 mu R^2 / r^4 (pulls in), and J4: +(15/8) J4 mu R^4 / r^6 ... by hand:
    // radial part of n: Jn mu R^n / r^(n+2) ((n+1) Pn(0) + 0); P2(0) = -1/2, P4(0) = 3/8, P3(0) = 0.
    const VECTOR3 eq = host::ZonalHarmonicsAcceleration(_V(r, 0, 0), pole, kMu, R);
    const double s2 = kMu * R * R / std::pow(r, 4), s4 = kMu * std::pow(R, 4) / std::pow(r, 6);
    EXPECT_NEAR(eq.x, j2 * s2 * 3 * -0.5 + j4 * s4 * 5 * 0.375, 1e-12);
    // J3 pushes along the pole at the equator: -J3 mu R^3 / r^5 P3'(0), P3'(0) = -3/2.
    const double s3 = kMu * std::pow(R, 3) / std::pow(r, 5);
    EXPECT_NEAR(eq.y, -(-2.51e-6) * s3 * -1.5, 1e-13);
    EXPECT_NEAR(eq.z, 0, 1e-15);
    // Over the pole (u = 1): Pn(1) = 1, Pn'(1) = n(n+1)/2: along the pole
    // -Jn s n(n+1)/2 + Jn s ((n+1) + n(n+1)/2) = Jn s (n+1).
    const VECTOR3 np = host::ZonalHarmonicsAcceleration(_V(0, r, 0), pole, kMu, R);
    EXPECT_NEAR(np.y, j2 * s2 * 3 + (-2.51e-6) * s3 * 4 + j4 * s4 * 5, 1e-12);
    EXPECT_NEAR(np.x, 0, 1e-15);
}

// ---- gravity gradient and radiation ----

TEST(GravityGradient, TurnsALongBodyTowardsTheVertical) {
    // A rod along x (PMI y = z = 10, x = 0.1), tilted 30 deg from the
    // vertical in the x-y plane: tau = 3 mu / r^3 m (PMI o R) x R.
    const double r = 6.92101e6, m = 277;
    const VECTOR3 R = _V(std::cos(kPi / 6), std::sin(kPi / 6), 0);
    const VECTOR3 t = host::GravityGradientTorque(R, r, kMu, m, _V(0.1, 10, 0));
    const double k = 3 * kMu / (r * r * r) * m;
    // (Ix Rx, Iy Ry, 0) x (Rx, Ry, 0) = (0, 0, Ix Rx Ry - Iy Ry Rx)
    EXPECT_NEAR(t.z, k * (0.1 - 10) * R.x * R.y, 1e-15);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 0);
}

TEST(RadiationPressure, IsTheSizeSquaredTimesOneAndAHalfTheFluxFallingWithTheSquareOfTheDistance) {
    EXPECT_NEAR(host::RadiationPressureForce(2.0, 1.495978707e11), 4 * 1.5 * 4.56e-6, 1e-18);
    EXPECT_NEAR(host::RadiationPressureForce(2.0, 2 * 1.495978707e11), 4 * 1.5 * 4.56e-6 / 4, 1e-18);
}

// ---- the default atmosphere ----

struct DensityCheck {
    double altitudeKm, density;
};
void PrintTo(const DensityCheck &c, std::ostream *os) { *os << c.altitudeKm << " km"; }

class DefaultAtmosphere : public ::testing::TestWithParam<DensityCheck> {};

// The model's published checks with the Sun at geographic longitude and latitude 0.
TEST_P(DefaultAtmosphere, GivesTheModelsCheckValues) {
    const DensityCheck &c = GetParam();
    const double tl = host::DiurnalExosphericTemperature(0, 0);
    const host::AtmosphereState s = host::EarthAtmosphere(c.altitudeKm * 1000, tl, 0);
    EXPECT_NEAR(s.density / c.density, 1, 1e-6);
    // The gas law with the model's mean molecular weight: p / (rho T) is k N_A / mw, 280 to 600 J/(kg K) there.
    EXPECT_GT(s.pressure / (s.density * s.temperature), 280);
    EXPECT_LT(s.pressure / (s.density * s.temperature), 3000);
}

INSTANTIATE_TEST_SUITE_P(Checks, DefaultAtmosphere,
                         ::testing::Values(DensityCheck{400, 4.915112e-12}, DensityCheck{550, 5.064311e-13},
                                           DensityCheck{700, 6.747284e-14}),
                         [](const ::testing::TestParamInfo<DensityCheck> &i) {
                             return std::to_string(static_cast<int>(i.param.altitudeKm)) + "km";
                         });

TEST(DefaultAtmosphereOverADay, RunsFromNightToAfternoonAsTheSunGoesRound) {
    double lowest = 1, highest = 0, lowestHour = 0, highestHour = 0, tmin = 1e9, tmax = 0;
    for (int minute = 0; minute < 24 * 60; minute += 5) {
        // Greenwich solar time t: the Sun over longitude -(t - 12 h) * 15 deg.
        const double hours = minute / 60.0;
        const double sunLongitude = -(hours - 12) * 15 * kPi / 180;
        const double tl = host::DiurnalExosphericTemperature(sunLongitude, 0);
        const double rho = host::EarthAtmosphere(550e3, tl, 0).density;
        const double tinf = host::ExosphericTemperature(550, tl);
        if (rho < lowest) lowest = rho, lowestHour = hours;
        if (rho > highest) highest = rho, highestHour = hours;
        tmin = std::min(tmin, tinf);
        tmax = std::max(tmax, tinf);
    }
    // "About 1.5e-13 to 5.5e-13" for the Sun over the equator: 1.40e-13 and 5.80e-13.
    EXPECT_NEAR(lowest, 1.40e-13, 0.01e-13);
    EXPECT_NEAR(highest, 5.80e-13, 0.01e-13);
    EXPECT_NEAR(lowestHour, 2 + 50 / 60.0, 0.5);
    EXPECT_NEAR(highestHour, 14, 0.5);
    EXPECT_NEAR(tmin, 917, 2);
    EXPECT_NEAR(tmax, 1167, 2);
}

TEST(DefaultAtmosphere, IsTheStandardAtmosphereBelowNinetyKilometres) {
    const host::AtmosphereState sea = host::EarthAtmosphere(0, 1000, 0);
    EXPECT_NEAR(sea.pressure, 101325, 1e-6);
    EXPECT_NEAR(sea.temperature, 288.15, 1e-9);
    EXPECT_NEAR(sea.density, 1.225, 1e-9);
    // 11 km (geometric 11.019 km is geopotential 11 km): 216.65 K, 22632 Pa.
    const host::AtmosphereState tropopause = host::EarthAtmosphere(11019.1, 1000, 0);
    EXPECT_NEAR(tropopause.temperature, 216.65, 0.01);
    EXPECT_NEAR(tropopause.pressure, 22632, 2);
    // Continuous enough at the seam at 90 km (the two models differ by less than a factor 2).
    const double below = host::EarthAtmosphere(89999, 1000, 0).density;
    const double above = host::EarthAtmosphere(90000, 1000, 0).density;
    EXPECT_LT(std::fabs(std::log(below / above)), std::log(2.0));
}

TEST(DefaultAtmosphere, TemperatureFollowsTheJ77ProfileUpToTheExosphericTemperature) {
    EXPECT_EQ(host::JacchiaTemperature(90, 1000), 188);
    EXPECT_EQ(host::JacchiaTemperature(200, 188.0), 188);
    // At 125 km the profile passes through the inflection temperature Tx.
    const double tinf = 1000, tx = 188 + 110.5 * std::asinh(0.0045 * (tinf - 188));
    EXPECT_NEAR(host::JacchiaTemperature(125, tinf), tx, 1e-9);
    EXPECT_NEAR(host::JacchiaTemperature(2500, tinf), tinf, 1.0);
}

// The step's table of the atmosphere against the model itself, every 37 m
// from 90 km to the ceiling, for the Sun at noon, at night and far north.
TEST(AtmosphereTable, AgreesWithTheModelToAMillionthEverywhere) {
    const double suns[][2] = {{0, 0}, {kPi, 0}, {-0.5, 0.41}};
    for (const auto &sun : suns) {
        const double tl = host::DiurnalExosphericTemperature(sun[0], sun[1]);
        host::AtmosphereTable table;
        table.Reset(tl, sun[1]);
        double worst = 0, worstAt = 0;
        for (double z = 90e3; z < host::kAtmosphereCeiling; z += 37.0) {
            const host::AtmosphereState direct = host::EarthAtmosphere(z, tl, sun[1]), fast = table.At(z);
            for (double e : {fast.density / direct.density - 1, fast.temperature / direct.temperature - 1,
                             fast.pressure / direct.pressure - 1})
                if (std::fabs(e) > worst) worst = std::fabs(e), worstAt = z;
        }
        EXPECT_LT(worst, 1e-6) << "at " << worstAt << " m, Sun at " << sun[0] << ", " << sun[1];
    }
}

TEST(AtmosphereTable, ForgetsTheLastStepsSunOnReset) {
    host::AtmosphereTable table;
    table.Reset(host::DiurnalExosphericTemperature(0, 0), 0);
    const double noon = table.At(550e3).density;
    table.Reset(host::DiurnalExosphericTemperature(kPi, 0), 0);
    EXPECT_NEAR(table.At(550e3).density / host::EarthAtmosphere(550e3, host::DiurnalExosphericTemperature(kPi, 0), 0).density,
                1, 1e-9);
    EXPECT_GT(noon / table.At(550e3).density, 1.5);
}

}  // namespace
