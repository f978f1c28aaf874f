// The world: its vessels, the central body, simulation time and the frame,
// run as the simulator runs it (Step, one function, phase by phase):
//   1. every vessel's clbkPreStep(t0, dt, mjd0), t0 the time at the step's
//      start;
//   2. kill rotation goes off (with its clbkNavMode) on every vessel with a
//      thruster that the pre-steps left turning at less than 1e-5 rad/s;
//   3. the state update: forces from the states of the step's start, free
//      vessels propagated, attached ones placed on their parents; the new
//      states are set aside;
//   4. every vessel's clbkPostStep(t1, dt, mjd1) with the end of the step as
//      arguments, while the host interface (GetStatus, GetGlobalPos,
//      oapiGetSimTime, oapiGetSimMJD) still shows the step's start;
//   5. the post-step hooks (the scenario's script), with the same view;
//   6. removal of the vessels deleted during the frame, in the order they
//      asked for it; the last vessel of the list takes a removed one's place;
//   7. the new states take effect: what the post-step phase set of a
//      vessel's attitude or rotation is lost, a position and velocity it set
//      (a detach, DefSetState) stand, so that vessel does not advance;
//   8. the clock advances: k steps of dt read exactly k dt.
// The simulator handles the keyboard after its step, direct keys before
// buffered ones; a program delivers them between two calls of Step.
// Observers (step_observer.h) are told after 1, at the end, of every detach
// and of every removal.
#ifndef QUORVANE_HOST_WORLD_SIMULATION_H
#define QUORVANE_HOST_WORLD_SIMULATION_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "call_journal.h"
#include "central_body.h"
#include "atmosphere_table.h"
#include "environment.h"
#include "host_interface.h"
#include "post_step_hook.h"
#include "sim_vessel.h"
#include "step_observer.h"
#include "text/scenario_stream.h"
#include "text/status_lines.h"
#include "vessel_class.h"

namespace host {

// A link named in a scenario, resolved once every vessel exists.
struct PendingAttachment {
    SimVessel *child = nullptr;
    int childPoint = 0, parentPoint = 0;
    std::string parentName;
    std::string file;
    int line = 0;
};

class Simulation {
public:
    using ClassResolver = std::function<std::shared_ptr<const VesselClass>(const std::string &, std::string *)>;

    Simulation();
    ~Simulation();
    Simulation(const Simulation &) = delete;
    Simulation &operator=(const Simulation &) = delete;

    // The simulation the host interface acts on: the newest one that still exists.
    static Simulation *Current();

    // ---- classes and vessels ----
    void SetClassResolver(ClassResolver resolver) { resolver_ = std::move(resolver); }
    // Loads the class's module (once) and creates a vessel: ovcInit, the
    // generic configuration, clbkSetClassCaps and, with a block, clbkLoadStateEx.
    // Null with a message on failure; nothing is left behind then.
    SimVessel *CreateVessel(const std::string &name, const std::string &className, ScenarioBlockReader *block,
                            std::string *error);
    // Resolves the scenario's attachment links and places the children;
    // tells the focus vessel (if any, and not told yet) that it has the
    // focus; then runs clbkPostCreation for every vessel that has not had it
    // yet, in list order.
    bool FinishCreation(std::string *error);
    // By name, without regard to case (two vessels' names differ by more).
    SimVessel *FindVessel(const std::string &name) const;
    // A vessel's state as its scenario's host lines show it.
    StatusLinesToWrite HostLinesOf(const SimVessel &v) const;
    // Where a vessel is in the global frame [m].
    VECTOR3 GlobalPos(const SimVessel &v) const { return body_.globalPos + v.RelPos(); }
    const std::vector<std::unique_ptr<SimVessel>> &Vessels() const { return vessels_; }
    // Destroys a vessel at once (ovcExit), detaching it first; the last
    // vessel of the list takes its place. Focus on it goes to the nearest
    // other vessel.
    void DestroyVessel(SimVessel *vessel);

    // ---- plugins ----
    // Loads a library that is no vessel module (a plugin such as the sound
    // add-on) and keeps it loaded until the simulation ends, after its vessels.
    bool LoadPlugin(const std::string &path, std::string *error);

