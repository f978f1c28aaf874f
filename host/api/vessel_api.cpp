// VESSEL's operations: each translates the module's call to the host-side
// vessel and, when the journal is on, records it with its arguments.
#include <cstring>

#include "host_interface.h"
#include "world/air_forces.h"
#include "world/call_journal.h"
#include "world/sim_vessel.h"
#include "world/simulation.h"
#include "text/status_lines.h"
#include "text/text_words.h"

using host::CallJournal;
using host::JournalHandle;
using host::SimVessel;

namespace {

// The handle is taken as a host vessel without any check, so every VESSEL method here depends on
// its handle being one.
SimVessel &Sim(OBJHANDLE h) { return SimVessel::FromHandle(h); }

template <typename... Args>
__attribute__((noinline, cold)) void RecordCall(CallJournal &j, const SimVessel &v, const char *function,
                                                const Args &...args) {
    // The vessel's name becomes the subject of the journal entry.
    j.Record(v.Name(), function, args...);
}

// The journal is off on the simulation path: one test of a pointer, inline.
template <typename... Args>
inline void Rec(const SimVessel &v, const char *function, const Args &...args) {
    // The pointer is declared inside the if, so the journal is fetched once and the cold call
    // happens only when it exists.
    if (CallJournal *j = v.Sim().Journal(); __builtin_expect(j != nullptr, 0)) RecordCall(*j, v, function, args...);
}

// Joins the kind and the index, so Label("thruster", 2) gives "thruster2".
JournalHandle Label(const char *kind, int index) { return JournalHandle{std::string(kind) + std::to_string(index)}; }
JournalHandle Null() { return JournalHandle{"null"}; }

// Scans only this vessel's propellants and labels a match by its stored index, not by its position
// in the list. Null is labelled "null", and a handle that belongs to no propellant here is
// labelled "foreign".
JournalHandle PropLabel(const SimVessel &v, const void *h) {
    for (const auto &p : v.propellants)
        if (p.get() == h) return Label("propellant", p->index);
    return h == nullptr ? Null() : JournalHandle{"foreign"};
}

JournalHandle ThrusterLabel(const SimVessel &v, const void *h) {
    for (const auto &t : v.thrusters)
        if (t.get() == h) return Label("thruster", t->index);
    return h == nullptr ? Null() : JournalHandle{"foreign"};
}

// A match is labelled by its direction and id, so an attachment to a parent with id "GS" gives
// "parent:GS".
JournalHandle AttachmentLabel(const SimVessel &v, const void *h) {
    for (const auto &a : v.attachments)
        if (a.get() == h) return JournalHandle{std::string(a->toParent ? "parent:" : "child:") + a->id};
    return h == nullptr ? Null() : JournalHandle{"foreign"};
}

JournalHandle TextureLabel(const void *tex) {
    // Reads the handle as the name string that oapiRegisterExhaustTexture returns.
    return tex == nullptr ? Null() : JournalHandle{"texture:" + *static_cast<const std::string *>(tex)};
}

// Null is tested first and is never scanned. A match is labelled by the animation's position and
// the component's own index, so the component with index 1 in the first animation gives
// "component0.1".
JournalHandle ComponentLabel(const SimVessel &v, const void *h) {
    if (h == nullptr) return Null();
    for (size_t a = 0; a < v.animations.size(); ++a)
        for (const auto &c : v.animations[a].components)
            if (c.get() == h) return JournalHandle{"component" + std::to_string(a) + "." + std::to_string(c->index)};
    return JournalHandle{"foreign"};
}

// Records only whether a function was given, not its address.
JournalHandle CallbackLabel(const void *f) { return f == nullptr ? Null() : JournalHandle{"function"}; }

// Writes the transform's kind-specific fields, then the mesh and the group list. A TRANSLATE on
// mesh 0 with groups {3, 4} ends in "mesh 0 groups [3 4]". A null group array gives "[]" whatever
// ngrp says, and an unknown type is written as "NULL".
std::string TransformText(const MGROUP_TRANSFORM *t) {
    if (t == nullptr) return "null";
    std::string s;
    switch (t->Type()) {
        case MGROUP_TRANSFORM::ROTATE: {
            auto r = static_cast<const MGROUP_ROTATE *>(t);
            s = "ROTATE ref " + CallJournal::Format(r->ref) + " axis " + CallJournal::Format(r->axis) + " angle " +
                CallJournal::Format(static_cast<double>(r->angle));
            break;
        }
        case MGROUP_TRANSFORM::TRANSLATE:
            s = "TRANSLATE " + CallJournal::Format(static_cast<const MGROUP_TRANSLATE *>(t)->shift);
            break;
        case MGROUP_TRANSFORM::SCALE: {
            auto sc = static_cast<const MGROUP_SCALE *>(t);
            s = "SCALE ref " + CallJournal::Format(sc->ref) + " scale " + CallJournal::Format(sc->scale);
            break;
        }
        default:
            s = "NULL";
    }
    s += " mesh " + std::to_string(t->mesh) + " groups [";
    for (UINT i = 0; t->grp != nullptr && i < t->ngrp; ++i) s += (i ? " " : "") + std::to_string(t->grp[i]);
    return s + "]";
}

}  // namespace

