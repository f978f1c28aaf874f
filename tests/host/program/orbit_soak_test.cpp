// The reference deployment flown on for ten orbits after the last array is
// out: no state is ever anything but finite, and each satellite's orbital
// energy stays within what the integrator's error at the step used allows.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <string>

#include "program/command_line.h"
#include "program/scenario_run.h"
#include "support/host_fixture.h"

namespace {

const double kStep = 0.1;             // the main job's step [s]
const double kLastArrayOut = 2030.1;  // the reference deployment's end at that step [s]
const int kOrbits = 10;

double SpecificEnergy(const host::SimVessel &v, double mu) {
    const VECTOR3 &r = v.RelPos(), &u = v.RelVel();
    return 0.5 * (u.x * u.x + u.y * u.y + u.z * u.z) - mu / std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
}

// After every step: the first non-finite state, and each satellite's largest
// relative change of energy from where it stood when the soak began.
class EnergyWatch : public host::StepObserver {
public:
    explicit EnergyWatch(double from) : from_(from) {}
    void StepEnded(const host::Simulation &sim, unsigned long long step, double t1, double) override {
        if (const host::SimVessel *v = sim.FindNonFiniteVessel(); v != nullptr && nonFinite.empty())
            nonFinite = v->Name() + " at step " + std::to_string(step);
        if (t1 < from_) return;
        ++steps;
        for (const auto &v : sim.Vessels()) {
            if (v->Name().rfind("QS-", 0) != 0) continue;
            const double e = SpecificEnergy(*v, sim.Body().mu);
            auto start = start_.emplace(v->Name(), e).first;
            drift[v->Name()] = std::max(drift[v->Name()], std::fabs(e - start->second) / std::fabs(start->second));
        }
    }
    std::string nonFinite;
    std::map<std::string, double> drift;
    long long steps = 0;

private:
    double from_;
    std::map<std::string, double> start_;
};

TEST(OrbitSoak, TenOrbitsAfterDeploymentKeepEverySatellitesEnergyWithinTheIntegratorsError) {
    const double mu = host::CentralBody().mu, radius = 6921000.0;
    const double meanMotion = std::sqrt(mu / (radius * radius * radius));  // [rad/s]
    const double period = 2 * std::acos(-1.0) / meanMotion;               // 5731.6 s

    host::RunOptions options;
    options.scenario = host::kReferenceScenario;
    options.root = testing_support::BuildRoot();
    options.dt = kStep;
    options.hasUntil = true;
    options.until = kLastArrayOut + kOrbits * period;
    options.quiet = true;
    host::ScenarioRun run(options, {});
    EnergyWatch watch(kLastArrayOut);
    run.Sim().AddObserver(&watch);
    std::string error;
    ASSERT_TRUE(run.Load(&error)) << error;
    ASSERT_TRUE(run.Run(&error)) << error;
    run.Sim().RemoveObserver(&watch);

    EXPECT_EQ(watch.nonFinite, "");
    ASSERT_EQ(watch.drift.size(), 60u);
    // The bound. Classical Runge-Kutta keeps the energy of a circular orbit
    // (a rotation at the mean motion n) to a factor 1 - (n h)^6 / 72 per step
    // of length h (its stability function on the imaginary axis), so N steps
    // lose at most N (n h)^6 / 72: 1e-20 here, nothing. What remains is
    // rounding: each step rounds position and velocity once each, a relative
    // error of at most the machine epsilon in each term of the energy, so N
    // steps move it by at most N times a few epsilon. Four epsilon per step,
    // every step the same way, is the worst case; a random walk would be
    // sqrt(N) times that.
    const double n = static_cast<double>(watch.steps);
    const double bound = n * std::pow(meanMotion * kStep, 6) / 72 + n * 4 * DBL_EPSILON;
    double worst = 0;
    for (const auto &d : watch.drift) {
        EXPECT_LE(d.second, bound) << d.first;
        worst = std::max(worst, d.second);
    }
    std::printf("%lld steps over %d orbits: largest relative energy drift %.3g, bound %.3g\n", watch.steps, kOrbits,
                worst, bound);
}

}  // namespace
