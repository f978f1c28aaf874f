/*
 * Builds the satellite test fixture on top of HostTest: each test's simulation resolves the test
 * carrier class in memory and every other class name through the installation found under the
 * build root. Satellite creates a vessel from scenario lines and places it on the fixture's orbit,
 * and HangOnCarrier attaches it beneath a new carrier. The remaining members read saved scenario
 * values back, filter the call journal by function name, and feed keyboard states to the vessel's
 * key handlers. Two free helpers parse vectors out of journaled calls and build rotation rows from
 * three angles.
 */
#include "satellite_fixture.h"

#include <cmath>
#include <cstdio>

#include "files/installation.h"
#include "text/scenario_stream.h"
#include "world/simulation.h"

namespace satellite_testing {

namespace {

// The resolver answers this class name itself, so it never reaches the installation.
const char kCarrierClass[] = "test_carrier";

// A class without a module: one to-child point above its origin.
std::shared_ptr<const host::VesselClass> CarrierClass() {
    auto cls = std::make_shared<host::VesselClass>();
    cls->name = kCarrierClass;
    cls->generic.hasMass = true;
    cls->generic.mass = 1000;
    // The false flag puts this point in the list that HangOnCarrier reads with AttachmentAt(false,
    // 0), where it is index 0.
    cls->generic.attachments.push_back({false, _V(0, 1, 0), _V(0, 1, 0), _V(1, 0, 0), "QV0"});
    return cls;
}

}  // namespace

void SatelliteTest::SetUp() {
    HostTest::SetUp();
    // The base SetUp runs first so its state is in place before sim is configured; the installed
    // resolver is captured by value, so the lambda stays valid after this local goes out of scope.
    host::Simulation::ClassResolver installed = host::Installation(testing_support::BuildRoot()).Resolver();
    sim->SetClassResolver([installed](const std::string &name, std::string *error) {
        // Every other name is passed on to the installation together with the caller's error
        // pointer.
        return name == kCarrierClass ? CarrierClass() : installed(name, error);
    });
}

host::SimVessel &SatelliteTest::Satellite(const std::vector<std::string> &lines, const std::string &name,
                                          const std::string &className) {
    host::SimVessel &v = Create(name, className, lines, true);
    // Position and velocity are set after creation, so the satellite starts on kOrbitPos and
    // kOrbitVel.
    v.SetRelPos(kOrbitPos);
    v.SetRelVel(kOrbitVel);
    return v;
}

host::SimVessel &SatelliteTest::HangOnCarrier(host::SimVessel &satellite) {
    // The name is built from the satellite's name, so each satellite gets a carrier of its own,
    // e.g. "CarrierQ1" for "Q1".
    host::SimVessel &carrier = Create("Carrier" + satellite.Name(), kCarrierClass);
    // The carrier takes the satellite's position and velocity, so the two start out together.
    carrier.SetRelPos(satellite.RelPos());
    carrier.SetRelVel(satellite.RelVel());
    std::string error;
    // Joins the carrier's point 0 to the satellite's parent point 0. A failure is only a non-fatal
    // expectation carrying the error text, and the carrier is returned either way.
    EXPECT_TRUE(sim->Attach(carrier.AttachmentAt(false, 0), satellite.AttachmentAt(true, 0), &error)) << error;
    return carrier;
}

std::vector<std::string> SatelliteTest::SaveLines(host::SimVessel &v) {
    host::ScenarioBlockWriter out;
    // The vessel's own save callback writes into the block writer through its HostFile base, and
    // the writer keeps what is written as lines.
    v.Callbacks()->clbkSaveState(static_cast<host::HostFile *>(&out));
    return out.Lines();
}

// Returns the rest of the first line that starts with the key and a space, e.g. "SOLP 1 0.5000"
// gives "1 0.5000". "SOLPX 2" does not match, and a key with no line gives "".
std::string SatelliteTest::Saved(host::SimVessel &v, const std::string &key) {
    for (const std::string &line : SaveLines(v))
        if (line.compare(0, key.size() + 1, key + " ") == 0) return line.substr(key.size() + 1);
    return "";
}

std::vector<std::string> SatelliteTest::CallsNamed(const std::string &vessel, const std::string &function,
                                                   size_t from) const {
    std::vector<std::string> calls;
    // A call matches only when the name is followed directly by "(", so "SetAngularVel" does not
    // match "SetAngularVelocity(...)".
    for (const std::string &call : CallsOf(vessel, from))
        if (call.compare(0, function.size() + 1, function + "(") == 0) calls.push_back(call);
    return calls;
}

namespace {

// A 256-byte state in which only the listed keys carry 0x80, the byte the key handlers read as
// held. Each key code must lie in 0..255, because the index is not checked.
struct KeyboardState {
    char keys[256] = {};
    KeyboardState(std::initializer_list<int> down) {
        for (int k : down) keys[k] = static_cast<char>(0x80);
    }
};

}  // namespace

int SatelliteTest::DirectKeys(host::SimVessel &v, std::initializer_list<int> keys) {
    KeyboardState state(keys);
    // Returns whatever the vessel's direct-key handler returns.
    return v.ConsumeDirectKey(state.keys);
}

int SatelliteTest::BufferedKey(host::SimVessel &v, DWORD key, bool down, std::initializer_list<int> held) {
    KeyboardState state(held);
    // The held keys act as modifiers, such as Shift or Control, for this one event.
    return v.ConsumeBufferedKey(key, down, state.keys);
}

std::vector<VECTOR3> VectorsIn(const std::string &call) {
    std::vector<VECTOR3> vectors;
    // Tries every '(' in turn. For "SetAngularVel((0, 0, 0))" the first '(' fails on the second
    // '(' and the next one parses, so one vector comes back.
    for (size_t at = call.find('('); at != std::string::npos; at = call.find('(', at + 1)) {
        VECTOR3 v;
        if (std::sscanf(call.c_str() + at, "(%lf, %lf, %lf)", &v.x, &v.y, &v.z) == 3) vectors.push_back(v);
    }
    return vectors;
}

// Builds m = Rz(a.z) · Ry(a.y) · Rx(a.x), so x is applied first, and returns its three rows.
Rows RowsFromAngles(const VECTOR3 &a) {
    const double ca = std::cos(a.x), sa = std::sin(a.x);
    const double cb = std::cos(a.y), sb = std::sin(a.y);
    const double cg = std::cos(a.z), sg = std::sin(a.z);
    const double rx[3][3] = {{1, 0, 0}, {0, ca, -sa}, {0, sa, ca}};
    const double ry[3][3] = {{cb, 0, sb}, {0, 1, 0}, {-sb, 0, cb}};
    const double rz[3][3] = {{cg, -sg, 0}, {sg, cg, 0}, {0, 0, 1}};
    double zy[3][3] = {}, m[3][3] = {};
    // zy = rz · ry.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) zy[i][j] += rz[i][k] * ry[k][j];
    // m = zy · rx.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m[i][j] += zy[i][k] * rx[k][j];
    return {_V(m[0][0], m[0][1], m[0][2]), _V(m[1][0], m[1][1], m[1][2]), _V(m[2][0], m[2][1], m[2][2])};
}

}  // namespace satellite_testing