// Version 0 marks a plain VESSEL; the VESSEL2 and VESSEL3 constructors raise it to 1 and 2.
VESSEL::VESSEL(OBJHANDLE hVessel, int fmodel)
    : vessel(hVessel), flightmodel(static_cast<short>(fmodel)), version(0) {}

int VESSEL::Version() const { return version; }

OBJHANDLE VESSEL::GetHandle() const {
    Rec(Sim(vessel), "GetHandle");
    return vessel;
}

// Returns a pointer into the host vessel's own string. It stays valid only while that string is
// unchanged, and the call is not recorded.
char *VESSEL::GetName() const { return const_cast<char *>(Sim(vessel).Name().c_str()); }

char *VESSEL::GetClassName() const { return const_cast<char *>(Sim(vessel).ClassName().c_str()); }

// ---- definition ----

void VESSEL::SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "SetCW", cw_z_pos, cw_z_neg, cw_x, cw_y);
    // The order of the slots is positive z, negative z, x, then y.
    v.cw[0] = cw_z_pos;
    v.cw[1] = cw_z_neg;
    v.cw[2] = cw_x;
    v.cw[3] = cw_y;
}

void VESSEL::SetRotDrag(const VECTOR3 &rd) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "SetRotDrag", rd);
    v.rotDrag = rd;
}

void VESSEL::SetPMI(const VECTOR3 &pmi) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "SetPMI", pmi);
    v.pmi = pmi;
}

void VESSEL::SetCrossSections(const VECTOR3 &cs) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "SetCrossSections", cs);
    v.crossSections = cs;
}

void VESSEL::SetSize(double size) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "SetSize", size);
    v.size = size;
}

void VESSEL::SetEmptyMass(double m) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "SetEmptyMass", m);
    v.emptyMass = m;
}

UINT VESSEL::AddMesh(const char *meshname, const VECTOR3 *ofs) const {
    SimVessel &v = Sim(vessel);
    // A missing offset is recorded as "null" but stored as the zero vector.
    const VECTOR3 offset = ofs != nullptr ? *ofs : _V(0, 0, 0);
    if (ofs != nullptr) {
        Rec(v, "AddMesh", meshname, offset);
    } else {
        Rec(v, "AddMesh", meshname, Null());
    }
    host::MeshEntry mesh;
    mesh.name = meshname != nullptr ? meshname : "";
    mesh.offset = offset;
    v.meshes.push_back(mesh);
    // The index is the mesh's position in the list, so the first mesh added is 0. A null name is
    // stored as an empty string.
    return static_cast<UINT>(v.meshes.size() - 1);
}

void VESSEL::SetMeshVisibilityMode(UINT idx, WORD mode) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "SetMeshVisibilityMode", idx, static_cast<unsigned>(mode));
    // An index beyond the meshes is recorded and otherwise ignored.
    if (idx < v.meshes.size()) v.meshes[idx].visibility = mode;
}

void VESSEL::SetCameraOffset(const VECTOR3 &co) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "SetCameraOffset", co);
    v.cameraOffset = co;
}

