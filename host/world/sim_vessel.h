// The host's side of one vessel: what the module defined through the host
// interface, and the vessel's state in the world.
#ifndef QUORVANE_HOST_WORLD_SIM_VESSEL_H
#define QUORVANE_HOST_WORLD_SIM_VESSEL_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host_interface.h"
#include "module_library.h"
#include "propagation.h"
#include "rotation.h"
#include "vessel_class.h"
#include "vessel_parts.h"

namespace host {

class Simulation;

// The vessel object of a class without a module: every callback keeps the
// host's default.
class GenericVessel final : public VESSEL2 {
public:
    using VESSEL2::VESSEL2;
};

// How a vessel moves: where it is and how fast, relative to the reference
// body in the global frame's axes [m, m/s], how it is turned, and its
// angular velocity in its own frame [rad/s].
struct Motion {
    VECTOR3 rpos = {{0, 0, 0}};
    VECTOR3 rvel = {{0, 0, 0}};
    Orientation attitude;
    VECTOR3 avel = {{0, 0, 0}};
};

// An affine map of mesh coordinates: x -> m x + t.
struct Affine {
    MATRIX3 m;
    VECTOR3 t;
    VECTOR3 Apply(const VECTOR3 &x) const;
};

class SimVessel {
public:
    SimVessel(Simulation &sim, std::string name, std::shared_ptr<const VesselClass> cls);
    ~SimVessel();
    SimVessel(const SimVessel &) = delete;
    SimVessel &operator=(const SimVessel &) = delete;

    static SimVessel &FromHandle(OBJHANDLE handle) { return *static_cast<SimVessel *>(handle); }
    OBJHANDLE Handle() { return this; }
    Simulation &Sim() const { return sim_; }
    const std::string &Name() const { return name_; }
    const std::string &ClassName() const { return class_->name; }
    const VesselClass &Class() const { return *class_; }

    // The module's object. The host reaches callbacks only through these
    // casts, which the object's version allows.
    VESSEL *Interface() const { return iface_; }
    int InterfaceVersion() const { return iface_ != nullptr ? iface_->Version() : -1; }
    // Found once when the object is bound: its version is fixed from then on.
    VESSEL2 *Callbacks() const { return callbacks2_; }   // null below version 1
    VESSEL3 *Callbacks3() const { return callbacks3_; }  // null below version 2
    void BindInterface(VESSEL *iface, std::shared_ptr<ModuleLibrary> module);

    // ---- definition ----
    double emptyMass = 0;             // [kg]
    double size = 1;                  // mean radius [m]
    VECTOR3 pmi = {{1, 1, 1}};        // principal moments of inertia per mass [m^2]
    VECTOR3 crossSections = {{20, 20, 20}};  // [m^2], the simulator's defaults
    VECTOR3 rotDrag = {{0, 0, 0}};
    double cw[4] = {0.1, 0.3, 0.3, 0.3};  // drag coefficients z+, z-, x, y, the simulator's defaults
    VECTOR3 cameraOffset = {{0, 0, 0}};
    std::vector<MeshEntry> meshes;
    std::vector<TOUCHDOWNVTX> touchdown;
    std::vector<std::unique_ptr<Propellant>> propellants;
    std::vector<std::unique_ptr<Thruster>> thrusters;
    std::vector<std::unique_ptr<ThrusterGroup>> thrusterGroups;
    std::vector<Exhaust> exhausts;
    std::vector<std::unique_ptr<Airfoil>> airfoils;
    std::vector<std::unique_ptr<Attachment>> attachments;  // both kinds, in creation order
    std::vector<Animation> animations;

    Propellant *CreatePropellant(double maxMass, double mass, double efficiency);
    Thruster *CreateThruster(const VECTOR3 &pos, const VECTOR3 &dir, double maxThrust, Propellant *prop, double isp,
                             double ispRef, double pRef);
    ThrusterGroup *CreateThrusterGroup(const std::vector<Thruster *> &members, THGROUP_TYPE type);
    UINT AddExhaust(const Exhaust &exhaust);
    Airfoil *CreateAirfoil(AIRFOIL_ORIENTATION orientation, const VECTOR3 &ref, AirfoilCoeffFuncEx coeff,
                           void *context, double chord, double area, double aspectRatio);
    Attachment *CreateAttachment(bool toParent, const VECTOR3 &pos, const VECTOR3 &dir, const VECTOR3 &rot,
                                 const std::string &id, bool loose);
    UINT CreateAnimation(double initialState);
    // Null when the animation does not exist or the parent is not one of its components.
    AnimationComponent *AddAnimationComponent(UINT anim, double state0, double state1, MGROUP_TRANSFORM *transform,
                                              AnimationComponent *parent);
    bool SetAnimation(UINT anim, double state) {
        if (anim >= animations.size()) return false;
        animations[anim].state = state;
        return true;
    }

    // Validation of handles a module passes back.
    bool Owns(const Propellant *p) const;
    bool Owns(const Thruster *t) const;
    bool Owns(const Attachment *a) const;
    ThrusterGroup *Group(THGROUP_TYPE type) const;
    // Sets the level (clamped to 0..1) of every thruster of the group; false
    // when the vessel has no such group.
    bool SetThrusterGroupLevel(THGROUP_TYPE type, double level);
    // The mean level of the group's thrusters, 0 without the group.
    double ThrusterGroupLevel(THGROUP_TYPE type) const;
    // The n-th attachment of one kind (to-parent or to-child), or null.
    Attachment *AttachmentAt(bool toParent, int index) const;
    int AttachmentCount(bool toParent) const;

