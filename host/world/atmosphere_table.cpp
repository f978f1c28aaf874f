/*
 * Caches the atmosphere model at nodes every 500 m and interpolates between them. At first checks
 * whether the four-node stencil around the altitude stays clear of the seams, of the band below
 * 150 km and of the ceiling; if not, it calls the model directly. NodeAt fills a direct-mapped
 * slot when it is first needed. Reset bumps the generation, so every slot and the window are
 * recomputed for the new Sun.
 */
#include "atmosphere_table.h"

#include <cmath>

namespace host {

namespace {

// Where the model changes formula or fit [m]: no cubic reaches across.
const double kSeams[] = {180e3, 500e3, 1000e3};
const double kLowest = 150e3;  // below, the model itself

}  // namespace

void AtmosphereTable::Reset(double diurnalTemperature, double sunLatitude) {
    diurnalTemperature_ = diurnalTemperature;
    sunLatitude_ = sunLatitude;
    ++generation_;
}

const AtmosphereTable::Node &AtmosphereTable::NodeAt(std::int64_t index) {
    // Slots repeat every 64 indices: nodes 130 and 194 share slot 2, and the index stored in the
    // slot tells which one it holds.
    Node &n = nodes_[static_cast<std::uint64_t>(index) % kSlots];
    if (n.index != index || n.generation != generation_) {
        const AtmosphereState s = EarthAtmosphere(static_cast<double>(index) * kSpacing, diurnalTemperature_, sunLatitude_);
        n.index = index;
        n.generation = generation_;
        // Storing logarithms lets the cubic follow quantities that fall off exponentially; At
        // applies exp to undo it.
        n.logDensity = std::log(s.density);
        n.temperature = s.temperature;
        n.logPressure = std::log(s.pressure);
    }
    return n;
}

AtmosphereState AtmosphereTable::At(double altitude, bool withPressure) {
    const double x = altitude / kSpacing;
    const double base = std::floor(x);
    const double lo = (base - 1) * kSpacing, hi = (base + 2) * kSpacing;
    // The negated comparison also sends a NaN altitude down the direct path.
    bool direct = !(lo >= kLowest) || hi > kAtmosphereCeiling;
    // At 179.6 km, base is 359, lo is 179 km and hi is 180.5 km; the 180 km seam lies inside, so
    // the model is called directly.
    for (double seam : kSeams) direct = direct || (lo <= seam && seam <= hi);
    if (direct) return EarthAtmosphere(altitude, diurnalTemperature_, sunLatitude_);
    const std::int64_t i = static_cast<std::int64_t>(base);
    // The window is reused while the base and the generation stay the same; four consecutive
    // indices always fall in four different slots.
    if (windowGeneration_ != generation_ || windowBase_ != i) {
        // Four slots in a row of the direct map: none evicts another.
        for (int k = 0; k < 4; ++k) window_[k] = &NodeAt(i - 1 + k);
        windowBase_ = i;
        windowGeneration_ = generation_;
    }
    const Node &a = *window_[0], &b = *window_[1], &c = *window_[2], &d = *window_[3];
    // Lagrange weights of the nodes at -1, 0, 1, 2 for t in [0, 1).
    const double t = x - base;
    // At t = 0 the weights are 0, 1, 0, 0, so the result equals node b exactly.
    const double wa = -t * (t - 1) * (t - 2) / 6, wb = (t + 1) * (t - 1) * (t - 2) / 2,
                 wc = -(t + 1) * t * (t - 2) / 2, wd = (t + 1) * t * (t - 1) / 6;
    AtmosphereState s;
    s.density = std::exp(wa * a.logDensity + wb * b.logDensity + wc * c.logDensity + wd * d.logDensity);
    s.temperature = wa * a.temperature + wb * b.temperature + wc * c.temperature + wd * d.temperature;
    // When pressure is not asked for, it stays 0.
    if (withPressure)
        s.pressure = std::exp(wa * a.logPressure + wb * b.logPressure + wc * c.logPressure + wd * d.logPressure);
    return s;
}

}  // namespace host
