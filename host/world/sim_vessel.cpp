/*
 * Implements the host's side of one vessel: the module's definition calls build its parts, its
 * state record is read and written against the current motion, and navigation modes and input are
 * passed on to the module's object. Propellants, thrusters, groups, airfoils, attachments and
 * animation components are each owned through a unique_ptr in a vector. They get their index at
 * creation, so the pointers handed to a module stay valid as the vectors grow. Callbacks reach the
 * module only through the VESSEL2 and VESSEL3 pointers fixed when the object is bound, each null
 * when the object's version is too low.
 */
#include "sim_vessel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "central_body.h"
#include "simulation.h"


namespace host {

// Linear part first, then the shift: x -> m x + t.
VECTOR3 Affine::Apply(const VECTOR3 &x) const { return Mul(m, x) + t; }

SimVessel::SimVessel(Simulation &sim, std::string name, std::shared_ptr<const VesselClass> cls)
    : sim_(sim), name_(std::move(name)), class_(std::move(cls)) {}

SimVessel::~SimVessel() {
    // An object made by a module goes back to that module's Exit; one made by the host is the
    // GenericVessel that the host allocated with new.
    if (iface_ != nullptr) {
        if (module_ != nullptr) {
            module_->Exit(iface_);
        } else {
            delete static_cast<GenericVessel *>(iface_);
        }
    }
    iface_ = nullptr;
    callbacks2_ = nullptr;
    callbacks3_ = nullptr;
    module_.reset();  // may unload the module, after its object is gone
}

void SimVessel::BindInterface(VESSEL *iface, std::shared_ptr<ModuleLibrary> module) {
    iface_ = iface;
    module_ = std::move(module);
    // A null interface reads as version -1, so both callback pointers stay null.
    const int version = iface_ != nullptr ? iface_->Version() : -1;
    callbacks2_ = version >= 1 ? static_cast<VESSEL2 *>(iface_) : nullptr;
    callbacks3_ = version >= 2 ? static_cast<VESSEL3 *>(iface_) : nullptr;
}

// ---- definition ----

Propellant *SimVessel::CreatePropellant(double maxMass, double mass, double efficiency) {
    auto p = std::make_unique<Propellant>();
    // The index is the tank's position in the vector, taken before the push.
    p->index = static_cast<int>(propellants.size());
    p->maxMass = maxMass;
    // A negative mass means a full tank, and a larger one is cut to the maximum: with maxMass 100,
    // mass -1 gives 100 and mass 150 gives 100.
    p->mass = mass < 0 ? maxMass : std::min(mass, maxMass);
    p->efficiency = efficiency;
    propellants.push_back(std::move(p));
    return propellants.back().get();
}

Thruster *SimVessel::CreateThruster(const VECTOR3 &pos, const VECTOR3 &dir, double maxThrust, Propellant *prop,
                                    double isp, double ispRef, double pRef) {
    auto t = std::make_unique<Thruster>();
    t->index = static_cast<int>(thrusters.size());
    t->pos = pos;
    const double len = length(dir);
    // The direction is stored as a unit vector, e.g. (0, 0, 2) becomes (0, 0, 1); a zero vector
    // falls back to +z.
    t->dir = len > 0 ? dir / len : _V(0, 0, 1);
    t->maxThrust = maxThrust;
    t->propellant = prop;
    t->isp = isp;
    t->ispRef = ispRef;
    t->pRef = pRef;
    thrusters.push_back(std::move(t));
    return thrusters.back().get();
}

ThrusterGroup *SimVessel::CreateThrusterGroup(const std::vector<Thruster *> &members, THGROUP_TYPE type) {
    // A group type names one group; defining it again replaces the old one.
    for (auto &g : thrusterGroups) {
        // User groups are never replaced: each call adds another, and Group(THGROUP_USER) finds
        // only the first.
        if (g->type == type && type != THGROUP_USER) {
            g->thrusters = members;
            return g.get();
        }
    }
    auto g = std::make_unique<ThrusterGroup>();
    g->index = static_cast<int>(thrusterGroups.size());
    g->type = type;
    g->thrusters = members;
    thrusterGroups.push_back(std::move(g));
    return thrusterGroups.back().get();
}

UINT SimVessel::AddExhaust(const Exhaust &exhaust) {
    exhausts.push_back(exhaust);
    // The returned id is the exhaust's position in the vector.
    return static_cast<UINT>(exhausts.size() - 1);
}

Airfoil *SimVessel::CreateAirfoil(AIRFOIL_ORIENTATION orientation, const VECTOR3 &ref, AirfoilCoeffFuncEx coeff,
                                  void *context, double chord, double area, double aspectRatio) {
    auto a = std::make_unique<Airfoil>();
    a->index = static_cast<int>(airfoils.size());
    a->orientation = orientation;
    a->ref = ref;
    a->coeff = coeff;
    a->context = context;
    a->chord = chord;
    a->area = area;
    a->aspectRatio = aspectRatio;
    airfoils.push_back(std::move(a));
    return airfoils.back().get();
}

Attachment *SimVessel::CreateAttachment(bool toParent, const VECTOR3 &pos, const VECTOR3 &dir, const VECTOR3 &rot,
                                        const std::string &id, bool loose) {
    auto a = std::make_unique<Attachment>();
    a->owner = this;
    a->toParent = toParent;
    // Points are numbered within their kind: after two to-child points and one to-parent point,
    // the next to-child point gets index 2.
    a->index = AttachmentCount(toParent);
    a->pos = pos;
    a->dir = dir;
    a->rot = rot;
    a->id = id;
    a->loose = loose;
    attachments.push_back(std::move(a));
    return attachments.back().get();
}

UINT SimVessel::CreateAnimation(double initialState) {
    Animation anim;
    anim.defaultState = initialState;
    anim.state = initialState;
    animations.push_back(std::move(anim));
    return static_cast<UINT>(animations.size() - 1);
}

AnimationComponent *SimVessel::AddAnimationComponent(UINT anim, double state0, double state1,
                                                     MGROUP_TRANSFORM *transform, AnimationComponent *parent) {
    // A parent must belong to the same animation, so a parent chain never leaves the animation
    // whose state drives it.
    if (anim >= animations.size() || transform == nullptr) return nullptr;
    Animation &a = animations[anim];
    if (parent != nullptr) {
        const bool known = std::any_of(a.components.begin(), a.components.end(),
                                       [parent](const std::unique_ptr<AnimationComponent> &c) { return c.get() == parent; });
        if (!known) return nullptr;
    }
    auto c = std::make_unique<AnimationComponent>();
    c->index = static_cast<int>(a.components.size());
    c->state0 = state0;
    c->state1 = state1;
    c->transform = transform;
    c->parent = parent;
    a.components.push_back(std::move(c));
    return a.components.back().get();
}

bool SimVessel::Owns(const Propellant *p) const {
    return std::any_of(propellants.begin(), propellants.end(), [p](const auto &q) { return q.get() == p; });
}

bool SimVessel::Owns(const Thruster *t) const {
    return std::any_of(thrusters.begin(), thrusters.end(), [t](const auto &q) { return q.get() == t; });
}

bool SimVessel::Owns(const Attachment *a) const {
    return std::any_of(attachments.begin(), attachments.end(), [a](const auto &q) { return q.get() == a; });
}

ThrusterGroup *SimVessel::Group(THGROUP_TYPE type) const {
    for (const auto &g : thrusterGroups)
        if (g->type == type) return g.get();
    return nullptr;
}

bool SimVessel::SetThrusterGroupLevel(THGROUP_TYPE type, double level) {
    ThrusterGroup *g = Group(type);
    if (g == nullptr) return false;
    // For example, 1.3 becomes 1 and -0.2 becomes 0; every member gets the same level.
    const double clamped = std::min(1.0, std::max(0.0, level));
    for (Thruster *t : g->thrusters) t->level = clamped;
    return true;
}

double SimVessel::ThrusterGroupLevel(THGROUP_TYPE type) const {
    const ThrusterGroup *g = Group(type);
    if (g == nullptr || g->thrusters.empty()) return 0.0;
    double sum = 0;
    for (const Thruster *t : g->thrusters) sum += t->level;
    // The plain mean: member levels 1 and 0 give 0.5.
    return sum / static_cast<double>(g->thrusters.size());
}

Attachment *SimVessel::AttachmentAt(bool toParent, int index) const {
    for (const auto &a : attachments)
        if (a->toParent == toParent && a->index == index) return a.get();
    return nullptr;
}

int SimVessel::AttachmentCount(bool toParent) const {
    return static_cast<int>(
        std::count_if(attachments.begin(), attachments.end(), [toParent](const auto &a) { return a->toParent == toParent; }));
}

namespace {

// The map one component applies to its groups at fraction f of its range.
Affine ComponentMap(const MGROUP_TRANSFORM &t, double f) {
    // Starts as identity, which an unknown type or a zero rotation axis leaves unchanged.
    Affine a{IdentityMatrix(), _V(0, 0, 0)};
    switch (t.Type()) {
        case MGROUP_TRANSFORM::ROTATE: {
            const auto &r = static_cast<const MGROUP_ROTATE &>(t);
            const double len = length(r.axis);
            if (len == 0) break;
            a.m = AxisRotation(r.axis / len, static_cast<double>(r.angle) * f);
            // Rotation about ref: x -> R (x - ref) + ref, so t = ref - R ref and the point ref
            // stays put.
            a.t = r.ref - Mul(a.m, r.ref);
            break;
        }
        case MGROUP_TRANSFORM::TRANSLATE:
            // The shift grows linearly with f: half the range moves half the shift.
            a.t = static_cast<const MGROUP_TRANSLATE &>(t).shift * f;
            break;
        case MGROUP_TRANSFORM::SCALE: {
            const auto &s = static_cast<const MGROUP_SCALE &>(t);
            // Each axis scales from 1 at f = 0 to its full factor at f = 1: scale.x 3 at f = 0.5
            // gives 2. As with rotation, ref is the fixed point.
            MATRIX3 m = {{1 + (s.scale.x - 1) * f, 0, 0, 0, 1 + (s.scale.y - 1) * f, 0, 0, 0, 1 + (s.scale.z - 1) * f}};
            a.m = m;
            a.t = s.ref - Mul(m, s.ref);
            break;
        }
        default:
            break;
    }
    return a;
}

Affine Compose(const Affine &outer, const Affine &inner) {  // outer(inner(x))
    // outer.m (inner.m x + inner.t) + outer.t, written as one map.
    return Affine{Mul(outer.m, inner.m), Mul(outer.m, inner.t) + outer.t};
}

double Fraction(const AnimationComponent &c, double state) {
    // A zero-width range acts as a switch: fully applied once the state reaches state1, otherwise
    // not at all.
    if (c.state1 == c.state0) return state >= c.state1 ? 1.0 : 0.0;
    // Clamped to 0..1: state0 0.2, state1 0.6 and state 0.4 give 0.5, while state 0.8 gives 1.
    double f = (state - c.state0) / (c.state1 - c.state0);
    return std::min(1.0, std::max(0.0, f));
}

bool MovesGroup(const AnimationComponent &c, UINT mesh, UINT group) {
    const MGROUP_TRANSFORM *t = c.transform;
    // Only a transform on this mesh that lists this group moves it; a null group list moves
    // nothing.
    if (t->mesh != mesh || t->grp == nullptr) return false;
    for (UINT i = 0; i < t->ngrp; ++i)
        if (t->grp[i] == group) return true;
    return false;
}

}  // namespace

Affine SimVessel::GroupTransform(UINT mesh, UINT group) const {
    // A component moves its own groups and, through the parent chain, a parent
    // carries its children along: x -> T_root(...T_parent(T_own(x))).
    Affine total{IdentityMatrix(), _V(0, 0, 0)};
    for (const Animation &anim : animations) {
        for (const auto &c : anim.components) {
            if (!MovesGroup(*c, mesh, group)) continue;
            Affine chain{IdentityMatrix(), _V(0, 0, 0)};
            // The component's own map is innermost and each parent wraps around what is built so
            // far.
            for (const AnimationComponent *p = c.get(); p != nullptr; p = p->parent)
                chain = Compose(ComponentMap(*p->transform, Fraction(*p, anim.state)), chain);
            // Each matching component acts on the result of those found before it, in animation
            // then component order.
            total = Compose(chain, total);
        }
    }
    return total;
}

// ---- state ----

double SimVessel::Mass() const {
    double m = emptyMass;
    for (const auto &p : propellants) m += p->mass;
    return m;
}

// A module reads the whole record as zeros but for what the host fills in.
// Called several times per vessel and step: every member before the arrays
// is written once, each with its value, and only the arrays (three quarters
// of the record, flag[0] among them) are cleared in one go.
void SimVessel::GetStatus(VESSELSTATUS &status) const {
    // Guarantees that the memset below covers exactly the three trailing arrays and no member
    // before them.
    static_assert(offsetof(VESSELSTATUS, vdata) + sizeof status.vdata == offsetof(VESSELSTATUS, fdata) &&
                      offsetof(VESSELSTATUS, fdata) + sizeof status.fdata == offsetof(VESSELSTATUS, flag) &&
                      offsetof(VESSELSTATUS, flag) + sizeof status.flag == sizeof(VESSELSTATUS),
                  "the arrays close the record, one after another");
    status.rpos = now_.rpos;
    status.rvel = now_.rvel;
    status.vrot = now_.avel;
    // May derive the angles from the matrix if the matrix was set last.
    status.arot = now_.attitude.Angles();
    // The default tank is the first one made.
    const Propellant *tank = propellants.empty() ? nullptr : propellants.front().get();
    // The fraction is 0 with no tank or a zero-capacity tank: 30 kg of 120 gives 0.25.
    status.fuel = tank != nullptr && tank->maxMass > 0 ? tank->mass / tank->maxMass : 0;
    const double main = ThrusterGroupLevel(THGROUP_MAIN);
    // Main level when positive, otherwise the negated retro level: main 0 with retro 0.4 gives
    // -0.4.
    status.eng_main = main > 0 ? main : -ThrusterGroupLevel(THGROUP_RETRO);
    status.eng_hovr = ThrusterGroupLevel(THGROUP_HOVER);
    status.rbody = sim_.Body().Handle();
    status.base = nullptr;
    status.port = 0;
    status.status = 0;  // in flight
    std::memset(&status.vdata, 0, sizeof(VESSELSTATUS) - offsetof(VESSELSTATUS, vdata));
}

void SimVessel::DefSetState(const VESSELSTATUS &status) {
    // A vessel that hangs on a parent goes where the parent holds it.
    if (ParentLink() != nullptr) return;
    const CentralBody &body = sim_.Body();
    VECTOR3 origin = _V(0, 0, 0);  // of the record's positions, relative to the central body
    VECTOR3 originVel = _V(0, 0, 0);
    if (status.rbody == nullptr) {
        // The Sun, at the global frame's origin.
        origin = -body.globalPos;
        originVel = -body.globalVel;
    } else if (status.rbody != body.Handle()) {
        // The simulator would take any other handle for a body's: nothing is set.
        if (!warnedReferenceBody_) {
            warnedReferenceBody_ = true;
            sim_.Warn("vessel " + name_ + ": DefSetState names a reference body this host does not have; the state "
                      "is not set");
        }
        return;
    }
    now_.rpos = status.rpos + origin;
    now_.rvel = status.rvel + originVel;
    now_.avel = status.vrot;
    now_.attitude.SetAngles(status.arot);
    // Engine levels change only when bit 0 of flag[0] is set.
    if (status.flag[0] & 1) {
        // eng_main at or above 0 is the main engines' level, below 0 the retro engines'.
        SetThrusterGroupLevel(THGROUP_MAIN, status.eng_main >= 0 ? status.eng_main : 0);
        SetThrusterGroupLevel(THGROUP_RETRO, status.eng_main < 0 ? -status.eng_main : 0);
        SetThrusterGroupLevel(THGROUP_HOVER, status.eng_hovr);
    }
    if ((status.flag[0] & 2) && !propellants.empty()) {
        Propellant &tank = *propellants.front();
        // The stored fraction is clamped first, so a record fuel of 1.5 fills the tank and -0.1
        // empties it.
        tank.mass = tank.maxMass * std::min(1.0, std::max(0.0, status.fuel));
    }
    // The count lets observers see the set, and the simulation holds the new place during
    // post-steps and re-places any children.
    ++stateSets_;
    sim_.StateSet(*this);
}

void SimVessel::MarkForDeletion() {
    // A second request is ignored, so the removal queue holds each vessel once.
    if (deleteRequested_) return;
    deleteRequested_ = true;
    sim_.QueueRemoval(*this);
}

// ---- attachments ----

SimVessel *SimVessel::AttachedAt(const Attachment *point) const {
    return (point != nullptr && point->mate != nullptr) ? point->mate->owner : nullptr;
}

Attachment *SimVessel::ParentLink() const {
    // The first to-parent point that has a mate; an unmated to-parent point does not count as a
    // parent link.
    for (const auto &a : attachments)
        if (a->toParent && a->mate != nullptr) return a.get();
    return nullptr;
}

SimVessel *SimVessel::Parent() const {
    Attachment *link = ParentLink();
    return link != nullptr ? link->mate->owner : nullptr;
}

// ---- navigation modes ----

namespace {
// Mode n maps to bit n, so bit 0 is never used by a real mode.
constexpr unsigned Bit(int mode) { return 1u << mode; }
}  // namespace

// As the simulator does it: the mode's bit first; then, in ascending order,
// every other of modes 1 to 6 that is on goes off with its own callback
// (kill rotation lets horizon level stand, not the other way round); the
// callback of the mode switched on comes last. Hold altitude (7) excludes
// nothing, and reports true also when it was on already. Mode 0 switches
// every mode that is on off, in ascending order, and reports true.
bool SimVessel::ActivateNavmode(int mode) {
    if (mode == 0) {
        for (int other = NAVMODE_KILLROT; other <= NAVMODE_HOLDALT; ++other) DeactivateNavmode(other);
        return true;
    }
    // Numbers outside the mode range change nothing.
    if (mode < NAVMODE_KILLROT || mode > NAVMODE_HOLDALT) return false;
    // Already on: no callback runs, and only hold altitude reports success.
    if (navmodes_ & Bit(mode)) return mode == NAVMODE_HOLDALT;
    navmodes_ |= Bit(mode);
    if (mode != NAVMODE_HOLDALT) {
        for (int other = NAVMODE_KILLROT; other <= NAVMODE_ANTINORMAL; ++other) {
            // Kill rotation leaves horizon level on; horizon level still switches kill rotation
            // off.
            if (other == mode || (mode == NAVMODE_KILLROT && other == NAVMODE_HLEVEL)) continue;
            if (!(navmodes_ & Bit(other))) continue;
            navmodes_ &= ~Bit(other);
            if (callbacks2_ != nullptr) callbacks2_->clbkNavMode(other, false);
        }
    }
    // Reports the switched-on mode after every switch-off has been reported.
    if (callbacks2_ != nullptr) callbacks2_->clbkNavMode(mode, true);
    return true;
}

bool SimVessel::DeactivateNavmode(int mode) {
    // Fails without a callback when the mode is out of range or already off.
    if (mode < NAVMODE_KILLROT || mode > NAVMODE_HOLDALT || !(navmodes_ & Bit(mode))) return false;
    navmodes_ &= ~Bit(mode);
    if (callbacks2_ != nullptr) callbacks2_->clbkNavMode(mode, false);
    return true;
}


// ---- callbacks ----

int SimVessel::ConsumeBufferedKey(DWORD key, bool down, char *kstate) {
    VESSEL2 *cb = Callbacks();
    // Without VESSEL2 callbacks the key is reported as not consumed.
    return cb != nullptr ? cb->clbkConsumeBufferedKey(key, down, kstate) : 0;
}

int SimVessel::ConsumeDirectKey(char *kstate) {
    VESSEL2 *cb = Callbacks();
    return cb != nullptr ? cb->clbkConsumeDirectKey(kstate) : 0;
}

bool SimVessel::DrawHud(int mode, const HUDPAINTSPEC &hps, oapi::Sketchpad &skp) {
    // Only version 2 objects can draw; any other object leaves the default HUD by returning false.
    if (VESSEL3 *cb = Callbacks3()) return cb->clbkDrawHUD(mode, &hps, &skp);
    return false;
}

}  // namespace host