    // Where the animations put a point of a mesh group, for the current states.
    Affine GroupTransform(UINT mesh, UINT group) const;

    // ---- state ----
    // The state the host interface shows: during a frame until its new
    // states take effect, the state at the step's start.
    const VECTOR3 &RelPos() const { return now_.rpos; }
    const VECTOR3 &RelVel() const { return now_.rvel; }
    const Orientation &Attitude() const { return now_.attitude; }
    const VECTOR3 &AngularVel() const { return now_.avel; }
    double Mass() const;  // empty mass plus propellant [kg]
    // The summed magnitudes of the air's drag and lift at the latest state
    // update (0 outside the atmosphere) [N].
    double Drag() const { return drag_; }
    double Lift() const { return lift_; }

    void SetRelPos(const VECTOR3 &p) { now_.rpos = p; }
    void SetRelVel(const VECTOR3 &v) { now_.rvel = v; }
    void SetAttitudeAngles(const VECTOR3 &angles) { now_.attitude.SetAngles(angles); }
    void SetAttitudeMatrix(const MATRIX3 &m) { now_.attitude.SetMatrix(m); }
    void SetAttitudeQuaternion(const Quaternion &q) { now_.attitude.SetQuaternion(q); }
    void SetAngularVel(const VECTOR3 &w) { now_.avel = w; }

    const Motion &Now() const { return now_; }
    // The frame's state update writes the new state here; it takes effect
    // when the frame's post-step phase is over (Simulation::Step).
    Motion &NextMotion() { return next_; }
    // Whether the vessel has been through a state update: the simulator
    // places no child before its first one, and detaches none.
    bool HadStateUpdate() const { return hadUpdate_; }
    // How often its state has been set (DefSetState) so far: an observer
    // tells from it whether a module set its attitude in a step.
    unsigned long long StateSets() const { return stateSets_; }

    // The state record as a module sees it, and setting the state from one,
    // as the simulator fills and reads it: positions relative to the
    // reference body the record names (the central body, or the Sun at the
    // global frame's origin when it names none), flag[0] & 1 setting the
    // engines and flag[0] & 2 the default tank.
    void GetStatus(VESSELSTATUS &status) const;
    void DefSetState(const VESSELSTATUS &status);

    // ---- attachments ----
    // The vessel on the other side of a point, or null.
    SimVessel *AttachedAt(const Attachment *point) const;
    // The point by which this vessel hangs on a parent, or null.
    Attachment *ParentLink() const;
    SimVessel *Parent() const;

    // ---- navigation modes ----
    // Switch a mode (1 to 7) on or off as the simulator does, calling the
    // vessel's clbkNavMode for every mode that changes; false when nothing
    // changed (the mode was already so, or is no mode), except that the
    // simulator reports true for hold altitude (7) already on, and for mode
    // 0, which switches every mode off.
    bool ActivateNavmode(int mode);
    bool DeactivateNavmode(int mode);
    // Asked five times in every step of a satellite: a shift and a mask. Only
    // bits 1 to 7 are ever set, so any other number reads as off.
    bool NavmodeActive(int mode) const {
        return static_cast<unsigned>(mode) < 32u && ((navmodes_ >> static_cast<unsigned>(mode)) & 1u) != 0;
    }
    unsigned NavmodeMask() const { return navmodes_; }

    // ---- callbacks ----
    int ConsumeBufferedKey(DWORD key, bool down, char *kstate);
    int ConsumeDirectKey(char *kstate);
    bool DrawHud(int mode, const HUDPAINTSPEC &hps, oapi::Sketchpad &skp);

    // ---- lifecycle ----
    // Asks for the vessel's removal at the end of the frame (oapiDeleteVessel).
    void MarkForDeletion();
    bool MarkedForDeletion() const { return deleteRequested_; }
    bool postCreated = false;

private:
    friend class Simulation;

    Simulation &sim_;
    std::string name_;
    std::shared_ptr<const VesselClass> class_;
    std::shared_ptr<ModuleLibrary> module_;  // null for a generic vessel
    VESSEL *iface_ = nullptr;
    VESSEL2 *callbacks2_ = nullptr;
    VESSEL3 *callbacks3_ = nullptr;

    Motion now_;
    Motion next_;
    BodyForces stepForces_;  // this step's air and radiation forces, vessel frame
    double drag_ = 0, lift_ = 0;
    unsigned navmodes_ = 0;  // bit n: mode n active
    bool deleteRequested_ = false;
    // Kept by the simulation:
    size_t listIndex_ = 0;         // place in the simulation's list
    bool hadUpdate_ = false;       // through a state update at least once
    unsigned long long stateSets_ = 0;
    bool nextReady_ = false;       // next_ holds this frame's update
    bool placeHeld_ = false;       // position and velocity set in the post-step phase: they stand at the swap
    bool childrenToPlace_ = false; // on the simulation's list of vessels whose children are placed again
    bool warnedReferenceBody_ = false;
};

}  // namespace host

#endif
