// The coefficient tables of the default Earth atmosphere (jacchia_coefficients.cpp).
#ifndef QUORVANE_HOST_WORLD_JACCHIA_COEFFICIENTS_H
#define QUORVANE_HOST_WORLD_JACCHIA_COEFFICIENTS_H

namespace host {

extern const double kJacchiaDensity[40][6];
extern const double kJacchiaHelium[15][6];
extern const double kJacchiaMolecularWeight[9][5];

}  // namespace host

#endif
