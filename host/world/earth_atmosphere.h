// The simulator's default Earth atmosphere: Jacchia's 1971 model in Gill's
// fits from 90 km up to 2500 km, the US Standard Atmosphere 1976 below,
// with the simulator's fixed inputs (mean solar flux 140, Kp 3) and its
// quirks: the vessel's longitude and latitude are taken as 0, so density
// depends on altitude and on the Sun's geographic position alone, and the
// semi-annual term's phase is a constant.
#ifndef QUORVANE_HOST_WORLD_EARTH_ATMOSPHERE_H
#define QUORVANE_HOST_WORLD_EARTH_ATMOSPHERE_H

namespace host {

struct AtmosphereState {
    double density = 0;      // [kg/m^3]
    double temperature = 0;  // [K]
    double pressure = 0;     // [Pa]
};

const double kAtmosphereCeiling = 2.5e6;  // above this altitude a vessel is outside the atmosphere [m]
const double kAirGasConstant = 286.91;    // [J/(kg K)]
const double kAirHeatRatio = 1.4;

// The exospheric temperature's part that depends on the Sun's geographic
// longitude and latitude [rad] (Jacchia's T_L): the same for every vessel
// at one time, so it is worked out once a step.
double DiurnalExosphericTemperature(double sunLongitude, double sunLatitude);

// The atmosphere at an altitude above the Earth's mean radius [m], for the
// step's diurnal temperature; the Sun's latitude enters the helium term.
// Above the ceiling it is the 2500 km state (callers test the ceiling).
AtmosphereState EarthAtmosphere(double altitude, double diurnalTemperature, double sunLatitude);

// The two models on their own.
AtmosphereState Jacchia71(double altitudeKm, double diurnalTemperature, double sunLatitude);
AtmosphereState StandardAtmosphere1976(double altitude);

// Jacchia's exospheric temperature at an altitude [km] (the geomagnetic
// term grows with altitude), and the temperature profile under it (J77).
double ExosphericTemperature(double altitudeKm, double diurnalTemperature);
double JacchiaTemperature(double altitudeKm, double exosphericTemperature);

}  // namespace host

#endif
