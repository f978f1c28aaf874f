/*
 * Watches a Simulation as an observer and records when stacks are let go, release satellites and
 * are removed, and when satellite arrays start and finish unfolding, along with the pointing error
 * and the closest approach. The constructor tracks the vessels already present and registers; the
 * destructor unregisters. satellites_ runs parallel to figures_.satellites by index, and the two
 * pointer-to-index maps give that index. Removing erases a vessel from these maps and nulls its
 * pointer, so later callbacks never reach a gone vessel. points_ caches released satellites for
 * the closest-pair search and is rebuilt whenever that set changes. Figures computes the spread on
 * request.
 */
#include "deployment_watch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "world/rotation.h"

namespace host {

namespace {

// A moment seen at a given step and time.
StepMoment At(unsigned long long step, double time) {
    StepMoment m;
    m.seen = true;
    m.step = step;
    m.time = time;
    return m;
}

// A moment that lies before the watch began.
StepMoment BeforeStart() {
    StepMoment m;
    m.beforeStart = true;
    return m;
}

// Compares the class name exactly against each listed class.
bool OfClass(const SimVessel &v, const std::vector<std::string> &classes) {
    return std::find(classes.begin(), classes.end(), v.ClassName()) != classes.end();
}

}  // namespace

// A vessel whose class appears in both lists counts as a satellite, because Track tests satellites
// first.
bool DeploymentWatch::IsSatellite(const SimVessel &v) const { return OfClass(v, options_.satelliteClasses); }
bool DeploymentWatch::IsStack(const SimVessel &v) const { return OfClass(v, options_.stackClasses); }

// An animation index beyond the vessel's animations reads as 0, so such an array never counts as
// unfolding.
double DeploymentWatch::ArrayState(const SimVessel &v) const {
    return options_.arrayAnimation < v.animations.size() ? v.animations[options_.arrayAnimation].state : 0.0;
}

DeploymentWatch::DeploymentWatch(Simulation &sim, DeploymentWatchOptions options) : sim_(sim), options_(std::move(options)) {
    for (const auto &v : sim.Vessels()) Track(*v);
    // The vessel count, compared in PreStepsDone to notice vessels created later.
    vesselsSeen_ = sim.Vessels().size();
    sim_.AddObserver(this);
}

DeploymentWatch::~DeploymentWatch() { sim_.RemoveObserver(this); }

// Calling it again for a known vessel does nothing. A vessel of neither class is not tracked. A
// satellite's entry starts with its current array state and state-set count, not pointing.
void DeploymentWatch::Track(const SimVessel &v) {
    if (IsSatellite(v)) {
        if (satelliteIndex_.count(&v) != 0) return;
        satelliteIndex_[&v] = figures_.satellites.size();
        SatelliteRecord r;
        r.name = v.Name();
        figures_.satellites.push_back(r);
        satellites_.push_back({&v, ArrayState(v), v.StateSets(), false});
    } else if (IsStack(v)) {
        if (stackIndex_.count(&v) != 0) return;
        stackIndex_[&v] = figures_.stacks.size();
        StackRecord r;
        r.name = v.Name();
        r.heldAtStart = v.Parent() != nullptr;
        figures_.stacks.push_back(r);
    }
}

void DeploymentWatch::PreStepsDone(const Simulation &sim, unsigned long long step, double t0, double dt) {
    // Vessels made during the run are watched from their first step on.
    if (sim.Vessels().size() != vesselsSeen_) {
        for (const auto &v : sim.Vessels()) Track(*v);
        vesselsSeen_ = sim.Vessels().size();
    }
    for (size_t i = 0; i < satellites_.size(); ++i) {
        Watched &w = satellites_[i];
        if (w.vessel == nullptr) continue;
        SatelliteRecord &r = figures_.satellites[i];
        const double array = ArrayState(*w.vessel);
        // An array already out before the start was activated before it.
        if (!r.activation.seen && !r.activation.beforeStart && array > 0)
            r.activation = w.lastArray > 0 ? BeforeStart() : At(step, t0);
        if (!r.deployment.seen && !r.deployment.beforeStart && array >= 1) {
            r.deployment = w.lastArray >= 1 ? BeforeStart() : At(step, t0 + dt);
            ++deployed_;
        }
        w.lastArray = array;
        // Decided against the state-set count saved at the last step end, so it tells whether the
        // state was set during this step.
        w.pointing = PointsAtNadir(*w.vessel, w.stateSets);
        if (w.pointing) {
            const double error = NadirError(*w.vessel);
            if (error > figures_.nadirErrorAfterPreStep) figures_.nadirErrorAfterPreStep = error;
            figures_.hasPointing = true;
        }
    }
}

// Stacks let go during this frame are measured once the step is over. fromCarrier is the straight
// distance, and aheadOfCarrier is that offset projected on the carrier's velocity. For example, an
// offset of (3,4,0) with a velocity of (10,0,0) gives 5 m and 3 m ahead.
void DeploymentWatch::StepEnded(const Simulation &, unsigned long long, double t1, double) {
    for (const auto &[stack, carrier] : letGoNow_) {
        auto it = stackIndex_.find(stack);
        if (it == stackIndex_.end()) continue;  // both still here: a removal takes them off the list
        StackRecord &r = figures_.stacks[it->second];
        const VECTOR3 apart = stack->RelPos() - carrier->RelPos();
        const double speed = length(carrier->RelVel());
        r.hasPlaceAfterLetGo = true;
        r.fromCarrier = length(apart);
        r.aheadOfCarrier = speed > 0 ? dotp(apart, carrier->RelVel()) / speed : 0;
    }
    letGoNow_.clear();
    for (Watched &w : satellites_) {
        if (w.vessel == nullptr) continue;
        // This snapshot is the baseline for the next PreStepsDone's check in PointsAtNadir.
        w.stateSets = w.vessel->StateSets();
        if (!w.pointing) continue;
        const double error = NadirError(*w.vessel);
        if (error > figures_.nadirErrorAtStepEnd) figures_.nadirErrorAtStepEnd = error;
    }
    MeasureClosest(t1);
}

void DeploymentWatch::Detached(const Simulation &sim, const SimVessel &parent, const SimVessel &child, double) {
    // The moment: within a step, the step running; between steps, the next one.
    const unsigned long long step = sim.StepCount() + 1;
    const double t = sim.SimTime();
    Track(parent);
    Track(child);
    auto stack = stackIndex_.find(&child);
    if (stack != stackIndex_.end()) {
        StackRecord &r = figures_.stacks[stack->second];
        r.carrier = parent.Name();
        r.letGo = At(step, t);
        r.letGoInPostStep = sim.CurrentPhase() == Simulation::Phase::PostSteps;
        // Between steps there is no step end to measure at, so the pair is queued only within a
        // frame.
        if (sim.CurrentPhase() != Simulation::Phase::BetweenSteps) letGoNow_.push_back({&child, &parent});
        return;
    }
    auto sat = satelliteIndex_.find(&child);
    if (sat == satelliteIndex_.end()) return;
    SatelliteRecord &r = figures_.satellites[sat->second];
    if (r.release.seen) return;  // set free once; a later detach does not count again
    r.releasedBy = parent.Name();
    r.release = At(step, t);
    // The relative speed at the moment of release.
    r.separationSpeed = length(child.RelVel() - parent.RelVel());
    figures_.releaseOrder.push_back(sat->second);
    ++released_;
    points_.clear();  // one more to watch
    auto by = stackIndex_.find(&parent);
    if (by != stackIndex_.end()) {
        StackRecord &s = figures_.stacks[by->second];
        // A stack's release is the moment of its first satellite.
        if (!s.release.seen) s.release = At(step, t);
        ++s.satellitesReleased;
    }
}

void DeploymentWatch::Removing(const Simulation &sim, const SimVessel &vessel) {
    // Drops queued pairs involving the vessel, so StepEnded does not read it after it is gone.
    letGoNow_.erase(std::remove_if(letGoNow_.begin(), letGoNow_.end(),
                                   [&](const auto &p) { return p.first == &vessel || p.second == &vessel; }),
                    letGoNow_.end());
    auto stack = stackIndex_.find(&vessel);
    if (stack != stackIndex_.end()) {
        // Removed in a frame: at the end of its step.
        const bool inFrame = sim.CurrentPhase() != Simulation::Phase::BetweenSteps;
        // The record stays in figures_; only the index entry goes, so later lookups skip the
        // vessel.
        figures_.stacks[stack->second].removal =
            inFrame ? At(sim.StepCount() + 1, sim.StepEnd()) : At(sim.StepCount(), sim.SimTime());
        stackIndex_.erase(stack);
        return;
    }
    auto sat = satelliteIndex_.find(&vessel);
    if (sat == satelliteIndex_.end()) return;
    figures_.satellites[sat->second].present = false;
    satellites_[sat->second].vessel = nullptr;
    satelliteIndex_.erase(sat);
    points_.clear();
}

// Removed satellites do not hold this back, and with no satellites the result is true.
bool DeploymentWatch::AllDeployed() const {
    for (const SatelliteRecord &r : figures_.satellites)
        if (r.present && !r.deployment.seen && !r.deployment.beforeStart) return false;
    return true;
}

// Not const because it recomputes the spread: the distance between the first and the last released
// satellite, only while both are still present.
const DeploymentFigures &DeploymentWatch::Figures() {
    const std::vector<size_t> &order = figures_.releaseOrder;
    figures_.hasSpread = false;
    if (order.size() >= 2) {
        const SimVessel *first = satellites_[order.front()].vessel;
        const SimVessel *last = satellites_[order.back()].vessel;
        if (first != nullptr && last != nullptr) {
            figures_.hasSpread = true;
            figures_.spread = length(last->RelPos() - first->RelPos());
        }
    }
    return figures_;
}

bool DeploymentWatch::PointsAtNadir(const SimVessel &v, unsigned long long stateSetsBefore) {
    // Unchanged state sets give false. So do any of the listed navigation modes, which hold other
    // attitudes.
    if (v.StateSets() == stateSetsBefore) return false;
    for (int mode : {NAVMODE_KILLROT, NAVMODE_PROGRADE, NAVMODE_RETROGRADE, NAVMODE_NORMAL, NAVMODE_ANTINORMAL})
        if (v.NavmodeActive(mode)) return false;
    return true;
}

double DeploymentWatch::NadirError(const SimVessel &v) {
    // The body's -y axis, taken as the negated second row of the attitude matrix, and the
    // direction to the centre, taken as the negated relative position. atan2 of |a×b| and a·b
    // gives an angle from 0 to π without normalising either vector.
    const VECTOR3 down = -Row(v.Attitude().Matrix(), 1);
    const VECTOR3 toCentre = -v.RelPos();
    // The arctangent keeps small angles exact, where the arccosine would not.
    return std::atan2(length(crossp(down, toCentre)), dotp(down, toCentre));
}

void DeploymentWatch::MeasureClosest(double t1) {
    // An empty cache means a release or a removal happened, so it is rebuilt from the released
    // satellites still present. The refresh branch relies on Removing clearing the cache, so every
    // cached index still has a vessel.
    if (points_.empty()) {
        for (size_t i : figures_.releaseOrder)
            if (satellites_[i].vessel != nullptr) points_.push_back({satellites_[i].vessel->RelPos(), i});
    } else {
        for (Point &p : points_) p.pos = satellites_[p.index].vessel->RelPos();
    }
    if (points_.size() < 2) return;

    // The axis along which they spread most, so that few pairs lie closer
    // along it than the closest pair so far.
    VECTOR3 lo = points_.front().pos, hi = lo;
    for (const Point &p : points_) {
        for (int k = 0; k < 3; ++k) {
            lo.data[k] = std::min(lo.data[k], p.pos.data[k]);
            hi.data[k] = std::max(hi.data[k], p.pos.data[k]);
        }
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (hi.data[k] - lo.data[k] > hi.data[axis] - lo.data[axis]) axis = k;
    // Insertion sort: between steps the order barely changes.
    for (size_t i = 1; i < points_.size(); ++i) {
        const Point p = points_[i];
        size_t j = i;
        for (; j > 0 && points_[j - 1].pos.data[axis] > p.pos.data[axis]; --j) points_[j] = points_[j - 1];
        points_[j] = p;
    }

    // Starting from the minimum so far keeps the record the smallest distance over the whole run,
    // and prunes pairs early.
    double best = figures_.hasClosest ? figures_.closestDistance : std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < points_.size(); ++i) {
        for (size_t j = i + 1; j < points_.size(); ++j) {
            // Points are sorted along this axis, so once the gap along it alone reaches best, no
            // later j can come closer.
            if (points_[j].pos.data[axis] - points_[i].pos.data[axis] >= best) break;
            const double d = length(points_[j].pos - points_[i].pos);
            // A strictly smaller distance is needed, so the earliest of equal pairs is kept. A and
            // B are stored as the lower and the higher index.
            if (d < best) {
                best = d;
                figures_.hasClosest = true;
                figures_.closestDistance = d;
                figures_.closestA = std::min(points_[i].index, points_[j].index);
                figures_.closestB = std::max(points_[i].index, points_[j].index);
                figures_.closestTime = t1;
            }
        }
    }
}

}  // namespace host
