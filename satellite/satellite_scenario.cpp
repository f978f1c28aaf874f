// The satellite's scenario lines, after the host's own:
//   SOLP <arrayState> <arrayProc>
//   DPLY <nadirHold> <releaseState> <releaseTime>
// Keys match in any case on their first four characters; the value is read
// from the fifth character on, field by field (scenario_fields.h says how a
// field that cannot be read, or an integer that does not fit, is treated).
// Every other line goes to the host.
#include <cstdio>

#include "scenario_fields.h"
#include "scenario_key.h"
#include "satellite_vessel.h"

namespace satellite {

namespace {

const size_t kTextSize = 256;  // value text buffer [bytes]

// Formats the integers and the trailing double with four decimals. A double
// too large for that text to fit is written in full precision instead, which
// reads back the same: a cut-off number would read back as another value.
void FormatValue(char (&text)[kTextSize], int a, double d) {
    const int n = std::snprintf(text, kTextSize, "%d %0.4f", a, d);
    if (n < 0 || static_cast<size_t>(n) >= kTextSize) std::snprintf(text, kTextSize, "%d %.17g", a, d);
}

void FormatValue(char (&text)[kTextSize], int a, int b, double d) {
    const int n = std::snprintf(text, kTextSize, "%d %d %0.4f", a, b, d);
    if (n < 0 || static_cast<size_t>(n) >= kTextSize) std::snprintf(text, kTextSize, "%d %d %.17g", a, b, d);
}

}  // namespace

void SatelliteVessel::clbkSaveState(FILEHANDLE scn) {
    VESSEL2::clbkSaveState(scn);  // the host's lines come first
    char text[kTextSize];
    FormatValue(text, static_cast<int>(arrayState), arrayProc);
    oapiWriteScenario_string(scn, const_cast<char *>("SOLP"), text);
    FormatValue(text, static_cast<int>(nadirHold), static_cast<int>(releaseState), releaseTime);
    oapiWriteScenario_string(scn, const_cast<char *>("DPLY"), text);
}

void SatelliteVessel::clbkLoadStateEx(FILEHANDLE scn, void *status) {
    char *line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (frame::HasScenarioKey(line, "SOLP")) {
            frame::ReadScenarioFields(line + 4, arrayState, arrayProc);
        } else if (frame::HasScenarioKey(line, "DPLY")) {
            frame::ReadScenarioFields(line + 4, nadirHold, releaseState, releaseTime);
        } else {
            ParseScenarioLineEx(line, status);
        }
    }
    // The array shows the loaded state before the first step.
    SetAnimation(arrayAnim, arrayProc);
}

}  // namespace satellite
