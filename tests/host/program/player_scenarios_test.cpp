// The scenarios bundled for players, one row each: the file is one the
// simulator's strict reader takes and plays as this host does (no events
// section to lean on); run as a player runs it, it keeps what its description
// promises; saved on the way and resumed, it ends as the run that went
// through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "in_process_run.h"
#include "support/host_fixture.h"
#include "world/rotation.h"

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing_support::InProcessRun;
using testing_support::SavedBlock;
using testing_support::SavedShips;

namespace {

const double kStep = 0.1;             // the default step [s]
const double kOrbitRadius = 6921000;  // the scenarios' circular orbit [m]
const double kMu = 3.98600439969e14;    // [m^3/s^2]

std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a run left behind: the simulation at its end, the deployment watch's
// figures and the scenario saved at the end.
struct Outcome {
    InProcessRun &run;
    std::map<std::string, SavedBlock> saved;
    const host::SimVessel &Vessel(const std::string &name) {
        const host::SimVessel *v = run.Sim().FindVessel(name);
        if (v == nullptr) throw std::runtime_error("no vessel " + name);
        return *v;
    }
};

struct PlayerScenario {
    const char *name;
    const char *file;      // in the installation's Scenarios/Quorvane/
    double saveAt;         // [s] a save on the way, resumed from
    double end;            // [s]
    std::vector<std::string> events;  // what the player does
    std::function<void(Outcome &)> promise;
};
void PrintTo(const PlayerScenario &s, std::ostream *os) { *os << s.name; }

// Every satellite of the saved scenario counts since its release and still
// has its array stowed.
void ExpectCounting(const std::map<std::string, SavedBlock> &saved, size_t count) {
    size_t satellites = 0;
    for (const auto &[name, block] : saved) {
        if (block.className != "quorvane_odd" && block.className != "quorvane_even") continue;
        ++satellites;
        EXPECT_EQ(block.lines.count("ATTACHED"), 0u) << name << " is free";
        EXPECT_EQ(block.lines.at("SOLP"), "0 0.0000") << name;
        EXPECT_THAT(block.lines.at("DPLY"), StartsWith("0 1 ")) << name;
    }
    EXPECT_EQ(satellites, count);
}

// Nadir pointing holds: exact after the satellite's pre-step, off by at most
// the orbit's turn in one step at its end.
void ExpectNadirHeld(const host::DeploymentFigures &f) {
    ASSERT_TRUE(f.hasPointing);
    EXPECT_LT(f.nadirErrorAfterPreStep, 1e-9);
    const double orbitRate = std::sqrt(kMu / (kOrbitRadius * kOrbitRadius * kOrbitRadius));  // [rad/s]
    EXPECT_LE(f.nadirErrorAtStepEnd, orbitRate * kStep * 1.001);
}

void ExpectActivatedAndHolding(const SavedBlock &block) {
    EXPECT_EQ(block.lines.at("SOLP"), "2 1.0000");
    EXPECT_EQ(block.lines.at("DPLY"), "1 2 2000.1000");
    EXPECT_EQ(block.lines.count("VROT"), 0u) << "nadir pointing holds the attitude still";
}

const std::vector<PlayerScenario> &Scenarios() {
    static const std::vector<PlayerScenario> rows = {
        {"StackAloneInOrbit", "stack_in_orbit.scn", 30, 60, {},
         [](Outcome &o) {
             // Nothing holds the stack. Its first try in the first step detaches nothing (the satellites have
             // had no state update yet, as in the simulator); it tries again in the second, where all 60 leave,
             // and is gone after the third.
             const host::DeploymentFigures &f = o.run.Figures();
             ASSERT_EQ(f.stacks.size(), 1u);
             const host::StackRecord &stack = f.stacks[0];
             ASSERT_TRUE(stack.release.seen && stack.removal.seen);
             EXPECT_EQ(stack.release.step, 2u);
             EXPECT_EQ(stack.release.time, kStep);
             EXPECT_EQ(stack.removal.step, 3u);
             EXPECT_EQ(stack.satellitesReleased, 60);
             EXPECT_EQ(o.saved.count("Stack"), 0u);
             ExpectCounting(o.saved, 60);
             // Each with its own separation speed, a little slower than the one before; none comes closer than
             // on the stack.
             ASSERT_EQ(f.satellites.size(), 60u);
             for (size_t i = 0; i < 60; ++i)
                 EXPECT_GE(f.satellites[i].separationSpeed, 0.59 - 0.01 * static_cast<double>(i) - 1e-9)
                     << f.satellites[i].name;
             for (size_t i = 0; i + 1 < 60; ++i)
                 EXPECT_GT(f.satellites[i].separationSpeed, f.satellites[i + 1].separationSpeed) << f.satellites[i].name;
             ASSERT_TRUE(f.hasClosest);
             EXPECT_GT(f.closestDistance, 0.24);
         }},
        {"SatelliteHoldingNadir", "satellite_nadir.scn", 60, 120, {"120 hud Quorvane-1 1280x720 hud_end.svg"},
         [](Outcome &o) {
             ExpectNadirHeld(o.run.Figures());
             ExpectActivatedAndHolding(o.saved.at("Quorvane-1"));
             const std::string hud = ReadText("hud_end.svg");
             EXPECT_THAT(hud, HasSubstr(">K = Nadir Pointing ON</text>"));
             EXPECT_THAT(hud, Not(HasSubstr("G = Deploy Array")));
         }},
        {"SatelliteAboutToActivate", "satellite_activation.scn", 5, 40,
         {"5 hud Quorvane-2 1280x720 hud_start.svg", "40 hud Quorvane-2 1280x720 hud_end.svg"},
         [](Outcome &o) {
             // Ten seconds left of the count: activated in the step that passes 2000 s, the array out 20 s later.
             const host::DeploymentFigures &f = o.run.Figures();
             ASSERT_EQ(f.satellites.size(), 1u);
             const host::SatelliteRecord &sat = f.satellites[0];
             ASSERT_TRUE(sat.activation.seen && sat.deployment.seen);
             EXPECT_NEAR(sat.activation.time, 10.0, kStep * 1.01);
             EXPECT_NEAR(sat.deployment.time - sat.activation.time, 20.0, 1e-9);
             ExpectNadirHeld(f);
             ExpectActivatedAndHolding(o.saved.at("Quorvane-2"));
             const std::string start = ReadText("hud_start.svg"), end = ReadText("hud_end.svg");
             EXPECT_THAT(start, HasSubstr(">K = Nadir Pointing</text>"));
             EXPECT_THAT(start, HasSubstr(">G = Deploy Array</text>"));
             EXPECT_THAT(end, HasSubstr(">K = Nadir Pointing ON</text>"));
             EXPECT_THAT(end, Not(HasSubstr("G = Deploy Array")));
         }},
        {"BothVariantsSideBySide", "variants_side_by_side.scn", 30, 60,
         {"35 key QS-00 G", "35 key QS-01 G"},
         [](Outcome &o) {
             // G unfolded both arrays; both still count toward their activation.
             for (const char *name : {"QS-00", "QS-01"}) {
                 const SavedBlock &b = o.saved.at(name);
                 EXPECT_EQ(b.lines.at("SOLP"), "2 1.0000") << name;
                 EXPECT_THAT(b.lines.at("DPLY"), StartsWith("0 1 79.")) << name;
                 EXPECT_EQ(b.lines.count("VROT"), 0u) << name << " does not turn";
             }
             // Still mirror to each other: the body x axes opposite, the y axes the same.
             const MATRIX3 &odd = o.Vessel("QS-00").Attitude().Matrix(), &even = o.Vessel("QS-01").Attitude().Matrix();
             EXPECT_NEAR(dotp(host::Row(odd, 0), host::Row(even, 0)), -1.0, 1e-9);
             EXPECT_NEAR(dotp(host::Row(odd, 1), host::Row(even, 1)), 1.0, 1e-9);
             // The odd one left 0.01 m/s faster and draws ahead.
             const VECTOR3 apart = o.Vessel("QS-00").RelPos() - o.Vessel("QS-01").RelPos();
             EXPECT_GT(dotp(apart, unit(o.Vessel("QS-01").RelVel())), 0.2 + 0.005 * 60);
             EXPECT_LT(length(apart), 0.2 + 1.876 + 0.015 * 60);
         }},
    };
    return rows;
}

// The simulator's reader takes every line of the ship list as a vessel
// header, a line of the vessel's block or END; blank and comment lines there
// abort its session. The simulator ignores this host's events section, so a
// player's scenario must not need one.
void ExpectStrictScenarioText(const std::string &text) {
    EXPECT_THAT(text, Not(HasSubstr("BEGIN_QUORVANE_EVENTS")));
    EXPECT_THAT(text, HasSubstr("BEGIN_DESC\n"));
    std::istringstream in(text);
    std::string line;
    bool inShips = false, inBlock = false;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line == "BEGIN_SHIPS") {
            inShips = true;
            continue;
        }
        if (!inShips) continue;
        if (line == "END_SHIPS") break;
        SCOPED_TRACE("line " + std::to_string(number) + ": '" + line + "'");
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.find(';'), std::string::npos);
        if (inBlock) {
            if (line == "END") {
                inBlock = false;
            } else {
                EXPECT_THAT(line, StartsWith("  "));
            }
        } else {
            const size_t colon = line.find(':');
            ASSERT_NE(colon, std::string::npos) << "a vessel header name:class";
            EXPECT_EQ(line.find(' '), std::string::npos);
            inBlock = true;
        }
    }
    EXPECT_TRUE(inShips && !inBlock);
}

