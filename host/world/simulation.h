// The world: its vessels, the central body, simulation time and the step loop
// in the simulator's order:
//   1. every vessel's clbkPreStep (time at the start of the step),
//   2. the state update: free vessels are propagated, attached vessels placed
//      on their parents, parents before children; then kill rotation goes
//      off (with its clbkNavMode) on every vessel that rotates at less than
//      1e-5 rad/s,
//   3. every vessel's clbkPostStep (time at the end of the step),
//   4. removal of the vessels marked for deletion during the step.
// Observers (step_observer.h) are told after 1 and after 2, of every detach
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
#include "host_interface.h"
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
    // Resolves the scenario's attachment links, then runs clbkPostCreation
    // for every vessel that has not had it yet, in creation order.
    bool FinishCreation(std::string *error);
    SimVessel *FindVessel(const std::string &name) const;
    // A vessel's state as its scenario's host lines show it.
    StatusLinesToWrite HostLinesOf(const SimVessel &v) const;
    // Where a vessel is in the global frame [m].
    VECTOR3 GlobalPos(const SimVessel &v) const { return body_.globalPos + v.RelPos(); }
    const std::vector<std::unique_ptr<SimVessel>> &Vessels() const { return vessels_; }
    // Destroys a vessel at once (ovcExit), detaching it first.
    void DestroyVessel(SimVessel *vessel);

    // ---- plugins ----
    // Loads a library that is no vessel module (a plugin such as the sound
    // add-on) and keeps it loaded until the simulation ends, after its vessels.
    bool LoadPlugin(const std::string &path, std::string *error);

    // ---- attachments ----
    // Attaches child's to-parent point to parent's to-child point and places it.
    bool Attach(Attachment *parentPoint, Attachment *childPoint, std::string *error);
    // Releases what hangs on a to-child point with the simulator's kinematics:
    // the child keeps the velocity of its place on the parent and gains speed
    // along the point's direction; the parent feels no recoil.
    bool DetachChild(Attachment *parentPoint, double speed);
    // Frees a vessel from its parent without any added speed.
    void DetachFromParent(SimVessel &child);
    // Moves a child (and its children) to where its parent holds it.
    void PlaceAttached(SimVessel &child);
    // Places everything that hangs on a vessel, however deep.
    void PlaceChildren(SimVessel &parent);

    // ---- time ----
    double SimTime() const { return simTime_; }
    double SimStep() const { return simStep_; }
    double StartMjd() const { return startMjd_; }
    void SetStartMjd(double mjd) { startMjd_ = mjd; }
    double Mjd() const { return startMjd_ + simTime_ / 86400.0; }
    std::uint64_t StepCount() const { return stepCount_; }
    void Step(double dt);

    // ---- environment ----
    CentralBody &Body() { return body_; }
    const CentralBody &Body() const { return body_; }
    SimVessel *Focus() const { return focus_; }
    void SetFocus(SimVessel *v) { focus_ = v; }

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

private:
    void RemoveMarkedVessels();
    // Joins two points without the loop check or the placing (FinishCreation
    // does both once for the whole scenario).
    bool Link(Attachment *parentPoint, Attachment *childPoint, std::string *error);
    // A vessel that hangs, through its parents, below itself; null if none.
    const SimVessel *FindAttachmentLoop() const;
    void PlaceOnParent(SimVessel &child);
    void UpdateStates(double dt);
    // Kill rotation goes off once the vessel's rotation is below the
    // simulator's threshold, after the state update of the step.
    void EndStoppedKillRotation();
    static constexpr double kKillRotationDone = 1e-5;  // [rad/s]
    void ApplyGenericDefinition(SimVessel &v, const GenericDefinition &def);
    bool ApplyPendingStatus(SimVessel &v, const StatusLinesRead &status, std::string *error);

    ClassResolver resolver_;
    std::map<std::string, std::shared_ptr<const VesselClass>> classes_;
    std::map<std::string, std::weak_ptr<ModuleLibrary>> modules_;
    std::vector<std::unique_ptr<SimVessel>> vessels_;
    std::unordered_map<std::string, SimVessel *> byName_;  // the same vessels, by name
    std::vector<void *> plugins_;  // library handles, in load order
    std::vector<PendingAttachment> pendingAttachments_;
    std::vector<SimVessel *> placing_;  // PlaceAttached's work list
    SimVessel *focus_ = nullptr;
    CentralBody body_;
    double simTime_ = 0, simStep_ = 0, startMjd_ = 51544.5;
    std::uint64_t stepCount_ = 0;
    double clockBase_ = 0, clockStep_ = 0;  // the time and step of the current run of equal steps [s]
    std::uint64_t clockSteps_ = 0;            // steps in that run
    std::mt19937_64 rng_{1};
    std::function<double()> randSource_;
    HostHudDrawing hostHud_;
    std::unique_ptr<CallJournal> journal_;
    std::vector<std::string> warnings_;
    std::vector<StepObserver *> observers_;
};

}  // namespace host

#endif
