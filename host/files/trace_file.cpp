/*
 * Writes a CSV trace through an atomic output file. Open writes the header row, each Sample call
 * appends one row for one vessel, and Commit or Abandon then decides whether the file is kept.
 * Open must come first, because it sets the air flag that Sample reads for every row.
 */
#include "trace_file.h"

#include <cstdio>

#include "text/number_text.h"
#include "world/air_forces.h"
#include "world/simulation.h"

namespace host {

const char TraceFile::kHeader[] =
    "time_s,vessel,class,x_m,y_m,z_m,vx_m_s,vy_m_s,vz_m_s,alpha_deg,beta_deg,gamma_deg,wx_deg_s,wy_deg_s,wz_deg_s\n";

const char TraceFile::kAirHeader[] = ",altitude_m,density_kg_m3,drag_n";

namespace {

// A field quoted when it holds a comma, a quote or a line break.
void AppendField(std::string &row, const std::string &text) {
    // A field with none of these characters goes in as it is; otherwise it is wrapped in quotes
    // with each inner quote doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        row += text;
        return;
    }
    row += '"';
    for (char c : text) row += c == '"' ? std::string("\"\"") : std::string(1, c);
    row += '"';
}

void AppendVector(std::string &row, const VECTOR3 &v, int decimals) {
    for (double c : v.data) {
        row += ',';
        row += FormatExact(c, decimals);
    }
}

// Radians as the degrees a scenario file would hold for them.
void AppendDegrees(std::string &row, const VECTOR3 &v, int decimals) {
    for (double c : v.data) {
        row += ',';
        row += FormatScaledExact(c, RAD, decimals);
    }
}

// Seven significant digits: densities run over twenty orders of magnitude.
void AppendSignificant(std::string &row, double value) {
    char text[32];
    // %.7g switches to exponent form for very small or very large values, so a density of 1e-12
    // keeps its digits instead of printing as zeros.
    std::snprintf(text, sizeof text, "%.7g", value);
    row += text;
}

}  // namespace

bool TraceFile::Open(const std::string &path, std::string *error, bool airColumns) {
    if (!out_.Open(path, error)) return false;
    air_ = airColumns;
    if (air_) {
        std::string header = kHeader;
        // The names go in before the header's final newline, so that they stay on the header line.
        header.insert(header.size() - 1, kAirHeader);
        out_.Write(header);
    } else {
        out_.Write(kHeader);
    }
    return true;
}

void TraceFile::Sample(double time, const SimVessel &v) {
    // Assigning rather than appending starts each call with a fresh row in the reused buffer; the
    // time is rounded first and then written with three decimals.
    row_ = FormatExact(RoundSeconds(time), 3);
    row_ += ',';
    AppendField(row_, v.Name());
    row_ += ',';
    AppendField(row_, v.ClassName());
    AppendVector(row_, v.RelPos(), 3);
    AppendVector(row_, v.RelVel(), 4);
    AppendDegrees(row_, v.Attitude().Angles(), 4);
    AppendDegrees(row_, v.AngularVel(), 4);
    if (air_) {
        const Simulation &sim = v.Sim();
        // The air state comes from the vessel's current state, its simulation's environment and
        // the reference body's radius; the drag is the vessel's own value.
        const AirState air = AirStateOf(v.Now(), sim.Environment(), sim.Body().radius);
        row_ += ',';
        row_ += FormatExact(air.altitude, 3);
        row_ += ',';
        AppendSignificant(row_, air.atm.density);
        row_ += ',';
        AppendSignificant(row_, v.Drag());
    }
    row_ += '\n';
    out_.Write(row_);
}

}  // namespace host
