// The host interface's free functions.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "host_interface.h"
#include "api/host_exports.h"
#include "system/dynamic_library.h"
#include "world/call_journal.h"
#include "world/host_log.h"
#include "text/number_text.h"
#include "text/scenario_stream.h"
#include "world/simulation.h"

using host::CallJournal;
using host::Simulation;

namespace {

// Kept out of line and marked cold so that formatting the arguments for the journal adds no code
// to the inline path that each interface call takes; an empty string is passed as the subject
// because these calls belong to no vessel.
template <typename... Args>
__attribute__((noinline, cold)) void RecordCall(CallJournal &j, const char *function, const Args &...args) {
    j.Record("", function, args...);
}

// The journal is off on the simulation path: one test of a pointer, inline.
template <typename... Args>
inline void Rec(const char *function, const Args &...args) {
    // When no simulation is current, the journal pointer stays null and nothing is recorded.
    Simulation *sim = Simulation::Current();
    CallJournal *j = sim != nullptr ? sim->Journal() : nullptr;
    // The hint tells the compiler that the journal is normally off, so the untaken branch is the
    // common case.
    if (__builtin_expect(j != nullptr, 0)) RecordCall(*j, function, args...);
}

// Textures live as long as the process; a handle is the address of the name.
const std::string *RegisterTexture(const char *name) {
    // A deque keeps the addresses of its elements when it grows at the back, so each handle
    // already given out stays valid. The search is linear, and a name registered twice returns the
    // first entry's address, so equal names share one handle.
    static std::deque<std::string> textures;
    for (const std::string &t : textures)
        if (t == name) return &t;
    textures.emplace_back(name);
    return &textures.back();
}

// A handle counts as a vessel only if it equals the address of a vessel the simulation currently
// holds. Null or a stale handle gives false, so it is never turned into a vessel reference.
bool KnownVessel(Simulation *sim, OBJHANDLE h) {
    if (sim == nullptr || h == nullptr) return false;
    for (const auto &v : sim->Vessels())
        if (v.get() == h) return true;
    return false;
}

}  // namespace

// Not recorded in the journal. Without a current simulation it gives 0, as do the time, step, date
// and random-number readers below.
double oapiGetSimTime() {
    Simulation *sim = Simulation::Current();
    return sim != nullptr ? sim->SimTime() : 0.0;
}

double oapiGetSimStep() {
    Rec("oapiGetSimStep");
    Simulation *sim = Simulation::Current();
    return sim != nullptr ? sim->SimStep() : 0.0;
}

double oapiGetSimMJD() {
    Simulation *sim = Simulation::Current();
    return sim != nullptr ? sim->Mjd() : 0.0;
}

double oapiRand() {
    Rec("oapiRand");
    Simulation *sim = Simulation::Current();
    return sim != nullptr ? sim->Rand() : 0.0;
}

bool oapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget) {
    Simulation *sim = Simulation::Current();
    // The name is taken before the call is recorded, so the journal shows which vessel was asked
    // for even when the call then fails; an unknown handle appears as "unknown".
    const char *name = KnownVessel(sim, hVessel) ? host::SimVessel::FromHandle(hVessel).Name().c_str() : "unknown";
    Rec("oapiDeleteVessel", name, hAlternativeCameraTarget == nullptr ? "null" : "camera target");
    if (!KnownVessel(sim, hVessel)) return false;
    // Removed at the end of the frame; focus on it then goes to the nearest
    // vessel. This host has no camera to hand to the alternative target.
    host::SimVessel::FromHandle(hVessel).MarkForDeletion();
    return true;
}

// Without regard to case, as the simulator finds names.
OBJHANDLE oapiGetVesselByName(char *name) {
    Simulation *sim = Simulation::Current();
    // Null for a null name, when no simulation is current, or when no vessel matches.
    if (sim == nullptr || name == nullptr) return nullptr;
    host::SimVessel *v = sim->FindVessel(name);
    return v != nullptr ? v->Handle() : nullptr;
}

OBJHANDLE oapiGetFocusObject() {
    Simulation *sim = Simulation::Current();
    return (sim != nullptr && sim->Focus() != nullptr) ? sim->Focus()->Handle() : nullptr;
}

// The drag coefficient is 0 below M1, rises linearly to cmax at M2, stays at cmax up to M3, and
// then falls as sqrt((M3²-1)/(M²-1)). With M1=0.75, M2=1, M3=1.1 and cmax=1: M=0.875 gives 0.5,
// and M=2 gives sqrt(0.21/3)≈0.265.
double oapiGetWaveDrag(double M, double M1, double M2, double M3, double cmax) {
    Rec("oapiGetWaveDrag", M, M1, M2, M3, cmax);
    if (M < M1) return 0.0;
    if (M < M2) return cmax * (M - M1) / (M2 - M1);
    if (M < M3) return cmax;
    return cmax * std::sqrt((M3 * M3 - 1.0) / (M * M - 1.0));
}

