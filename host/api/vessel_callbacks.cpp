// The default behaviour of the callback table: what a vessel does for every
// slot its class does not override.
#include "api/vessel_access.h"
#include "host_interface.h"
#include "text/scenario_stream.h"
#include "text/status_lines.h"
#include "world/call_journal.h"
#include "world/sim_vessel.h"
#include "world/simulation.h"

using host::SimVessel;

namespace {
// Reaches the host vessel behind a VESSEL through HostVesselAccess rather than by its handle.
SimVessel &Sim(const VESSEL *v) { return HostVesselAccess::Of(*v); }
}  // namespace

// Raises the version from VESSEL's 0 to 1.
VESSEL2::VESSEL2(OBJHANDLE hVessel, int fmodel) : VESSEL(hVessel, fmodel) { version = 1; }

void VESSEL2::clbkSetClassCaps(FILEHANDLE) {}

void VESSEL2::clbkSaveState(FILEHANDLE scn) {
    SimVessel &v = Sim(this);
    if (host::CallJournal *j = v.Sim().Journal()) j->Record(v.Name(), "VESSEL2::clbkSaveState");
    // The host's own lines for this vessel are written only when scn is a scenario block writer;
    // for any other handle, nothing is saved.
    if (auto *out = host::HostFile::As<host::ScenarioBlockWriter>(scn)) host::WriteHostLines(v.Sim().HostLinesOf(v), *out);
}

// Reads to the end of the block, passing every line and the same status to ParseScenarioLineEx, so
// errors collect across the whole block.
void VESSEL2::clbkLoadStateEx(FILEHANDLE scn, void *status) {
    char *line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) ParseScenarioLineEx(line, status);
}

void VESSEL2::clbkSetStateEx(const void *) {}
void VESSEL2::clbkPostCreation() {}
void VESSEL2::clbkFocusChanged(bool, OBJHANDLE, OBJHANDLE) {}
void VESSEL2::clbkPreStep(double, double, double) {}
void VESSEL2::clbkPostStep(double, double, double) {}
bool VESSEL2::clbkPlaybackEvent(double, double, const char *, const char *) { return false; }
void VESSEL2::clbkVisualCreated(VISHANDLE, int) {}
void VESSEL2::clbkVisualDestroyed(VISHANDLE, int) {}
void VESSEL2::clbkDrawHUD(int, const HUDPAINTSPEC *, HDC) {}
void VESSEL2::clbkRCSMode(int) {}
void VESSEL2::clbkADCtrlMode(DWORD) {}
void VESSEL2::clbkHUDMode(int) {}
void VESSEL2::clbkMFDMode(int, int) {}
// Only records the change; the default does nothing else.
void VESSEL2::clbkNavMode(int mode, bool active) {
    SimVessel &v = Sim(this);
    if (host::CallJournal *j = v.Sim().Journal()) j->Record(v.Name(), "VESSEL2::clbkNavMode", mode, active);
}
void VESSEL2::clbkDockEvent(int, OBJHANDLE) {}
void VESSEL2::clbkAnimate(double) {}
int VESSEL2::clbkConsumeDirectKey(char *) { return 0; }
int VESSEL2::clbkConsumeBufferedKey(DWORD, bool, char *) { return 0; }
// The default accepts the generic cockpit, while each panel and virtual-cockpit hook declines.
bool VESSEL2::clbkLoadGenericCockpit() { return true; }
bool VESSEL2::clbkLoadPanel(int) { return false; }
bool VESSEL2::clbkPanelMouseEvent(int, int, int, int) { return false; }
bool VESSEL2::clbkPanelRedrawEvent(int, int, SURFHANDLE) { return false; }
bool VESSEL2::clbkLoadVC(int) { return false; }
bool VESSEL2::clbkVCMouseEvent(int, int, VECTOR3 &) { return false; }
bool VESSEL2::clbkVCRedrawEvent(int, int, SURFHANDLE) { return false; }

// Raises the version to 2.
VESSEL3::VESSEL3(OBJHANDLE hVessel, int fmodel) : VESSEL2(hVessel, fmodel) { version = 2; }

bool VESSEL3::clbkPanelMouseEvent(int, int, int, int, void *) { return false; }
bool VESSEL3::clbkPanelRedrawEvent(int, int, SURFHANDLE, void *) { return false; }
int VESSEL3::clbkGeneric(int, int, void *) { return 0; }
bool VESSEL3::clbkLoadPanel2D(int, PANELHANDLE, DWORD, DWORD) { return false; }

// The host draws its own HUD elements without the vessel's drawing surface
// (Simulation::DrawHostHud); this base reports whether it did.
bool VESSEL3::clbkDrawHUD(int mode, const HUDPAINTSPEC *hps, oapi::Sketchpad *) {
    SimVessel &v = Sim(this);
    if (host::CallJournal *j = v.Sim().Journal()) {
        j->Record(v.Name(), "VESSEL3::clbkDrawHUD", mode, hps != nullptr ? hps->W : 0, hps != nullptr ? hps->H : 0);
    }
    // The result is the simulation's answer about the host's own HUD elements, not a fixed value.
    return v.Sim().DrawHostHud(v, mode, hps);
}

void VESSEL3::clbkRenderHUD(int, const HUDPAINTSPEC *, SURFHANDLE) {}
// The simulator's default: a sphere of the vessel's size that takes 1.5
// times the momentum of the light it meets, at its centre.
void VESSEL3::clbkGetRadiationForce(const VECTOR3 &mflux, VECTOR3 &F, VECTOR3 &pos) {
    const double size = Sim(this).size;
    // The force is the flux scaled by size²·1.5, so a vessel of size 2 receives six times mflux,
    // applied at the origin.
    F = mflux * (size * size * 1.5);
    pos = _V(0, 0, 0);
}
