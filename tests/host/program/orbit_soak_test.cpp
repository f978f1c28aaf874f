// The reference deployment flown on for ten orbits after the last array is
// out with the Earth's gravity alone (--two-body): no state is ever anything
// but finite, and each satellite's orbital energy stays within what the
// integrator's error at the step used allows. With the air as well, for an
// orbit: each satellite loses the energy the drag's work takes, no more.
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
    options.twoBody = true;  // a conservative force: the energy is the integrator's to keep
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

// After every step, each satellite's energy and the most the drag of that
// step can have taken: its drag over its mass times its speed times the step.
class DragWorkWatch : public host::StepObserver {
public:
    explicit DragWorkWatch(double from) : from_(from) {}
    void PreStepsDone(const host::Simulation &sim, unsigned long long, double t0, double dt) override {
        if (t0 < from_) return;
        for (const auto &v : sim.Vessels()) {
            if (v->Name().rfind("QS-", 0) != 0) continue;
            Account &a = accounts[v->Name()];
            if (!a.started) {
                a.started = true;
                a.start = SpecificEnergy(*v, sim.Body().mu);
            }
            speed_[v->Name()] = std::sqrt(dotp(v->RelVel(), v->RelVel()));
            (void)dt;
        }
    }
    void StepEnded(const host::Simulation &sim, unsigned long long, double, double dt) override {
        for (const auto &v : sim.Vessels()) {
            auto it = accounts.find(v->Name());
            if (it == accounts.end() || !it->second.started) continue;
            // The drag of the update that just ran, at the step's start speed.
            it->second.work += v->Drag() / v->Mass() * speed_[v->Name()] * dt;
            it->second.end = SpecificEnergy(*v, sim.Body().mu);
        }
    }
    struct Account {
        bool started = false;
        double start = 0, end = 0, work = 0;  // [J/kg]
    };
    std::map<std::string, Account> accounts;

private:
    double from_;
    std::map<std::string, double> speed_;
};

TEST(OrbitSoak, WithTheAirEachSatelliteLosesTheEnergyTheDragsWorkTakes) {
    const double mu = host::CentralBody().mu, radius = 6921000.0;
    const double period = 2 * std::acos(-1.0) / std::sqrt(mu / (radius * radius * radius));

    host::RunOptions options;
    options.scenario = host::kReferenceScenario;
    options.root = testing_support::BuildRoot();
    options.dt = kStep;
    options.hasUntil = true;
    options.until = kLastArrayOut + period;
    options.quiet = true;
    host::ScenarioRun run(options, {});
    std::string error;
    ASSERT_TRUE(run.Load(&error)) << error;
    // The Sun's and the Moon's tides change the energy about the Earth by
    // far more than the air over an orbit: the air alone here.
    host::ForceOptions airOnly = host::ForceOptions::TwoBody();
    airOnly.atmosphere = true;
    run.Sim().SetForces(airOnly);
    DragWorkWatch watch(kLastArrayOut);
    run.Sim().AddObserver(&watch);
    ASSERT_TRUE(run.Run(&error)) << error;
    run.Sim().RemoveObserver(&watch);

    ASSERT_EQ(watch.accounts.size(), 60u);
    double least = 1e300, most = 0;
    for (const auto &a : watch.accounts) {
        const DragWorkWatch::Account &acc = a.second;
        const double lost = acc.start - acc.end;
        // The drag acts against the airspeed, within 4 deg of the velocity
        // at 550 km (the air turns with the Earth at 0.5 km/s): it takes at
        // least cos(4 deg) of the bound, and no more than the bound plus the
        // integrator's rounding.
        EXPECT_LE(lost, acc.work * (1 + 1e-6) + 1e-9 * std::fabs(acc.start)) << a.first;
        EXPECT_GE(lost, acc.work * 0.99) << a.first;
        least = std::min(least, lost);
        most = std::max(most, lost);
    }
    std::printf("energy lost to the air over one orbit: %.4g to %.4g J/kg\n", least, most);
}

}  // namespace
