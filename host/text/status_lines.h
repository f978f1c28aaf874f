// The host's own lines of a vessel block in a scenario (STATUS, RPOS, RVEL,
// AROT, VROT, ATTACHED, PRPLEVEL, THLEVEL): read into a record, and written
// from one as the simulator writes them. Angles are degrees in the file and
// radians in the records; the conversion happens here and nowhere else.
#ifndef QUORVANE_HOST_TEXT_STATUS_LINES_H
#define QUORVANE_HOST_TEXT_STATUS_LINES_H

#include <string>
#include <utility>
#include <vector>

#include "host_interface.h"
#include "scenario_stream.h"

namespace host {

// The host lines of a vessel block, collected while the module reads it.
struct StatusLinesRead {
    ScenarioBlockReader *source = nullptr;  // for the line numbers, may be null
    std::string statusBody;                 // reference body named by STATUS
    int statusLine = 0;
    std::vector<std::string> errors;  // host lines that could not be read
    bool hasPos = false, hasVel = false, hasRot = false, hasAngVel = false;
    VECTOR3 rpos = {{0, 0, 0}}, rvel = {{0, 0, 0}};  // [m], [m/s]
    VECTOR3 arot = {{0, 0, 0}};                      // [rad]
    VECTOR3 vrot = {{0, 0, 0}};                      // [rad/s]
    std::vector<std::pair<int, double>> propellantLevels;  // tank index, level 0..1
    std::vector<std::pair<int, double>> thrusterLevels;    // thruster index, level 0..1
    int propellantLine = 0, thrusterLine = 0;
    bool attached = false;
    int attachChild = 0, attachParent = 0;  // point indices, child's and parent's
    std::string attachParentName;
    int attachLine = 0;
};

// A vessel's state as its host lines show it.
struct StatusLinesToWrite {
    struct Tank {
        int index = 0;
        double mass = 0, capacity = 0;  // [kg]
    };
    struct Level {
        int index = 0;
        double level = 0;  // 0..1
    };
    std::string body;
    // Attached: the child's to-parent point, the parent's to-child point and
    // the parent's name, written after the position and attitude (which an
    // attached vessel writes too, as the simulator does).
    bool attached = false;
    int attachChild = 0, attachParent = 0;
    std::string attachParentName;
    VECTOR3 rpos = {{0, 0, 0}}, rvel = {{0, 0, 0}};  // [m], [m/s]
    VECTOR3 arot = {{0, 0, 0}};                      // [rad]
    VECTOR3 vrot = {{0, 0, 0}};                      // [rad/s]
    std::vector<Tank> tanks;
    std::vector<Level> thrusters;
};

enum class HostLineResult {
    Taken,      // a host line, read into the status
    Ignored,    // a line of the simulator's that this host does not model
    Unknown,    // not a host line
    Malformed,  // a host key with a value that cannot be read
};

HostLineResult ParseHostLine(const char *line, StatusLinesRead &status, std::string *problem);
void WriteHostLines(const StatusLinesToWrite &status, ScenarioBlockWriter &out);

}  // namespace host

#endif
