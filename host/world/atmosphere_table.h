// The default atmosphere over altitude for one step: within a step the Sun
// stands still for the model, so density, temperature and pressure depend on
// altitude alone. Nodes every 500 m are worked out when first needed in the
// step and shared by every vessel; between them a cubic through four nodes
// (in the logarithm of density and pressure) agrees with the model to 1e-7
// or better. Near the model's seams (its fits' altitude bands, and below
// 150 km, where the air changes faster than the nodes follow) the model
// itself is used.
#ifndef QUORVANE_HOST_WORLD_ATMOSPHERE_TABLE_H
#define QUORVANE_HOST_WORLD_ATMOSPHERE_TABLE_H

#include <cstdint>

#include "earth_atmosphere.h"

namespace host {

class AtmosphereTable {
public:
    // A new step's Sun: every node is stale.
    void Reset(double diurnalTemperature, double sunLatitude);
    // The atmosphere at an altitude [m], below the ceiling; the pressure
    // only when asked for (0 otherwise: the forces do not need it).
    AtmosphereState At(double altitude, bool withPressure = true);

    static constexpr double kSpacing = 500.0;  // between nodes [m]

private:
    struct Node {
        std::int64_t index = -1;
        std::uint64_t generation = 0;
        double logDensity = 0, temperature = 0, logPressure = 0;
    };
    static constexpr int kSlots = 64;  // direct-mapped by node index
    const Node &NodeAt(std::int64_t index);

    Node nodes_[kSlots];
    // The four nodes of the latest lookup: the vessels of a group fly at
    // nearly one altitude and mostly share them.
    std::int64_t windowBase_ = 0;
    std::uint64_t windowGeneration_ = 0;
    const Node *window_[4] = {nullptr, nullptr, nullptr, nullptr};
    std::uint64_t generation_ = 1;
    double diurnalTemperature_ = 0, sunLatitude_ = 0;
};

}  // namespace host

#endif