    // ---- attachments ----
    // Attaches child's to-parent point to parent's to-child point and places it.
    bool Attach(Attachment *parentPoint, Attachment *childPoint, std::string *error);
    // Releases what hangs on a to-child point with the simulator's kinematics:
    // the child leaves from the state it has now (in the post-step phase the
    // step's start, where it then stays for the frame), keeps its velocity
    // (the parent's), gains the parent's rotation at its centre and the speed
    // along the point's direction; the parent feels no recoil; the child's
    // own children are placed on it again. False when nothing hangs there or
    // the child has not been through a state update yet.
    bool DetachChild(Attachment *parentPoint, double speed);
    // Frees a vessel from its parent without any added speed.
    void DetachFromParent(SimVessel &child);
    // Moves a child (and its children) to where its parent holds it now.
    void PlaceAttached(SimVessel &child);
    // Places everything that hangs on a vessel, however deep.
    void PlaceChildren(SimVessel &parent);
    // A vessel's state was set (DefSetState): in the post-step phase its
    // position and velocity stand at the swap; its children are placed on
    // it again.
    void StateSet(SimVessel &v);
    // Places again the children of the vessels whose state was set or that
    // were detached. Each such vessel only goes on a list, so that a chain
    // of detaches costs time in proportion to its length; anything that
    // reads an attached vessel's state settles the list first.
    void SettlePlacements() {
        if (!toPlace_.empty()) PlaceListed();
    }

    // ---- time ----
    // During a frame, until its clock advances, the time of the step's start.
    double SimTime() const { return simTime_; }
    // The length of the current step; before the first one, the length
    // announced for it (the simulator gives modules the first frame's length
    // before that frame).
    double SimStep() const { return simStep_; }
    void AnnounceStep(double dt) {
        if (stepCount_ == 0) simStep_ = dt;
    }
    double StartMjd() const { return startMjd_; }
    void SetStartMjd(double mjd) {
        startMjd_ = mjd;
        RefreshEnvironment();
    }
    double Mjd() const { return startMjd_ + simTime_ / 86400.0; }
    std::uint64_t StepCount() const { return stepCount_; }
    // One frame (see the top of this file).
    void Step(double dt);
    // Where a frame is: between frames, in the pre-steps (up to the state
    // update), in the state update, or in the post-step phase (post-steps,
    // hooks, removals), where the interface still shows the step's start.
    enum class Phase { BetweenSteps, PreSteps, Update, PostSteps };
    Phase CurrentPhase() const { return phase_; }
    // The time the running step reaches (while a frame runs) [s].
    double StepEnd() const { return stepEnd_; }

    // ---- environment ----
    // Which forces act (the simulator's defaults unless set).
    const ForceOptions &Forces() const { return forces_; }
    void SetForces(const ForceOptions &forces) { forces_ = forces; }
    // The Earth, the Sun and the Moon where they are now: worked out once a
    // step (and when the start date is set), for every vessel alike.
    const StepEnvironment &Environment() const { return env_; }
    // Which forces have acted on a free vessel so far (for the report).
    struct ForcesActed {
        bool thirdBodies = false, atmosphere = false, nonsphericalGravity = false, radiationPressure = false,
             gravityGradient = false;
        double largestDrag = 0;  // the largest drag on any vessel in any step [N]
    };
    const ForcesActed &Acted() const { return acted_; }
    CentralBody &Body() { return body_; }
    const CentralBody &Body() const { return body_; }
    SimVessel *Focus() const { return focus_; }
    // Sets the focus without telling anyone (before FinishCreation tells
    // the vessel), or moves it as the simulator does, calling the old and
    // the new focus vessel's clbkFocusChanged.
    void SetFocus(SimVessel *v) {
        focus_ = v;
        focusTold_ = false;
    }
    void MoveFocus(SimVessel *v);

    // ---- random numbers in [0, 1) ----
    double Rand();
    void SeedRand(std::uint64_t seed) { rng_.seed(seed); }
    // Draws come from this source instead of the seeded generator (a recorded
    // sequence, say); an empty function restores the generator.
    void SetRandSource(std::function<double()> source) { randSource_ = std::move(source); }

    // ---- the host's own HUD ----
    // What the host draws of the HUD before a vessel's own elements (the base
    // class's clbkDrawHUD), and whether it drew. This host draws nothing of
    // its own and reports that it did; a program that renders the host's HUD
    // puts its drawing here. An empty function restores the default.
    using HostHudDrawing = std::function<bool(const SimVessel &, int mode, const HUDPAINTSPEC *)>;
    void SetHostHudDrawing(HostHudDrawing drawing) { hostHud_ = std::move(drawing); }
    bool DrawHostHud(const SimVessel &v, int mode, const HUDPAINTSPEC *hps) const {
        return hostHud_ ? hostHud_(v, mode, hps) : true;
    }

