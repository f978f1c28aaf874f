/*
 * Evaluates the Earth atmosphere. Below 90 km it integrates the 1976 standard atmosphere layer by
 * layer. Above 90 km Jacchia71 builds the exospheric temperature from the step's diurnal part plus
 * geomagnetic terms blended by altitude, takes log10 density from two-variable polynomial fits
 * chosen by altitude and temperature band, adds geomagnetic, semi-annual and helium corrections,
 * and derives pressure by the ideal gas law with a fitted molecular weight. Terms that depend only
 * on the fixed inputs are computed once at load.
 */
#include "earth_atmosphere.h"

#include <cmath>

#include "jacchia_coefficients.h"

namespace host {

namespace {

const double kPi = 3.14159265358979323846;
const double kMeanSolarFlux = 140;
const double kKp = 3.0;
const double kAvogadroPerKmol = 6.02257e26;  // [1/kmol]
const double kBoltzmann = 1.38066e-23;        // [J/K]

// The temperature at the night-time minimum for the mean flux (Tc).
const double kNightTemperature = 379 + 3.24 * kMeanSolarFlux;

// Reads 30 coefficients from rows onward, so the caller's offset must leave five full rows in the
// table.
double Polynomial2(const double (*rows)[6], double a, double b) {
    // sum over m = 0..4, n = 0..5 of rows[m][n] a^m b^n, by Horner in both
    double sum = 0;
    for (int m = 4; m >= 0; --m) {
        double inner = 0;
        for (int n = 5; n >= 0; --n) inner = inner * b + rows[m][n];
        sum = sum * a + inner;
    }
    return sum;
}

double DensityFit(double Zkm, double Tinf) {
    const double T = Tinf / 1000, z = Zkm / 1000;
    if (z < 0.09) return 0;
    const int band = z <= 0.18 ? 0 : z <= 0.50 ? 1 : z <= 1.00 ? 2 : 3;
    // Altitude band and temperature pick one of eight row blocks: at 300 km with Tinf = 1000 K,
    // band is 1 and k is 3, so rows 15 to 19 are used.
    const int k = 2 * band + (T > 0.85 ? 1 : 0);
    return Polynomial2(&kJacchiaDensity[5 * k], T, z);
}

double HeliumFit(double Zkm, double Tinf) {
    // The helium fit takes kilometres and kelvin unscaled, in three bands: 700 km gives band 1,
    // rows 5 to 9.
    const int band = Zkm <= 500 ? 0 : Zkm <= 1000 ? 1 : 2;
    return Polynomial2(&kJacchiaHelium[5 * band], Tinf, Zkm);
}

double MolecularWeightFit(double Zkm, double Tinf) {
    const double T = Tinf / 1000, z = Zkm / 1000;
    double sum = 0;
    // The variables swap roles here: the outer sum runs over altitude up to power 8 and the inner
    // over temperature up to power 4, indexed [n][m].
    for (int n = 8; n >= 0; --n) {
        double inner = 0;
        for (int m = 4; m >= 0; --m) inner = inner * T + kJacchiaMolecularWeight[n][m];
        sum = sum * z + inner;
    }
    return sum;
}

// Terms fixed by the constant inputs.
struct GeomagneticTerms {
    double dTg18, dTg20, dGm20;
};
GeomagneticTerms Geomagnetic() {
    const double e = std::exp(kKp);
    // Each term mixes a linear Kp part with an exp(Kp) part; because Kp is fixed, all three are
    // constants.
    return {28 * kKp + 0.03 * e, 14 * kKp + 0.02 * e, 0.012 * kKp + 1.2e-5 * e};
}

// The semi-annual term's time factor: its phase is computed from Tc where
// the model means the day of the year, so it is a constant.
double SemiAnnualFactor() {
    const double Tc = kNightTemperature;
    return 0.02835 + 0.3817 * (1 + 0.4671 * std::sin(2 * kPi * Tc + 4.137)) * std::sin(4 * kPi * Tc + 4.259);
}

// Worked out once when the library loads: no guard on the step's path.
const GeomagneticTerms kGeomagnetic = Geomagnetic();
const double kSemiAnnual = SemiAnnualFactor();
const double kHeliumLatitudeFactor = 0.65 / 0.4091609 * (std::pow(std::sin(kPi / 4), 3) - 0.3535534);

}  // namespace

double DiurnalExosphericTemperature(double sunLongitude, double sunLatitude) {
    const double H = -sunLongitude;
    // The Sun's longitude comes from atan2 and lies in [-pi, pi], so the fmod argument stays
    // positive and tau lands in [-pi, pi).
    const double tau = std::fmod(H - 0.64577 + 0.10472 * std::sin(H + 0.7505) + 3 * kPi, 2 * kPi) - kPi;
    const double c = std::cos(sunLatitude);
    // When the Sun's latitude is 0, sTheta is 0 and cEta is 1, so the result is Tc(1 + 0.3
    // cos^3(tau/2)). With Tc = 832.6 K this is 1082.4 K at tau = 0 and 832.6 K at tau = ±pi.
    const double sTheta = std::pow(0.5 * (1 - c), 1.1), cEta = std::pow(0.5 * (1 + c), 1.1);
    const double h = std::cos(tau / 2);
    return kNightTemperature * (1 + 0.3 * (sTheta + (cEta - sTheta) * h * h * h));
}

double ExosphericTemperature(double altitudeKm, double diurnalTemperature) {
    const GeomagneticTerms &g = kGeomagnetic;
    // F is 0.5 at 350 km and about 0.98 at 400 km, moving the geomagnetic term from dTg20 to dTg18
    // with height.
    const double F = 0.5 * (std::tanh(0.04 * (altitudeKm - 350)) + 1);
    return diurnalTemperature + g.dTg20 * (1 - F) + g.dTg18 * F;
}

double JacchiaTemperature(double Z, double Tinf) {
    // Below 91 km, or for Tinf under 188.1 K, the profile is a flat 188 K.
    if (Z < 91 || Tinf < 188.1) return 188;
    const double x = 0.0045 * (Tinf - 188);
    const double Tx = 188 + 110.5 * std::asinh(x);
    const double Gx = (kPi / 2) * 1.9 * (Tx - 188) / 35;
    // Both formulas give Tx at Z = 125, where the arctangent's argument is zero. Z >= 91 keeps the
    // denominator Z - 90 positive.
    if (Z < 126) {
        const double q = (Z - 125) / (Z - 90);
        return Tx + ((Tx - 188) / (kPi / 2)) * std::atan((Gx / (Tx - 188)) * (Z - 125) * (1 + 1.7 * q * q));
    }
    return Tx + ((Tinf - Tx) / (kPi / 2)) *
                    std::atan((Gx / (Tinf - Tx)) * (Z - 125) * (1 + 5.5e-5 * (Z - 125) * (Z - 125)));
}

AtmosphereState Jacchia71(double Z, double diurnalTemperature, double sunLatitude) {
    const GeomagneticTerms &g = kGeomagnetic;
    const double F = 0.5 * (std::tanh(0.04 * (Z - 350)) + 1);
    const double Tinf = diurnalTemperature + g.dTg20 * (1 - F) + g.dTg18 * F;
    // The geomagnetic density correction fades out with height as 1 - F falls toward 0.
    const double dGm = g.dGm20 * (1 - F);
    const double dSa = (5.876e-7 * std::pow(Z, 2.33) + 0.06328) * std::exp(-2.868e-3 * Z) * kSemiAnnual;
    // The seasonal-latitude term vanishes at latitude 0.
    const double dHe = kHeliumLatitudeFactor * std::fabs(sunLatitude);
    // Helium's log10 number density is turned into kg/m^3 by 4.002 kg/kmol over Avogadro's number
    // per kmol, then added to the main density.
    const double rhoHe = std::pow(10.0, HeliumFit(Z, Tinf) + dHe - 1) * 4.002 / kAvogadroPerKmol;
    AtmosphereState s;
    s.density = std::pow(10.0, DensityFit(Z, Tinf) + dGm + dSa) + rhoHe;
    s.temperature = JacchiaTemperature(Z, Tinf);
    const double molecularWeight = std::pow(10.0, MolecularWeightFit(Z, Tinf));
    // By the ideal gas law, p = rho N_A k T / M, where N_A k is the gas constant per kmol.
    s.pressure = s.density * (kAvogadroPerKmol * kBoltzmann) / molecularWeight * s.temperature;
    return s;
}

AtmosphereState StandardAtmosphere1976(double altitude) {
    // Layers in geopotential altitude: base [m], base temperature [K], lapse [K/m].
    struct Layer {
        double h, T, lapse;
    };
    static constexpr Layer kLayers[] = {{0, 288.15, -0.0065},   {11000, 216.65, 0},     {20000, 216.65, 0.001},
                                    {32000, 228.65, 0.0028}, {47000, 270.65, 0},     {51000, 270.65, -0.0028},
                                    {71000, 214.65, -0.002}, {84852, 186.946, 0}};
    const double g0 = 9.80665, R = 287.053, r0 = 6356766.0;
    const double p0 = 101325, rho0 = 1.2250;
    // Negative altitudes are clamped to sea level.
    const double Z = altitude < 0 ? 0 : altitude;
    // Converts geometric to geopotential altitude: 11 km becomes about 10981 m.
    const double h = r0 * Z / (r0 + Z);
    double p = p0;
    int i = 0;
    const int last = static_cast<int>(sizeof kLayers / sizeof kLayers[0]) - 1;
    // Multiplies in the pressure ratio of each whole layer below h. The top layer has no upper
    // bound, so its isothermal formula carries on above 84852 m.
    for (; i < last && h >= kLayers[i + 1].h; ++i) {
        const Layer &l = kLayers[i];
        const double dh = kLayers[i + 1].h - l.h;
        p *= l.lapse != 0 ? std::pow(l.T / (l.T + l.lapse * dh), g0 / (R * l.lapse)) : std::exp(-g0 * dh / (R * l.T));
    }
    const Layer &l = kLayers[i];
    const double dh = h - l.h;
    const double T = l.T + l.lapse * dh;
    p *= l.lapse != 0 ? std::pow(l.T / T, g0 / (R * l.lapse)) : std::exp(-g0 * dh / (R * l.T));
    AtmosphereState s;
    s.temperature = T;
    s.pressure = p;
    // Density follows from the ideal gas law, scaled from the sea-level values.
    s.density = rho0 * (p / p0) * (288.15 / T);
    return s;
}

AtmosphereState EarthAtmosphere(double altitude, double diurnalTemperature, double sunLatitude) {
    // Above 90 km the altitude is capped at the ceiling and passed to Jacchia71 in kilometres.
    if (altitude < 90e3) return StandardAtmosphere1976(altitude);
    const double Z = altitude > kAtmosphereCeiling ? kAtmosphereCeiling : altitude;
    return Jacchia71(Z / 1000, diurnalTemperature, sunLatitude);
}

}  // namespace host
