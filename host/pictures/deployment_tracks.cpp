#include "deployment_tracks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "world/propagation.h"

namespace host {

namespace {

bool IsSatellite(const SimVessel &v) { return v.ClassName() == "quorvane_odd" || v.ClassName() == "quorvane_even"; }

// The reference is a point mass under the central body's gravity, advanced
// with the same classical Runge-Kutta scheme as the vessels, so that a
// satellite set free without speed would stay at the frame's origin.
void AdvanceReference(VECTOR3 &pos, VECTOR3 &vel, double mu, double dt) {
    const VECTOR3 p1 = pos, v1 = vel, a1 = GravityAcceleration(p1, mu);
    const VECTOR3 p2 = pos + v1 * (dt / 2), v2 = vel + a1 * (dt / 2), a2 = GravityAcceleration(p2, mu);
    const VECTOR3 p3 = pos + v2 * (dt / 2), v3 = vel + a2 * (dt / 2), a3 = GravityAcceleration(p3, mu);
    const VECTOR3 p4 = pos + v3 * dt, v4 = vel + a3 * dt, a4 = GravityAcceleration(p4, mu);
    pos = pos + (v1 + v2 * 2.0 + v3 * 2.0 + v4) * (dt / 6);
    vel = vel + (a1 + a2 * 2.0 + a3 * 2.0 + a4) * (dt / 6);
}

}  // namespace

OrbitFramePosition InOrbitFrame(const VECTOR3 &pos, const VECTOR3 &refPos, const VECTOR3 &refVel) {
    const VECTOR3 radial = unit(refPos);
    const VECTOR3 cross = unit(crossp(refPos, refVel));
    const VECTOR3 along = crossp(cross, radial);
    const VECTOR3 d = pos - refPos;
    return {dotp(d, along), dotp(d, radial), dotp(d, cross)};
}

DeploymentTracks::DeploymentTracks(double interval) : interval_(interval) {}

void DeploymentTracks::Detached(const Simulation &sim, const SimVessel &parent, const SimVessel &child, double) {
    if (parent.ClassName() != "quorvane_stack" || !IsSatellite(child) || index_.count(&child) != 0) return;
    const double t = sim.SimTime();
    if (!hasReference_) {
        hasReference_ = true;
        stackName_ = parent.Name();
        releaseTime_ = t;
        refPos_ = parent.RelPos();
        refVel_ = parent.RelVel();
        // Set free from the step's start in a post-step phase, the satellites do not advance in that frame.
        referenceHeld_ = sim.CurrentPhase() == Simulation::Phase::PostSteps;
        mu_ = sim.Body().mu;
        nextSample_ = t + interval_;
    }
    SatelliteTrack track;
    track.name = child.Name();
    track.className = child.ClassName();
    track.releaseTime = t;
    index_[&child] = tracks_.size();
    tracks_.push_back(std::move(track));
    vessels_.push_back(&child);
    liveEnd_.push_back(false);
    Record(tracks_.size() - 1, t, true);
}

void DeploymentTracks::Removing(const Simulation &, const SimVessel &vessel) {
    auto it = index_.find(&vessel);
    if (it == index_.end()) return;
    tracks_[it->second].present = false;
    vessels_[it->second] = nullptr;
    index_.erase(it);
}

void DeploymentTracks::Record(size_t track, double t, bool sample) {
    SatelliteTrack &s = tracks_[track];
    const OrbitFramePosition p = InOrbitFrame(vessels_[track]->RelPos(), refPos_, refVel_);
    // Between samples the last point follows the satellite, so that every
    // track ends where its satellite is.
    if (liveEnd_[track]) {
        s.times.back() = t;
        s.points.back() = p;
    } else {
        s.times.push_back(t);
        s.points.push_back(p);
    }
    liveEnd_[track] = !sample;
}

void DeploymentTracks::StepEnded(const Simulation &, unsigned long long, double t1, double dt) {
    if (!hasReference_) return;
    if (!referenceHeld_) AdvanceReference(refPos_, refVel_, mu_, dt);
    referenceHeld_ = false;
    const double tolerance = 1e-6 * dt;
    const bool due = t1 >= nextSample_ - tolerance;
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (vessels_[i] != nullptr) Record(i, t1, due);
    // The next multiple of the interval after the release, so that samples do not drift.
    if (due) nextSample_ = releaseTime_ + (std::floor((t1 - releaseTime_ + tolerance) / interval_) + 1) * interval_;

    scratch_.clear();
    for (const SimVessel *v : vessels_)
        if (v != nullptr && v->Parent() == nullptr) scratch_.push_back(v->RelPos());
    if (scratch_.size() < 2) return;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < scratch_.size(); ++i)
        for (size_t j = i + 1; j < scratch_.size(); ++j) best = std::min(best, length(scratch_[i] - scratch_[j]));
    closest_.push_back({t1, best});
}

}  // namespace host