void VESSEL::SetTouchdownPoints(const TOUCHDOWNVTX *tdvtx, DWORD ntdvtx) const {
    SimVessel &v = Sim(vessel);
    // The point list is formatted only when the journal is on, because building it walks every
    // point. Each point is written as pos/stiffness/damping/mu/mu_lng.
    if (CallJournal *j = v.Sim().Journal()) {
        std::string points;
        for (DWORD i = 0; tdvtx != nullptr && i < ntdvtx; ++i) {
            const TOUCHDOWNVTX &t = tdvtx[i];
            points += (i ? " " : "") + CallJournal::Format(t.pos) + "/" + CallJournal::Format(t.stiffness) + "/" +
                      CallJournal::Format(t.damping) + "/" + CallJournal::Format(t.mu) + "/" +
                      CallJournal::Format(t.mu_lng);
        }
        j->Record(v.Name(), "SetTouchdownPoints", JournalHandle{"[" + points + "]"}, static_cast<unsigned>(ntdvtx));
    }
    // A null array leaves the existing points as they are. Otherwise the points are replaced
    // entirely by a copy of ntdvtx entries.
    if (tdvtx == nullptr) return;
    v.touchdown.assign(tdvtx, tdvtx + ntdvtx);
}

PROPELLANT_HANDLE VESSEL::CreatePropellantResource(double maxmass, double mass, double efficiency) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "CreatePropellantResource", maxmass, mass, efficiency);
    return v.CreatePropellant(maxmass, mass, efficiency);
}

THRUSTER_HANDLE VESSEL::CreateThruster(const VECTOR3 &pos, const VECTOR3 &dir, double maxth0, PROPELLANT_HANDLE hp,
                                       double isp0, double isp_ref, double p_ref) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "CreateThruster", pos, dir, maxth0, PropLabel(v, hp), isp0, isp_ref, p_ref);
    // A propellant that does not belong to this vessel is replaced by none, so the thruster is
    // created without a tank.
    host::Propellant *prop = v.Owns(static_cast<host::Propellant *>(hp)) ? static_cast<host::Propellant *>(hp) : nullptr;
    return v.CreateThruster(pos, dir, maxth0, prop, isp0, isp_ref, p_ref);
}

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, const VECTOR3 &pos, const VECTOR3 &dir,
                        SURFHANDLE tex) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "AddExhaust", ThrusterLabel(v, th), lscale, wscale, pos, dir, TextureLabel(tex));
    host::Exhaust e;
    // A thruster that belongs to another vessel leaves the exhaust without a thruster; the texture
    // is kept exactly as given.
    e.thruster = v.Owns(static_cast<host::Thruster *>(th)) ? static_cast<host::Thruster *>(th) : nullptr;
    e.length = lscale;
    e.width = wscale;
    e.pos = pos;
    e.dir = dir;
    e.texture = tex;
    return v.AddExhaust(e);
}

THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE *th, int nth, THGROUP_TYPE type) const {
    SimVessel &v = Sim(vessel);
    std::vector<host::Thruster *> members;
    std::string list;
    // Every handle appears in the journal list, but only those this vessel owns join the group.
    // The recorded nth is the caller's count, so it can exceed the number of members.
    for (int i = 0; th != nullptr && i < nth; ++i) {
        list += (i ? " " : "") + ThrusterLabel(v, th[i]).label;
        auto *t = static_cast<host::Thruster *>(th[i]);
        if (v.Owns(t)) members.push_back(t);
    }
    Rec(v, "CreateThrusterGroup", JournalHandle{"[" + list + "]"}, nth, static_cast<int>(type));
    return v.CreateThrusterGroup(members, type);
}

AIRFOILHANDLE VESSEL::CreateAirfoil3(AIRFOIL_ORIENTATION align, const VECTOR3 &ref, AirfoilCoeffFuncEx cf,
                                     void *context, double c, double S, double A) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "CreateAirfoil3", static_cast<int>(align), ref, CallbackLabel(reinterpret_cast<void *>(cf)),
        context == nullptr ? Null() : JournalHandle{"context"}, c, S, A);
    return v.CreateAirfoil(align, ref, cf, context, c, S, A);
}