std::string Seconds(double t) {
    std::ostringstream s;
    s << t;
    return s.str();
}

class PlayerScenarios : public ::testing::TestWithParam<PlayerScenario> {
protected:
    testing_support::ScratchDirectory scratch;  // the working folder
};

TEST_P(PlayerScenarios, KeepTheirPromiseAndResumeFromASave) {
    const PlayerScenario &p = GetParam();
    const std::string path = testing_support::BuildRoot() + "/Scenarios/Quorvane/" + p.file;
    ExpectStrictScenarioText(ReadText(path));

    std::vector<std::string> args = {path, "--report", "--until", Seconds(p.end), "--save", "whole.scn", "--event",
                                     Seconds(p.saveAt) + " save half.scn"};
    for (const std::string &e : p.events) {
        args.push_back("--event");
        args.push_back(e);
    }
    InProcessRun whole(args);
    std::string error;
    ASSERT_TRUE(whole.Run(&error)) << error;
    Outcome outcome{whole, SavedShips("whole.scn")};
    p.promise(outcome);

    // Resumed from the save, with what was still to come, it ends where the whole run ended.
    InProcessRun resumed({"half.scn", "--until", Seconds(p.end - p.saveAt), "--save", "resumed.scn"});
    ASSERT_TRUE(resumed.Run(&error)) << error;
    const std::map<std::string, SavedBlock> a = outcome.saved, b = SavedShips("resumed.scn");
    ASSERT_EQ(b.size(), a.size());
    for (const auto &[name, block] : a) {
        SCOPED_TRACE(name);
        ASSERT_EQ(b.count(name), 1u);
        const SavedBlock &other = b.at(name);
        for (const char *key : {"SOLP", "DPLY", "PRPLEVEL", "STATUS"}) {
            ASSERT_EQ(other.lines.count(key), block.lines.count(key)) << key;
            if (block.lines.count(key) != 0) {
                EXPECT_EQ(other.lines.at(key), block.lines.at(key)) << key;
            }
        }
        EXPECT_LT(length(testing_support::SavedPosition(other) - testing_support::SavedPosition(block)), 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Bundled, PlayerScenarios, ::testing::ValuesIn(Scenarios()),
                         [](const auto &info) { return std::string(info.param.name); });

// A key held across a save: the resumed run turns the satellite as far as
// the straight one. Before a session's first step a module gets the step it
// will take (as in the simulator), so the held key's first frame there counts.
TEST(HeldKey, TurnsAsFarInARunResumedFromASaveAsInTheStraightRun) {
    testing_support::ScratchDirectory scratch;
    const std::string path = testing_support::BuildRoot() + "/Scenarios/Quorvane/variants_side_by_side.scn";
    std::string error;
    InProcessRun whole({path, "--until", "4", "--save", "whole.scn", "--event", "0 hold QS-00 NUMPAD8 4", "--event",
                        "2 save half.scn"});
    ASSERT_TRUE(whole.Run(&error)) << error;
    InProcessRun resumed({"half.scn", "--until", "2", "--save", "resumed.scn"});
    ASSERT_TRUE(resumed.Run(&error)) << error;
    const SavedBlock a = SavedShips("whole.scn").at("QS-00"), b = SavedShips("resumed.scn").at("QS-00");
    ASSERT_EQ(a.lines.count("VROT"), 1u);
    EXPECT_EQ(b.lines.at("VROT"), a.lines.at("VROT"));
    // The attitude to the rounding of angles read back (a zero may come back as -0.000).
    std::istringstream ra(a.lines.at("AROT")), rb(b.lines.at("AROT"));
    for (int k = 0; k < 3; ++k) {
        double x = 0, y = 0;
        ra >> x;
        rb >> y;
        EXPECT_NEAR(y, x, 1e-9) << "AROT " << k;
    }
}

}  // namespace