    // ---- observers ----
    // Adds an observer (not owned) until it is removed; the simulation tells
    // it what happens from then on (see StepObserver). Observers are not
    // added or removed while they are being told something.
    void AddObserver(StepObserver *observer);
    void RemoveObserver(StepObserver *observer);
    // Adds a hook (not owned) run in every frame's post-step phase, in the
    // order added, until it is removed.
    void AddPostStepHook(PostStepHook *hook);
    void RemovePostStepHook(PostStepHook *hook);

    // ---- diagnostics ----
    // The first vessel whose state (position, velocity, attitude, angular
    // velocity, tank masses, thruster levels) holds a number that is not
    // finite; null when all are finite.
    const SimVessel *FindNonFiniteVessel() const;
    CallJournal *Journal() const { return journal_.get(); }
    void EnableJournal(bool on);
    // Warnings about input, each naming its file and line.
    void Warn(const std::string &message);
    const std::vector<std::string> &Warnings() const { return warnings_; }

    // A vessel asked for its removal at the end of the frame.
    void QueueRemoval(SimVessel &v);

private:
    // The frame's phases, in order.
    void BeginStep(double dt);
    void CallPreSteps();
    void EndStoppedKillRotation();
    void UpdateStates(double dt);
    void CallPostSteps();
    void RunPostStepHooks();
    void RemoveDeletedVessels();
    void TakeNewStates();
    void AdvanceClock();

    void PlaceListed();
    void RefreshEnvironment();
    // The vessel's children go on the list of those placed again.
    void ListChildrenToPlace(SimVessel &v);
    // The other vessel nearest to v that takes the focus, or null.
    SimVessel *NearestFocusCandidate(const SimVessel &v) const;
    // Joins two points without the loop check or the placing (FinishCreation
    // does both once for the whole scenario).
    bool Link(Attachment *parentPoint, Attachment *childPoint, std::string *error);
    // A vessel that hangs, through its parents, below itself; null if none.
    const SimVessel *FindAttachmentLoop() const;
    // The child where its parent holds it: on the parent's state of now, or
    // (in the state update) on its new one.
    void PlaceOnParent(SimVessel &child, bool next);
    // PlaceAttached, on the new states or on those of now.
    void PlaceSubtree(SimVessel &child, bool next);
    // Kill rotation ends below this rate.
    static constexpr double kKillRotationDone = 1e-5;  // [rad/s]
    void ApplyGenericDefinition(SimVessel &v, const GenericDefinition &def);
    bool ApplyPendingStatus(SimVessel &v, const StatusLinesRead &status, std::string *error);

    ClassResolver resolver_;
    std::map<std::string, std::shared_ptr<const VesselClass>> classes_;
    std::map<std::string, std::weak_ptr<ModuleLibrary>> modules_;
    std::vector<std::unique_ptr<SimVessel>> vessels_;
    std::unordered_map<std::string, SimVessel *> byName_;  // the same vessels, by their names in lower case
    std::vector<void *> plugins_;  // library handles, in load order
    std::vector<PendingAttachment> pendingAttachments_;
    std::vector<SimVessel *> placing_;  // PlaceAttached's work list
    std::vector<SimVessel *> toPlace_;  // vessels whose children are placed again (SettlePlacements)
    std::vector<SimVessel *> removals_; // vessels to remove at the end of the frame, in the order they asked
    SimVessel *focus_ = nullptr;
    bool focusTold_ = false;            // the focus vessel's clbkFocusChanged has run
    CentralBody body_;
    ForceOptions forces_;
    StepEnvironment env_;
    AtmosphereTable atmosphereTable_;  // the step's atmosphere over altitude, shared by the vessels
    ForcesActed acted_;
    double simTime_ = 0, simStep_ = 0, startMjd_ = 51544.5;
    double stepEnd_ = 0;  // the time the running step reaches [s]
    Phase phase_ = Phase::BetweenSteps;
    std::uint64_t stepCount_ = 0;
    double clockBase_ = 0, clockStep_ = 0;  // the time and step of the current run of equal steps [s]
    std::uint64_t clockSteps_ = 0;            // steps in that run
    std::mt19937_64 rng_{1};
    std::function<double()> randSource_;
    HostHudDrawing hostHud_;
    std::unique_ptr<CallJournal> journal_;
    std::vector<std::string> warnings_;
    std::vector<StepObserver *> observers_;
    std::vector<PostStepHook *> hooks_;
};

}  // namespace host

#endif