ATTACHMENTHANDLE VESSEL::CreateAttachment(bool toparent, const VECTOR3 &pos, const VECTOR3 &dir, const VECTOR3 &rot,
                                          const char *id, bool loose) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "CreateAttachment", toparent, pos, dir, rot, id, loose);
    // A null id is stored as an empty string.
    return v.CreateAttachment(toparent, pos, dir, rot, id != nullptr ? id : "", loose);
}

// ---- state ----

// Reads of a vessel's state see its children placed where their parents are
// (Simulation::SettlePlacements): one test of an empty list on the way.
void VESSEL::GetStatus(VESSELSTATUS &status) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetStatus");
    // Placements are settled before the status is copied, so an attached child reports its
    // parent's position.
    v.Sim().SettlePlacements();
    v.GetStatus(status);
}

void VESSEL::DefSetState(const VESSELSTATUS *status) const {
    SimVessel &v = Sim(vessel);
    // A null status is recorded and otherwise ignored.
    if (status == nullptr) {
        Rec(v, "DefSetState", Null());
        return;
    }
    Rec(v, "DefSetState", status->rpos, status->rvel, status->vrot, status->arot);
    v.DefSetState(*status);
}

void VESSEL::GetGlobalPos(VECTOR3 &pos) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetGlobalPos");
    v.Sim().SettlePlacements();
    pos = v.Sim().GlobalPos(v);
}

namespace {

// The air at the state the interface shows (the step's start during a frame).
host::AirState AirNow(SimVessel &v) {
    // Each getter below recomputes the whole air state from the vessel's current state, the
    // environment and the central body's radius, then returns a single field of it.
    v.Sim().SettlePlacements();
    const host::Simulation &sim = v.Sim();
    return host::AirStateOf(v.Now(), sim.Environment(), sim.Body().radius);
}

}  // namespace

double VESSEL::GetAltitude() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetAltitude");
    return AirNow(v).altitude;
}

double VESSEL::GetAirspeed() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetAirspeed");
    return AirNow(v).speed;
}

double VESSEL::GetDynPressure() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetDynPressure");
    return AirNow(v).dynamicPressure;
}

double VESSEL::GetMachNumber() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetMachNumber");
    return AirNow(v).mach;
}

double VESSEL::GetAtmDensity() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetAtmDensity");
    return AirNow(v).atm.density;
}

double VESSEL::GetAtmTemperature() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetAtmTemperature");
    return AirNow(v).atm.temperature;
}

double VESSEL::GetAtmPressure() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetAtmPressure");
    return AirNow(v).atm.pressure;
}

double VESSEL::GetAOA() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetAOA");
    return AirNow(v).angleOfAttack;
}

double VESSEL::GetSlipAngle() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetSlipAngle");
    return AirNow(v).slip;
}

double VESSEL::GetDrag() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetDrag");
    // Taken directly from the vessel, without settling placements first.
    return v.Drag();
}

double VESSEL::GetLift() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetLift");
    return v.Lift();
}

void VESSEL::GetAngularVel(VECTOR3 &avel) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetAngularVel");
    v.Sim().SettlePlacements();
    avel = v.AngularVel();
}

void VESSEL::SetAngularVel(const VECTOR3 &avel) const {
    SimVessel &v = Sim(vessel);
    // The call is recorded even when an attached vessel ignores it.
    Rec(v, "SetAngularVel", avel);
    // An attached vessel turns with its parent.
    if (v.ParentLink() == nullptr) v.SetAngularVel(avel);
}

double VESSEL::GetEmptyMass() const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetEmptyMass");
    return v.emptyMass;
}

double VESSEL::GetPropellantMass(PROPELLANT_HANDLE ph) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetPropellantMass", PropLabel(v, ph));
    auto *p = static_cast<host::Propellant *>(ph);
    // A propellant that this vessel does not own reads as 0 kg.
    return v.Owns(p) ? p->mass : 0.0;
}