// Induced drag is cl²/(π·A·e). For example, cl=1, A=8 and e=0.8 give 1/(π·6.4)≈0.0497.
double oapiGetInducedDrag(double cl, double A, double e) {
    Rec("oapiGetInducedDrag", cl, A, e);
    return cl * cl / (PI * A * e);
}

SURFHANDLE oapiRegisterExhaustTexture(char *name) {
    Rec("oapiRegisterExhaustTexture", static_cast<const char *>(name));
    if (name == nullptr) return nullptr;
    // The handle is the address of the registered name string, and the vessel journal reads that
    // string back when it labels a texture.
    return const_cast<std::string *>(RegisterTexture(name));
}

bool oapiReadScenario_nextline(FILEHANDLE scn, char *&line) {
    auto *in = host::HostFile::As<host::ScenarioBlockReader>(scn);
    // A handle that is not a scenario block reader ends the reading at once, exactly like an
    // exhausted block, and is recorded as "end".
    const bool more = in != nullptr && in->Next(line);
    if (more) {
        Rec("oapiReadScenario_nextline", static_cast<const char *>(line));
    } else {
        Rec("oapiReadScenario_nextline", "end");
    }
    return more;
}

void oapiWriteScenario_string(FILEHANDLE scn, char *item, char *string) {
    Rec("oapiWriteScenario_string", static_cast<const char *>(item), static_cast<const char *>(string));
    auto *out = host::HostFile::As<host::ScenarioBlockWriter>(scn);
    // A null item drops the write, while a null value is written as an empty string.
    if (out == nullptr || item == nullptr) return;
    out->Write(item, string != nullptr ? string : "");
}

void oapiWriteScenario_int(FILEHANDLE scn, char *item, int i) {
    std::string value = std::to_string(i);
    // The value passes through the string writer, so the journal records it under
    // "oapiWriteScenario_string" with the text as written. Writing &value[0] supplies the
    // non-const char* that the parameter takes.
    oapiWriteScenario_string(scn, item, &value[0]);
}

void oapiWriteScenario_float(FILEHANDLE scn, char *item, double d) {
    std::string value = host::FormatExact(d, 6);
    oapiWriteScenario_string(scn, item, &value[0]);
}

// A null line is logged as an empty line.
void oapiWriteLog(char *line) { host::HostLog::Instance().Write(line != nullptr ? line : ""); }

int Date2Int(char *date) {
    Rec("Date2Int", static_cast<const char *>(date));
    static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A null date, a text from which sscanf cannot read three fields, or a month name outside the
    // twelve abbreviations gives 0. Otherwise the year keeps its last two digits, the month's
    // number times 100 is added, and the day is added as it stands.
    if (date == nullptr) return 0;
    char month[4] = {0};
    int day = 0, year = 0;
    if (std::sscanf(date, "%3s %d %d", month, &day, &year) != 3) return 0;
    for (int m = 0; m < 12; ++m)
        if (std::strcmp(month, kMonths[m]) == 0) return (year % 100) * 10000 + (m + 1) * 100 + day;
    return 0;
}

void InitLib(HINSTANCE hModule) {
    // The simulator logs every module it loads with its build date and the
    // interface version it was built for.
    std::string file = host::LibraryFile(hModule);
    // Only the part after the last '/' or '\' is kept, so the log shows the file name without its
    // folder.
    const size_t slash = file.find_last_of("/\\");
    if (slash != std::string::npos) file = file.substr(slash + 1);
    if (file.empty()) file = "unknown module";
    // Both exports are looked up by name, and either may be absent. The bracket is written only if
    // at least one of them exists; a missing one is shown as "unknown". For example, a module
    // whose file is "Foo.so" and which exports only GetModuleVersion returning 3 logs "Module
    // Foo.so [Build unknown, API 3]".
    auto date = reinterpret_cast<const char *(*)()>(host::LibraryExport(hModule, "ModuleDate"));
    auto version = reinterpret_cast<int (*)()>(host::LibraryExport(hModule, "GetModuleVersion"));
    std::string line = "Module " + file;
    if (date != nullptr || version != nullptr) {
        line += " [Build " + std::string(date != nullptr ? date() : "unknown") +
                ", API " + (version != nullptr ? std::to_string(version()) : std::string("unknown")) + "]";
    }
    host::HostLog::Instance().Write(line);
}
