#include "simulation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "air_forces.h"
#include "ephemeris.h"
#include "host_log.h"
#include "system/dynamic_library.h"
#include "propagation.h"
#include "rotation.h"

namespace host {

namespace {

// Simulations in the order they were made; the newest one is current. A
// simulation may end before a newer one does.
std::vector<Simulation *> &Live() {
    static std::vector<Simulation *> live;
    return live;
}
Simulation *current = nullptr;  // Live().back(), kept at hand for the host calls of every step

// Names are told apart without regard to case, as the simulator does.
std::string NameKey(const std::string &name) {
    std::string key = name;
    for (char &c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Where a child's point meets its parent's, turned to face it, for the
// parent's motion: the child's attitude, position and velocity. An attached
// child moves with its parent's velocity alone and turns with it.
void PlaceOn(const Motion &parent, const Attachment &pp, const Attachment &link, Motion &child);

// A right-handed frame whose first axis is dir and whose second lies in the
// plane of dir and rot; any perpendicular serves when rot is parallel to dir.
MATRIX3 AttachmentFrame(const VECTOR3 &dir, const VECTOR3 &rot) {
    const double len = length(dir);
    const VECTOR3 a = len > 0 ? dir / len : _V(0, 0, 1);
    VECTOR3 b = rot - a * dotp(a, rot);
    if (length(b) < 1e-12) {
        b = std::fabs(a.x) < 0.9 ? _V(1, 0, 0) : _V(0, 1, 0);
        b = b - a * dotp(a, b);
    }
    b = unit(b);
    return MatrixFromRows(a, b, crossp(a, b));
}

}  // namespace

Simulation::Simulation() {
    Live().push_back(this);
    current = this;
    RefreshEnvironment();
}

void Simulation::RefreshEnvironment() {
    env_ = EnvironmentAt(Mjd());
    atmosphereTable_.Reset(env_.diurnalTemperature, env_.sunLatitude);
    body_.globalPos = env_.earthPos;
    body_.globalVel = env_.earthVel;
}

Simulation::~Simulation() {
    // Observers are not told of the end: they may be gone already. Nor is
    // the focus moved from vessel to vessel as they go.
    observers_.clear();
    hooks_.clear();
    focus_ = nullptr;
    // Children first would not matter: destruction detaches each vessel.
    while (!vessels_.empty()) DestroyVessel(vessels_.back().get());
    for (auto it = plugins_.rbegin(); it != plugins_.rend(); ++it) UnloadLibrary(*it);
    std::vector<Simulation *> &live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    current = live.empty() ? nullptr : live.back();
}

Simulation *Simulation::Current() { return current; }

// ---- classes and vessels ----

SimVessel *Simulation::CreateVessel(const std::string &name, const std::string &className, ScenarioBlockReader *block,
                                    std::string *error) {
    auto fail = [&](const std::string &message) -> SimVessel * {
        if (error != nullptr) *error = message;
        return nullptr;
    };
    if (name.empty()) return fail("a vessel needs a name");
    if (const SimVessel *same = FindVessel(name))
        return fail("a vessel named " + same->Name() + " exists already" +
                    (same->Name() == name ? "" : " (vessel names are told apart without regard to case)"));

    std::shared_ptr<const VesselClass> cls;
    auto known = classes_.find(className);
    if (known != classes_.end()) {
        cls = known->second;
    } else {
        std::string why;
        if (resolver_) cls = resolver_(className, &why);
        if (cls == nullptr) return fail(why.empty() ? "unknown vessel class " + className : why);
        classes_[className] = cls;
        for (const std::string &w : cls->warnings) Warn(w);
    }

    std::shared_ptr<ModuleLibrary> module;
    if (!cls->modulePath.empty()) {
        module = modules_[cls->modulePath].lock();
        if (module == nullptr) {
            std::string why;
            module = ModuleLibrary::Load(cls->modulePath, &why);
            if (module == nullptr) return fail("vessel class " + className + ": " + why);
            modules_[cls->modulePath] = module;
        }
    }

    auto vessel = std::make_unique<SimVessel>(*this, name, cls);
    if (module != nullptr) {
        VESSEL *iface = module->Init(vessel->Handle(), 1);
        if (iface == nullptr) return fail("module " + cls->modulePath + " made no vessel of class " + className);
        vessel->BindInterface(iface, module);
    } else {
        vessel->BindInterface(new GenericVessel(vessel->Handle(), 1), nullptr);
    }

    ApplyGenericDefinition(*vessel, cls->generic);
    if (VESSEL2 *cb = vessel->Callbacks()) cb->clbkSetClassCaps(cls->config.get());

    if (block != nullptr) {
        StatusLinesRead status;
        status.source = block;
        if (VESSEL2 *cb = vessel->Callbacks()) {
            cb->clbkLoadStateEx(block, &status);
        } else {
            char *line = nullptr;
            while (block->Next(line)) vessel->Interface()->ParseScenarioLineEx(line, &status);
        }
        if (!status.errors.empty()) return fail(status.errors.front());
        std::string why;
        if (!ApplyPendingStatus(*vessel, status, &why)) return fail(why);
    }

    byName_[NameKey(name)] = vessel.get();
    vessel->listIndex_ = vessels_.size();
    vessels_.push_back(std::move(vessel));
    return vessels_.back().get();
}

void Simulation::ApplyGenericDefinition(SimVessel &v, const GenericDefinition &def) {
    if (def.hasMass) v.emptyMass = def.mass;
    if (def.hasSize) v.size = def.size;
    if (def.hasInertia) v.pmi = def.pmi;
    if (def.hasCrossSections) v.crossSections = def.crossSections;
    if (!def.meshName.empty()) v.meshes.push_back(MeshEntry{def.meshName, _V(0, 0, 0), MESHVIS_EXTERNAL});
    for (const GenericAttachment &a : def.attachments) v.CreateAttachment(a.toParent, a.pos, a.dir, a.rot, a.id, false);
}

bool Simulation::ApplyPendingStatus(SimVessel &v, const StatusLinesRead &s, std::string *error) {
    const std::string where = s.source != nullptr ? s.source->Path() : std::string();
    if (!s.statusBody.empty() && s.statusBody != body_.name) {
        if (error != nullptr)
            *error = where + ":" + std::to_string(s.statusLine) + ": vessel " + v.Name() + " orbits " + s.statusBody +
                     ", but this host models only " + body_.name;
        return false;
    }
    if (s.hasPos) v.SetRelPos(s.rpos);
    if (s.hasVel) v.SetRelVel(s.rvel);
    if (s.hasRot) v.SetAttitudeAngles(s.arot);
    if (s.hasAngVel) v.SetAngularVel(s.vrot);
    // A block with a STATUS line is a whole state as the simulator writes it,
    // and the simulator lists only tanks that hold something: a tank that
    // PRPLEVEL does not name is empty, so an empty tank stays empty on resume.
    if (!s.statusBody.empty())
        for (auto &p : v.propellants) p->mass = 0;
    for (const auto &level : s.propellantLevels) {
        if (level.first >= static_cast<int>(v.propellants.size())) {
            Warn(where + ":" + std::to_string(s.propellantLine) + ": vessel " + v.Name() + " has no propellant tank " +
                 std::to_string(level.first));
            continue;
        }
        Propellant &p = *v.propellants[level.first];
        p.mass = level.second * p.maxMass;
    }
    for (const auto &level : s.thrusterLevels) {
        if (level.first >= static_cast<int>(v.thrusters.size())) {
            Warn(where + ":" + std::to_string(s.thrusterLine) + ": vessel " + v.Name() + " has no thruster " +
                 std::to_string(level.first));
            continue;
        }
        v.thrusters[level.first]->level = level.second;
    }
    if (s.attached) {
        pendingAttachments_.push_back({&v, s.attachChild, s.attachParent, s.attachParentName, where, s.attachLine});
    }
    return true;
}

bool Simulation::FinishCreation(std::string *error) {
    std::vector<PendingAttachment> links;
    links.swap(pendingAttachments_);
    // Every link is made first and checked for loops once, in one pass over
    // the chains, then each tree is placed from its root: a chain of any
    // length costs time in proportion to its length.
    std::unordered_map<const SimVessel *, const PendingAttachment *> linkOf;
    for (const PendingAttachment &link : links) {
        const std::string where = link.file + ":" + std::to_string(link.line) + ": ";
        SimVessel *parent = FindVessel(link.parentName);
        if (parent == nullptr) {
            if (error != nullptr) *error = where + link.child->Name() + " is attached to unknown vessel " + link.parentName;
            return false;
        }
        Attachment *childPoint = link.child->AttachmentAt(true, link.childPoint);
        Attachment *parentPoint = parent->AttachmentAt(false, link.parentPoint);
        if (childPoint == nullptr || parentPoint == nullptr) {
            if (error != nullptr)
                *error = where + link.child->Name() + ":" + std::to_string(link.childPoint) + " cannot attach to " +
                         link.parentName + ":" + std::to_string(link.parentPoint) + ", no such attachment point";
            return false;
        }
        std::string why;
        if (!Link(parentPoint, childPoint, &why)) {
            if (error != nullptr) *error = where + why;
            return false;
        }
        linkOf[link.child] = &link;
    }
    if (const SimVessel *inLoop = FindAttachmentLoop()) {
        // The loop holds at least one of this scenario's links (Attach refuses loops).
        while (linkOf.count(inLoop) == 0) inLoop = inLoop->Parent();
        const PendingAttachment &link = *linkOf.at(inLoop);
        if (error != nullptr)
            *error = link.file + ":" + std::to_string(link.line) + ": " + inLoop->Name() +
                     " cannot be attached below itself";
        // No vessel is left hanging in a loop that nothing would ever place.
        DetachFromParent(*link.child);
        return false;
    }
    // Room for every vessel on the work lists, so that no step allocates.
    placing_.reserve(vessels_.size());
    toPlace_.reserve(vessels_.size());
    removals_.reserve(vessels_.size());
    for (const auto &v : vessels_)
        if (v->ParentLink() == nullptr) PlaceChildren(*v);

    // The simulator tells the focus vessel before any vessel's post-creation.
    if (focus_ != nullptr && !focusTold_) {
        focusTold_ = true;
        if (VESSEL2 *cb = focus_->Callbacks()) cb->clbkFocusChanged(true, focus_->Handle(), nullptr);
    }
    // A vessel's post-creation may create others; index, not iterators.
    for (size_t i = 0; i < vessels_.size(); ++i) {
        SimVessel &v = *vessels_[i];
        if (v.postCreated) continue;
        v.postCreated = true;
        if (VESSEL2 *cb = v.Callbacks()) cb->clbkPostCreation();
    }
    return true;
}

SimVessel *Simulation::FindVessel(const std::string &name) const {
    const auto it = byName_.find(NameKey(name));
    return it != byName_.end() ? it->second : nullptr;
}

StatusLinesToWrite Simulation::HostLinesOf(const SimVessel &v) const {
    StatusLinesToWrite s;
    s.body = body_.name;
    if (const Attachment *link = v.ParentLink()) {
        s.attached = true;
        s.attachChild = link->index;
        s.attachParent = link->mate->index;
        s.attachParentName = link->mate->owner->Name();
    }
    s.rpos = v.RelPos();
    s.rvel = v.RelVel();
    s.arot = v.Attitude().Angles();
    s.vrot = v.AngularVel();
    for (const auto &p : v.propellants) s.tanks.push_back({p->index, p->mass, p->maxMass});
    for (const auto &t : v.thrusters) s.thrusters.push_back({t->index, t->level});
    return s;
}

void Simulation::DestroyVessel(SimVessel *vessel) {
    if (vessel == nullptr || vessel->listIndex_ >= vessels_.size() || vessels_[vessel->listIndex_].get() != vessel) return;
    for (StepObserver *o : observers_) o->Removing(*this, *vessel);
    if (focus_ == vessel) MoveFocus(NearestFocusCandidate(*vessel));
    DetachFromParent(*vessel);
    for (const auto &a : vessel->attachments)
        if (!a->toParent && a->mate != nullptr) DetachFromParent(*a->mate->owner);
    pendingAttachments_.erase(std::remove_if(pendingAttachments_.begin(), pendingAttachments_.end(),
                                             [vessel](const PendingAttachment &p) { return p.child == vessel; }),
                              pendingAttachments_.end());
    if (vessel->childrenToPlace_) toPlace_.erase(std::remove(toPlace_.begin(), toPlace_.end(), vessel), toPlace_.end());
    if (vessel->deleteRequested_) removals_.erase(std::remove(removals_.begin(), removals_.end(), vessel), removals_.end());
    // The last vessel takes the place of the one that goes, as in the simulator.
    const size_t index = vessel->listIndex_;
    std::unique_ptr<SimVessel> doomed = std::move(vessels_[index]);
    if (index + 1 != vessels_.size()) {
        vessels_[index] = std::move(vessels_.back());
        vessels_[index]->listIndex_ = index;
    }
    vessels_.pop_back();
    byName_.erase(NameKey(vessel->Name()));
    doomed.reset();
}

SimVessel *Simulation::NearestFocusCandidate(const SimVessel &v) const {
    SimVessel *best = nullptr;
    double bestDistance = 0;
    for (const auto &other : vessels_) {
        if (other.get() == &v || other->MarkedForDeletion() || other->Callbacks() == nullptr) continue;
        const double d = length(other->RelPos() - v.RelPos());
        if (best == nullptr || d < bestDistance) {
            best = other.get();
            bestDistance = d;
        }
    }
    return best;
}

void Simulation::MoveFocus(SimVessel *v) {
    SimVessel *old = focus_;
    if (v == old) return;
    focus_ = v;
    focusTold_ = true;
    OBJHANDLE hNew = v != nullptr ? v->Handle() : nullptr, hOld = old != nullptr ? old->Handle() : nullptr;
    if (old != nullptr)
        if (VESSEL2 *cb = old->Callbacks()) cb->clbkFocusChanged(false, hNew, hOld);
    if (v != nullptr)
        if (VESSEL2 *cb = v->Callbacks()) cb->clbkFocusChanged(true, hNew, hOld);
}

void Simulation::QueueRemoval(SimVessel &v) {
    if (std::find(removals_.begin(), removals_.end(), &v) == removals_.end()) removals_.push_back(&v);
}

// ---- plugins ----

bool Simulation::LoadPlugin(const std::string &path, std::string *error) {
    std::string why;
    LibraryHandle handle = LoadLibraryFile(path, &why);
    if (handle == nullptr) {
        if (error != nullptr) *error = "cannot load plugin " + path + ": " + why;
        return false;
    }
    plugins_.push_back(handle);
    HostLog::Instance().Write("Plugin " + path);
    return true;
}

// ---- attachments ----

bool Simulation::Attach(Attachment *parentPoint, Attachment *childPoint, std::string *error) {
    if (parentPoint != nullptr && childPoint != nullptr && !parentPoint->toParent && childPoint->toParent) {
        const SimVessel &child = *childPoint->owner;
        for (const SimVessel *up = parentPoint->owner; up != nullptr; up = up->Parent())
            if (up == &child) {
                if (error != nullptr) *error = child.Name() + " cannot be attached below itself";
                return false;
            }
    }
    if (!Link(parentPoint, childPoint, error)) return false;
    PlaceAttached(*childPoint->owner);
    return true;
}

bool Simulation::Link(Attachment *parentPoint, Attachment *childPoint, std::string *error) {
    auto fail = [&](const std::string &m) {
        if (error != nullptr) *error = m;
        return false;
    };
    if (parentPoint == nullptr || childPoint == nullptr) return fail("no attachment point");
    if (parentPoint->toParent || !childPoint->toParent) return fail("a child's to-parent point goes on a parent's to-child point");
    SimVessel &parent = *parentPoint->owner;
    SimVessel &child = *childPoint->owner;
    if (&parent == &child) return fail(child.Name() + " cannot be attached to itself");
    if (parentPoint->mate != nullptr)
        return fail(parent.Name() + " point " + parentPoint->id + " already holds " + parentPoint->mate->owner->Name());
    if (child.ParentLink() != nullptr) return fail(child.Name() + " is already attached to " + child.Parent()->Name());
    parentPoint->mate = childPoint;
    childPoint->mate = parentPoint;
    return true;
}

const SimVessel *Simulation::FindAttachmentLoop() const {
    // Each vessel has at most one parent: walking up from every vessel and
    // stopping at what an earlier walk has cleared visits each vessel once.
    enum class Seen : unsigned char { No, OnThisWalk, Cleared };
    std::unordered_map<const SimVessel *, Seen> seen;
    seen.reserve(vessels_.size());
    std::vector<const SimVessel *> walk;
    for (const auto &start : vessels_) {
        walk.clear();
        const SimVessel *v = start.get();
        while (v != nullptr) {
            Seen &s = seen[v];
            if (s == Seen::Cleared) break;
            if (s == Seen::OnThisWalk) return v;
            s = Seen::OnThisWalk;
            walk.push_back(v);
            v = v->Parent();
        }
        for (const SimVessel *w : walk) seen[w] = Seen::Cleared;
    }
    return nullptr;
}

void Simulation::PlaceAttached(SimVessel &child) { PlaceSubtree(child, false); }

void Simulation::PlaceSubtree(SimVessel &child, bool next) {
    // Depth first with a list of its own, not the call stack: a chain may be
    // as long as the vessel count. The list keeps its memory between steps.
    // The list grows only below a vessel with children; FinishCreation
    // reserves room for every vessel, so a step does not allocate. Placed in
    // the post-step phase, a vessel keeps that place through the frame's end.
    const bool hold = !next && phase_ == Phase::PostSteps;
    PlaceOnParent(child, next);
    if (hold) child.placeHeld_ = true;
    const size_t base = placing_.size();
    for (SimVessel *v = &child;;) {
        for (const auto &a : v->attachments)
            if (!a->toParent && a->mate != nullptr) placing_.push_back(a->mate->owner);
        if (placing_.size() == base) break;
        v = placing_.back();
        placing_.pop_back();
        PlaceOnParent(*v, next);
        if (hold) v->placeHeld_ = true;
    }
}

void Simulation::PlaceChildren(SimVessel &parent) {
    for (const auto &a : parent.attachments)
        if (!a->toParent && a->mate != nullptr) PlaceAttached(*a->mate->owner);
}

void Simulation::PlaceOnParent(SimVessel &child, bool next) {
    Attachment *link = child.ParentLink();
    if (link == nullptr) return;
    const SimVessel &parent = *link->mate->owner;
    if (next) {
        PlaceOn(parent.next_, *link->mate, *link, child.next_);
    } else {
        PlaceOn(parent.now_, *link->mate, *link, child.now_);
    }
}

namespace {

void PlaceOn(const Motion &parent, const Attachment &pp, const Attachment &link, Motion &child) {
    const MATRIX3 &mp = parent.attitude.Matrix();
    // The child's point faces the parent's, and the rotation references agree.
    const MATRIX3 parentFrame = AttachmentFrame(pp.dir, pp.rot);  // rows in the parent's frame
    const VECTOR3 dirG = TMul(mp, Row(parentFrame, 0));
    const VECTOR3 rotG = TMul(mp, Row(parentFrame, 1));
    const MATRIX3 target = MatrixFromRows(-dirG, rotG, crossp(-dirG, rotG));  // rows in the global frame
    const MATRIX3 childFrame = AttachmentFrame(link.dir, link.rot);          // rows in the child's frame
    const MATRIX3 mc = Mul(Transpose(childFrame), target);
    child.attitude.SetMatrix(mc);
    const VECTOR3 pointG = parent.rpos + TMul(mp, pp.pos);
    child.rpos = pointG - TMul(mc, link.pos);
    child.rvel = parent.rvel;
    child.avel = Mul(mc, TMul(mp, parent.avel));
}

}  // namespace

bool Simulation::DetachChild(Attachment *parentPoint, double speed) {
    if (parentPoint == nullptr || parentPoint->toParent || parentPoint->mate == nullptr) return false;
    SimVessel &child = *parentPoint->mate->owner;
    // The simulator has no place for a child before its first state update.
    if (!child.HadStateUpdate()) return false;
    SimVessel &parent = *parentPoint->owner;
    if (parent.ParentLink() != nullptr) SettlePlacements();
    PlaceOnParent(child, false);  // where its parent holds it now
    // It keeps its velocity (the parent's), gains the parent's rotational
    // velocity at its own centre and the separation speed along the point's
    // direction.
    const MATRIX3 &mp = parent.Attitude().Matrix();
    const VECTOR3 dirG = TMul(mp, Row(AttachmentFrame(parentPoint->dir, parentPoint->rot), 0));
    const VECTOR3 omegaG = TMul(mp, parent.AngularVel());
    child.SetRelVel(child.RelVel() + PointVelocity(omegaG, child.RelPos() - parent.RelPos()) + dirG * speed);
    parentPoint->mate->mate = nullptr;
    parentPoint->mate = nullptr;
    // From a post-step or a script the child stays where it left, the step's start, for this frame.
    if (phase_ == Phase::PostSteps) child.placeHeld_ = true;
    ListChildrenToPlace(child);
    for (StepObserver *o : observers_) o->Detached(*this, parent, child, speed);
    return true;
}

void Simulation::DetachFromParent(SimVessel &child) {
    Attachment *link = child.ParentLink();
    if (link == nullptr) return;
    link->mate->mate = nullptr;
    link->mate = nullptr;
}

void Simulation::StateSet(SimVessel &v) {
    if (phase_ == Phase::PostSteps) v.placeHeld_ = true;
    ListChildrenToPlace(v);
}

void Simulation::ListChildrenToPlace(SimVessel &v) {
    if (v.childrenToPlace_) return;
    for (const auto &a : v.attachments) {
        if (a->toParent || a->mate == nullptr) continue;
        v.childrenToPlace_ = true;
        toPlace_.push_back(&v);
        // Between frames (an event, a key) nothing else comes before a save
        // or a trace could read the children: placed at once.
        if (phase_ == Phase::BetweenSteps) PlaceListed();
        return;
    }
}

void Simulation::PlaceListed() {
    // Each listed vessel was free when listed, so their trees do not overlap.
    for (SimVessel *v : toPlace_) {
        v->childrenToPlace_ = false;
        PlaceChildren(*v);
    }
    toPlace_.clear();
}

// ---- the frame ----

void Simulation::Step(double dt) {
    BeginStep(dt);
    CallPreSteps();            // 1
    EndStoppedKillRotation();  // 2
    UpdateStates(dt);          // 3
    CallPostSteps();           // 4
    RunPostStepHooks();        // 5
    RemoveDeletedVessels();    // 6
    TakeNewStates();           // 7
    AdvanceClock();            // 8
    for (StepObserver *o : observers_) o->StepEnded(*this, stepCount_, simTime_, dt);
}

void Simulation::BeginStep(double dt) {
    simStep_ = dt;
    // The clock counts equal steps rather than adding them up: k steps of dt
    // reach exactly k dt, so that what is due at 10 s with steps of 0.1 s
    // happens after the 100th step, not a step later for the rounding.
    if (dt != clockStep_) {
        clockStep_ = dt;
        clockBase_ = simTime_;
        clockSteps_ = 0;
    }
    stepEnd_ = clockBase_ + static_cast<double>(clockSteps_ + 1) * dt;
}

void Simulation::CallPreSteps() {
    phase_ = Phase::PreSteps;
    const double t0 = simTime_, mjd0 = Mjd();
    // Index loops: a callback may mark vessels.
    for (size_t i = 0; i < vessels_.size(); ++i)
        if (VESSEL2 *cb = vessels_[i]->Callbacks()) cb->clbkPreStep(t0, simStep_, mjd0);
    SettlePlacements();
    for (StepObserver *o : observers_) o->PreStepsDone(*this, stepCount_ + 1, t0, simStep_);
}

void Simulation::EndStoppedKillRotation() {
    // Tested on the rotation the pre-steps left, and only on vessels with a
    // thruster: whatever stopped the vessel, the mode has nothing left to do.
    for (size_t i = 0; i < vessels_.size(); ++i) {
        SimVessel &v = *vessels_[i];
        if (v.NavmodeActive(NAVMODE_KILLROT) && !v.thrusters.empty() && length(v.AngularVel()) < kKillRotationDone)
            v.DeactivateNavmode(NAVMODE_KILLROT);
    }
}

void Simulation::UpdateStates(double dt) {
    phase_ = Phase::Update;
    // Forces from the states of the step's start, before any vessel moves.
    // An attached vessel's coefficient functions are called as well and its
    // forces discarded, as the simulator does.
    for (const auto &v : vessels_) {
        BodyForces &f = v->stepForces_;
        f = BodyForces();
        v->drag_ = v->lift_ = 0;
        if (forces_.atmosphere) {
            const AirState air = AirStateOf(v->Now(), env_, body_.radius, &atmosphereTable_);
            const AirForces af = AirForcesOn(*v, air);
            v->drag_ = af.drag;
            v->lift_ = af.lift;
            f.force = af.force;
            f.torque = af.torque;
        }
        if (forces_.radiationPressure) {
            const VECTOR3 fromSun = body_.globalPos + v->RelPos();
            const double d = length(fromSun);
            if (d > 0) {
                const MATRIX3 &R = v->Attitude().Matrix();
                const VECTOR3 dir = Mul(R, fromSun / d);  // into the vessel frame
                VECTOR3 force = dir * RadiationPressureForce(v->size, d), pos = _V(0, 0, 0);
                if (VESSEL3 *cb = v->Callbacks3()) {
                    const double au = kAstronomicalUnit / d;
                    cb->clbkGetRadiationForce(dir * (kSolarMomentumFlux * au * au), force, pos);
                }
                f.force = f.force + force;
                f.torque = f.torque + crossp(force, pos);
            }
        }
    }
    for (const auto &v : vessels_) {
        if (v->ParentLink() != nullptr) continue;
        acted_.atmosphere = acted_.atmosphere || v->drag_ > 0;
        acted_.largestDrag = std::max(acted_.largestDrag, v->drag_);
        PropagateFree(*v, dt, body_, env_, forces_, v->stepForces_);
        for (const auto &a : v->attachments)
            if (!a->toParent && a->mate != nullptr) PlaceSubtree(*a->mate->owner, true);
    }
    for (const auto &v : vessels_) {
        v->nextReady_ = true;
        v->hadUpdate_ = true;
    }
}

void Simulation::CallPostSteps() {
    phase_ = Phase::PostSteps;
    const double mjd1 = startMjd_ + stepEnd_ / 86400.0;
    for (size_t i = 0; i < vessels_.size(); ++i)
        if (VESSEL2 *cb = vessels_[i]->Callbacks()) cb->clbkPostStep(stepEnd_, simStep_, mjd1);
}

void Simulation::RunPostStepHooks() {
    for (size_t i = 0; i < hooks_.size(); ++i) hooks_[i]->PostStep(*this);
    SettlePlacements();
}

void Simulation::RemoveDeletedVessels() {
    // In the order the vessels asked. A vessel's callbacks told of a removal
    // (a focus change) may ask for more: an index loop.
    for (size_t i = 0; i < removals_.size(); ++i) {
        SimVessel *v = removals_[i];
        v->deleteRequested_ = false;  // off the list as it goes; DestroyVessel need not look for it
        DestroyVessel(v);
    }
    removals_.clear();
}

void Simulation::TakeNewStates() {
    for (const auto &v : vessels_) {
        if (!v->nextReady_) continue;
        if (v->placeHeld_) {
            v->next_.rpos = v->now_.rpos;
            v->next_.rvel = v->now_.rvel;
            v->placeHeld_ = false;
        }
        v->now_ = v->next_;
        v->nextReady_ = false;
    }
}

void Simulation::AdvanceClock() {
    ++clockSteps_;
    simTime_ = stepEnd_;
    ++stepCount_;
    phase_ = Phase::BetweenSteps;
    if (!vessels_.empty()) {
        acted_.thirdBodies = acted_.thirdBodies || forces_.thirdBodies;
        acted_.nonsphericalGravity = acted_.nonsphericalGravity || forces_.nonsphericalGravity;
        acted_.radiationPressure = acted_.radiationPressure || forces_.radiationPressure;
        acted_.gravityGradient = acted_.gravityGradient || forces_.gravityGradient;
    }
    RefreshEnvironment();
}

// ---- random numbers ----

double Simulation::Rand() {
    if (randSource_) return randSource_();
    // 53 random bits: uniform in [0, 1).
    return static_cast<double>(rng_() >> 11) * 0x1.0p-53;
}

// ---- observers ----

void Simulation::AddObserver(StepObserver *observer) {
    if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Simulation::RemoveObserver(StepObserver *observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Simulation::AddPostStepHook(PostStepHook *hook) {
    if (hook != nullptr && std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
}

void Simulation::RemovePostStepHook(PostStepHook *hook) {
    hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
}

// ---- diagnostics ----

const SimVessel *Simulation::FindNonFiniteVessel() const {
    auto finite = [](const VECTOR3 &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (const auto &v : vessels_) {
        const MATRIX3 &m = v->Attitude().Matrix();
        bool ok = finite(v->RelPos()) && finite(v->RelVel()) && finite(v->AngularVel());
        for (int r = 0; ok && r < 3; ++r) ok = finite(Row(m, r));
        for (const auto &p : v->propellants) ok = ok && std::isfinite(p->mass);
        for (const auto &t : v->thrusters) ok = ok && std::isfinite(t->level);
        if (!ok) return v.get();
    }
    return nullptr;
}

void Simulation::EnableJournal(bool on) {
    if (on && journal_ == nullptr) journal_ = std::make_unique<CallJournal>();
    if (!on) journal_.reset();
}

void Simulation::Warn(const std::string &message) {
    warnings_.push_back(message);
    HostLog::Instance().Write("warning: " + message);
}

}  // namespace host
