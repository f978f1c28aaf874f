// The satellites a stack sets free, followed in a rotating frame that flies
// along a reference orbit: the stack's state at the moment of its first
// release, propagated on as if the stack had stayed (it leaves the simulation
// one step later). The frame's axes are along track (ahead positive), radial
// (away from the Earth) and cross track (along the orbit's angular momentum),
// the usual frame for watching a group spread out after a release.
//
// Positions are sampled at fixed intervals of simulation time; the closest
// distance between two free satellites is taken at the end of every step. It
// only looks, and changes nothing.
#ifndef QUORVANE_HOST_PICTURES_DEPLOYMENT_TRACKS_H
#define QUORVANE_HOST_PICTURES_DEPLOYMENT_TRACKS_H

#include <map>
#include <string>
#include <vector>

#include "host_interface.h"
#include "world/simulation.h"
#include "world/step_observer.h"

namespace host {

// A position in the reference orbit's rotating frame [m].
struct OrbitFramePosition {
    double alongTrack = 0;
    double radial = 0;
    double crossTrack = 0;
};

// Where `pos` lies relative to a reference at `refPos` flying with `refVel`
// (positions and velocities relative to the central body), in the reference's
// rotating frame.
OrbitFramePosition InOrbitFrame(const VECTOR3 &pos, const VECTOR3 &refPos, const VECTOR3 &refVel);

struct SatelliteTrack {
    std::string name;
    std::string className;
    double releaseTime = 0;               // [s]
    std::vector<double> times;            // [s]
    std::vector<OrbitFramePosition> points;  // at those times
    bool present = true;                  // still in the simulation at the end
};

struct ClosestPairSample {
    double time = 0;      // end of the step [s]
    double distance = 0;  // [m]
};

class DeploymentTracks : public StepObserver {
public:
    // Samples every `interval` seconds of simulation time, and at every end
    // of a step for the closest pair.
    explicit DeploymentTracks(double interval = 5.0);

    // Whether a stack has set satellites free in this run.
    bool HasRelease() const { return hasReference_; }
    const std::string &StackName() const { return stackName_; }
    double ReleaseTime() const { return releaseTime_; }  // [s]
    // In the order the satellites were set free; each track ends where its
    // satellite was at the last step (or when it left the simulation).
    const std::vector<SatelliteTrack> &Tracks() const { return tracks_; }
    const std::vector<ClosestPairSample> &ClosestPair() const { return closest_; }

    void StepEnded(const Simulation &sim, unsigned long long step, double t1, double dt) override;
    void Detached(const Simulation &sim, const SimVessel &parent, const SimVessel &child, double speed) override;
    void Removing(const Simulation &sim, const SimVessel &vessel) override;

private:
    // Puts the satellite's position now at the end of its track: as a new
    // sample, or in place of the last point when that was no sample.
    void Record(size_t track, double t, bool sample);

    double interval_;
    double nextSample_ = 0;
    bool hasReference_ = false;
    std::string stackName_;
    double releaseTime_ = 0;
    VECTOR3 refPos_ = {{0, 0, 0}}, refVel_ = {{0, 0, 0}};
    bool referenceHeld_ = false;  // set free in a post-step phase: the reference stays put for that frame
    double mu_ = 0;
    std::vector<SatelliteTrack> tracks_;
    std::vector<const SimVessel *> vessels_;  // parallel to tracks_; null once gone
    std::vector<bool> liveEnd_;               // parallel to tracks_: the last point is no sample
    std::map<const SimVessel *, size_t> index_;
    std::vector<ClosestPairSample> closest_;
    std::vector<VECTOR3> scratch_;  // positions of the free satellites
};

}  // namespace host

#endif