OBJHANDLE VESSEL::GetAttachmentStatus(ATTACHMENTHANDLE attachment) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "GetAttachmentStatus", AttachmentLabel(v, attachment));
    auto *a = static_cast<host::Attachment *>(attachment);
    // Null when the attachment is not this vessel's or when nothing is attached at it.
    if (!v.Owns(a)) return nullptr;
    SimVessel *other = v.AttachedAt(a);
    return other != nullptr ? other->Handle() : nullptr;
}

bool VESSEL::DetachChild(ATTACHMENTHANDLE attachment, double vel) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "DetachChild", AttachmentLabel(v, attachment), vel);
    auto *a = static_cast<host::Attachment *>(attachment);
    // A foreign attachment gives false. The simulation performs the detachment, since it involves
    // both vessels.
    if (!v.Owns(a)) return false;
    return v.Sim().DetachChild(a, vel);
}

// ---- navigation modes ----

bool VESSEL::ActivateNavmode(int mode) {
    SimVessel &v = Sim(vessel);
    Rec(v, "ActivateNavmode", mode);
    return v.ActivateNavmode(mode);
}

bool VESSEL::DeactivateNavmode(int mode) {
    SimVessel &v = Sim(vessel);
    Rec(v, "DeactivateNavmode", mode);
    return v.DeactivateNavmode(mode);
}

namespace {
// Called only after the journal has been found non-null, which is why it is dereferenced without a
// test.
__attribute__((noinline, cold)) bool RecordedNavmodeState(const SimVessel &v, int mode) {
    RecordCall(*v.Sim().Journal(), v, "GetNavmodeState", mode);
    return v.NavmodeActive(mode);
}
}  // namespace

// A satellite asks for five modes in every step: without the journal this is
// a leaf of a few instructions, the journal's work kept out of its way.
bool VESSEL::GetNavmodeState(int mode) {
    const SimVessel &v = Sim(vessel);
    // With the journal off, this is a single pointer test followed by the lookup of the mode.
    if (__builtin_expect(v.Sim().Journal() != nullptr, 0)) return RecordedNavmodeState(v, mode);
    return v.NavmodeActive(mode);
}

// ---- animations ----

UINT VESSEL::CreateAnimation(double initial_state) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "CreateAnimation", initial_state);
    return v.CreateAnimation(initial_state);
}

ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT anim, double state0, double state1,
                                                        MGROUP_TRANSFORM *trans, ANIMATIONCOMPONENT_HANDLE parent) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "AddAnimationComponent", anim, state0, state1, JournalHandle{TransformText(trans)}, ComponentLabel(v, parent));
    // The parent handle goes to the vessel as a component pointer, with no ownership check made
    // here.
    return v.AddAnimationComponent(anim, state0, state1, trans, static_cast<host::AnimationComponent *>(parent));
}

bool VESSEL::SetAnimation(UINT anim, double state) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "SetAnimation", anim, state);
    return v.SetAnimation(anim, state);
}

// ---- scenario ----

void VESSEL::ParseScenarioLineEx(char *line, void *status) const {
    SimVessel &v = Sim(vessel);
    Rec(v, "ParseScenarioLineEx", static_cast<const char *>(line));
    host::StatusLinesRead scratch;
    // With a null status, a local record is used instead, so any errors collected for this line
    // are lost when the method returns.
    host::StatusLinesRead &s = status != nullptr ? *static_cast<host::StatusLinesRead *>(status) : scratch;
    // The position in the form "path:line" is empty when the status has no source, and the
    // messages then begin with ":".
    std::string where = s.source != nullptr ? s.source->Path() + ":" + std::to_string(s.source->Current().number) : "";
    std::string problem;
    // Taken and ignored lines pass silently. An unknown line becomes a warning that quotes an
    // excerpt of it, and a malformed line adds the parser's problem to the status errors, which
    // the caller is left to report.
    switch (host::ParseHostLine(line, s, &problem)) {
        case host::HostLineResult::Taken:
        case host::HostLineResult::Ignored:
            break;
        case host::HostLineResult::Unknown:
            v.Sim().Warn(where + ": vessel " + v.Name() + ": unknown line '" + host::Excerpt(line != nullptr ? line : "") + "'");
            break;
        case host::HostLineResult::Malformed:
            s.errors.push_back(where + ": vessel " + v.Name() + ": " + problem);
            break;
    }
}
