// The stack's scenario line: "DPLY" and its deployment state, after the
// host's own lines of the vessel. The state is read as scenario_fields.h
// says: a number beyond the range of int is held at the nearest end, so it
// stays a state other than Holding and Released instead of wrapping round
// (4294967297 would otherwise read as 1, and the stack would delete itself).
#include <cstdio>

#include "scenario_fields.h"
#include "scenario_key.h"
#include "stack_vessel.h"

namespace stack {

void StackVessel::clbkSaveState(FILEHANDLE scn) {
    VESSEL2::clbkSaveState(scn);
    char value[256];
    std::snprintf(value, sizeof value, "%d", static_cast<int>(deployState));
    oapiWriteScenario_string(scn, const_cast<char *>("DPLY"), value);
}

void StackVessel::clbkLoadStateEx(FILEHANDLE scn, void *status) {
    char *line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (frame::HasScenarioKey(line, "DPLY")) {
            frame::ReadScenarioFields(line + 4, deployState);
        } else {
            ParseScenarioLineEx(line, status);
        }
    }
}

}  // namespace stack
