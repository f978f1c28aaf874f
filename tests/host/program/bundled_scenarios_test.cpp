// Scenarios run as users run them: the tests' checkout flies a
// satellite through its keys, a navigation mode and a burn; the reference
// deployment goes the road from the stack's release to deployed,
// nadir-pointing satellites. The report, the saved scenario, the trace and the
// HUD pictures show it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "host_interface.h"
#include "program_runner.h"
#include "support/host_fixture.h"
#include "support/install_tree.h"
#include "support/text_patterns.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A row of a trace: time, vessel, velocity [m/s] and angular velocity [deg/s].
struct Sample {
    double t;
    std::string vessel;
    VECTOR3 v, w;
};

std::vector<Sample> Samples(const std::string &csv) {
    std::vector<Sample> rows;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) f.push_back(field);
        if (f.size() != 15) continue;
        auto number = [&](int i) { return std::atof(f[i].c_str()); };
        rows.push_back({number(0), f[1], _V(number(6), number(7), number(8)), _V(number(12), number(13), number(14))});
    }
    return rows;
}

// A vessel's position and velocity relative to the Earth, from a saved scenario.
struct Place {
    VECTOR3 pos, vel;
};
Place SavedPlace(const std::string &saved, const std::string &name) {
    Place p{};
    const size_t at = saved.find("\n" + name + ":");
    if (at == std::string::npos) {
        ADD_FAILURE() << name << " is not in the saved scenario";
        return p;
    }
    std::istringstream block(saved.substr(at + 1, saved.find("\nEND\n", at) - at));
    std::string key;
    for (std::string line; std::getline(block, line);) {
        std::istringstream fields(line);
        fields >> key;
        if (key == "RPOS") fields >> p.pos.x >> p.pos.y >> p.pos.z;
        if (key == "RVEL") fields >> p.vel.x >> p.vel.y >> p.vel.z;
    }
    return p;
}

TEST(SatelliteCheckout, KeysANavigationModeAndABurnShowInTheSavedScenarioAndTheHud) {
    testing_support::InstallTree work;  // the working folder; the installation is the build tree
    const testing_support::ProgramResult r = testing_support::RunQuorvaneSim(
        {testing_support::BuildRoot() + "/tests/scenarios/satellite_checkout.scn", "--save", "end.scn", "--trace", "t.csv", "--trace-every", "1"}, work.Root());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no warnings";

    // G deployed the array; K switched nadir pointing on after kill rotation
    // ended; the satellite counts since its release at the first step.
    const std::string saved = work.ReadFile("end.scn");
    EXPECT_THAT(saved, HasSubstr("\n  SOLP 2 1.0000\n"));
    EXPECT_THAT(saved, testing_support::ContainsPattern("\n  DPLY 1 1 699\\.9[0-9]{3}\n"));
    // Nadir pointing holds the attitude with no rotation; the burn used propellant and is over.
    EXPECT_THAT(saved, Not(HasSubstr("VROT")));
    EXPECT_THAT(saved, Not(HasSubstr("THLEVEL")));
    EXPECT_THAT(saved, HasSubstr("\n  PRPLEVEL 0:0.99998909"));

    // Keypad 8 turned the satellite to the -10 deg/s limit and no further;
    // kill rotation stopped it.
    const std::vector<Sample> samples = Samples(work.ReadFile("t.csv"));
    ASSERT_EQ(samples.size(), 701u);
    for (const Sample &s : samples) {
        for (double w : s.w.data) EXPECT_LE(std::fabs(w), 10.0) << "at " << s.t << " s";
        if (s.t >= 26 && s.t <= 40) {
            EXPECT_EQ(s.w.x, -10.0) << "at " << s.t << " s";
        }
        if (s.t >= 46 && s.t <= 60) {
            EXPECT_EQ(s.w.x, 0.0) << "at " << s.t << " s";
        }
    }

    // The HUD before and after: the dV falls with the propellant, the
    // deployment key goes once the array is out, nadir pointing shows on.
    const std::string start = work.ReadFile("satellite_checkout_start.svg");
    const std::string end = work.ReadFile("satellite_checkout_end.svg");
    EXPECT_THAT(start, HasSubstr("fill=\"#66ff66\">Available dV 2189.74 m/s</text>"));
    EXPECT_THAT(start, HasSubstr(">K = Nadir Pointing</text>"));
    EXPECT_THAT(start, HasSubstr(">G = Deploy Array</text>"));
    EXPECT_THAT(end, HasSubstr("fill=\"#66ff66\">Available dV 2189.72 m/s</text>"));
    EXPECT_THAT(end, HasSubstr(">K = Nadir Pointing ON</text>"));
    EXPECT_THAT(end, Not(HasSubstr("G = Deploy Array")));
}

// The README's first command: the main job, as a user on a fresh machine runs
// it, twice.
// The checkout's array is out at 30 s while nadir pointing waits for K at
// 61 s: the report's nadir error counts only the steps that point at nadir.
TEST(SatelliteCheckout, TheReportsNadirErrorCountsOnlyWhilePointingAtNadir) {
    testing_support::InstallTree work;
    const testing_support::ProgramResult r = testing_support::RunQuorvaneSim(
        {testing_support::BuildRoot() + "/tests/scenarios/satellite_checkout.scn", "--report", "--save", "end.scn"},
        work.Root());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::smatch found = [&] {
        std::smatch m;
        std::regex_search(r.out, m, std::regex("\n  Largest nadir error +([0-9.e+-]+) rad\n"));
        return m;
    }();
    ASSERT_FALSE(found.empty()) << r.out;
    EXPECT_LT(std::stod(found[1].str()), 1e-3) << "off by no more than one step's turn of the orbit";
}

TEST(MainJob, ReportsTheRoadAndTwoRunsSaveTheSameEnd) {
    testing_support::InstallTree work;  // the working folder; the installation is the build tree
    const testing_support::ProgramResult r = testing_support::RunQuorvaneSim(
        {"--trace", "t.csv", "--trace-every", "100", "--event", "2030.1 hud QS-00 1280x720 hud.svg"}, work.Root());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char *line :
         {// The script lets go in the post-step phase of the step that starts at 10 s: the stack stays where it
          // stood then, one step's travel (758.9 m) behind the stage's 4.5 m ahead.
          "\n  Stack let go by Launcher          at 10.000 s\n"
          "    at the end of that time step    754.400 m behind Launcher; it left from where it stood at the step's start\n",
          "\n  Stack set 60 satellites free      at 10.100 s\n",
          "\n  Stack removed                     at 10.300 s, at the end of the time step after the release\n",
          "\n  Arrays start to unfold            at 2010.200 s\n",
          "\n  Arrays fully out                  at 2030.200 s\n",
          "\n  Forces that acted                 the Earth's point mass; the Sun and the Moon; the air (drag up to ",
          "\n  Final scenario                    reference_deployment_end.scn\n",
          "\nquorvane-sim: 20302 steps of 0.1 s to t = 2030.200 s"})
        EXPECT_THAT(r.out, HasSubstr(line));
    EXPECT_THAT(r.out, testing_support::ContainsPattern("\n    speeds relative to the stack    0\\.00[0-4][0-9] m/s \\(QS-59\\) to "
                                                "0\\.59[0-4][0-9] m/s \\(QS-00\\)\n"));
    EXPECT_THAT(r.out, testing_support::ContainsPattern("\n  Spread at the end                 [0-9.]+ m from QS-00 to QS-59\n"));
    // Off by the turn of the orbit in one step, at the step's end.
    EXPECT_THAT(r.out, HasSubstr("\n  Largest nadir error               0.00011 rad\n"));
    // The report speaks of times and of what a player sees, not of steps' numbers or the frame's phases.
    const std::string report = r.out.substr(0, r.out.find("\nquorvane-sim: "));
    EXPECT_THAT(report, Not(testing_support::ContainsPattern("\\(step [0-9]+\\)|pre-step|t = ")));

    // The stack removed itself; every satellite is free, activated, its array out and nadir pointing on.
    const std::string saved = work.ReadFile("reference_deployment_end.scn");
    EXPECT_THAT(saved, Not(HasSubstr("Stack:")));
    EXPECT_THAT(saved, Not(HasSubstr("ATTACHED")));
    EXPECT_THAT(saved, HasSubstr("\nLauncher:quorvane_launcher\n"));
    for (int i = 0; i < 60; ++i) {
        char block[64];
        std::snprintf(block, sizeof block, "QS-%02d:quorvane_%s\n", i, i % 2 == 0 ? "odd" : "even");
        const size_t at = saved.find(block);
        ASSERT_NE(at, std::string::npos) << block;
        const std::string lines = saved.substr(at, saved.find("END\n", at) - at);
        EXPECT_THAT(lines, HasSubstr("  SOLP 2 1.0000\n")) << block;
        EXPECT_THAT(lines, HasSubstr("  DPLY 1 2 2000.1000\n")) << block;
    }

    // Each satellite left a little faster than the next one: 0.01 m/s apart.
    std::vector<Sample> at100;
    for (const Sample &s : Samples(work.ReadFile("t.csv")))
        if (s.t == 100 && s.vessel != "Launcher") at100.push_back(s);
    ASSERT_EQ(at100.size(), 60u) << "the stack is gone from the trace";
    // The trace follows the list, where the last satellite took the stack's place.
    EXPECT_EQ(at100[0].vessel, "QS-59");
    std::sort(at100.begin(), at100.end(), [](const Sample &a, const Sample &b) { return a.vessel < b.vessel; });
    const VECTOR3 last = at100[59].v;
    for (int i = 0; i + 1 < 60; ++i) {
        const double gap = length(at100[i].v - last) - length(at100[i + 1].v - last);
        EXPECT_GT(gap, 0.005) << at100[i].vessel;
        EXPECT_LT(gap, 0.015) << at100[i].vessel;
    }

    const std::string hud = work.ReadFile("hud.svg");
    EXPECT_THAT(hud, HasSubstr("<text x=\"210\" y=\"105\" fill=\"#66ff66\">K = Nadir Pointing ON</text>"));
    EXPECT_THAT(hud, Not(HasSubstr("G = Deploy Array")));

    // The players' page tells where the group ends, from this run: QS-00,
    // the fastest set free, rose and fell behind the slowest, QS-59.
    const Place first = SavedPlace(saved, "QS-00"), last59 = SavedPlace(saved, "QS-59");
    const VECTOR3 up = unit(last59.pos), normal = unit(crossp(last59.pos, last59.vel)), along = crossp(normal, up);
    const VECTOR3 apart = first.pos - last59.pos;
    char told[160];
    std::snprintf(told, sizeof told, "`QS-00`, the fastest, %.1f m behind and %.1f m above `QS-59`", -dotp(apart, along),
                  dotp(apart, up));
    std::ifstream pageFile(testing_support::BuildRoot() + "/Doc/Quorvane/README.md");
    std::string page((std::istreambuf_iterator<char>(pageFile)), std::istreambuf_iterator<char>());
    std::replace(page.begin(), page.end(), '\n', ' ');
    EXPECT_THAT(page, HasSubstr(told));
    std::snprintf(told, sizeof told, "The group spreads over %.1f m", length(apart));
    EXPECT_THAT(page, HasSubstr(told));

    // One seed, one end, byte for byte; --save names the file.
    const testing_support::ProgramResult again = testing_support::RunQuorvaneSim({"--save", "again.scn"}, work.Root());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(again.out, HasSubstr("\n  Final scenario                    again.scn\n"));
    EXPECT_EQ(work.ReadFile("again.scn"), saved);
}

// A player's scenario named alone, as a new user tries it: it has no events
// and no --until, but a stack and satellites, so it runs until every array is
// out and reports, and says so first.
TEST(StackInOrbit, NamedAloneRunsUntilEveryArrayIsOutAndSaysSo) {
    testing_support::InstallTree work;
    const testing_support::ProgramResult r =
        testing_support::RunQuorvaneSim({"Quorvane/stack_in_orbit", "--save", "end.scn"}, work.Root());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out, ::testing::StartsWith("quorvane-sim: Quorvane/stack_in_orbit has no events and no --until: it "
                                             "runs until every array is out and reports, as with --report"));
    EXPECT_THAT(r.out, HasSubstr("\n  Arrays fully out "));
    // Nothing held the stack: it was never let go, and says so.
    EXPECT_THAT(r.out, HasSubstr("\n  Stack let go                      never held: free from the start\n"));
    const std::string saved = work.ReadFile("end.scn");
    size_t deployed = 0;
    for (size_t at = saved.find("\n  SOLP 2 1.0000\n"); at != std::string::npos; at = saved.find("\n  SOLP 2 1.0000\n", at + 1))
        ++deployed;
    EXPECT_EQ(deployed, 60u) << "every array is out at the end";
}

// The reader is as strict as the simulator's where the simulator aborts, and
// warns where it would misread: every bundled scenario, and what the host
// saves of it, must pass without an error or a warning, its script included.
TEST(BundledTree, EveryScenarioAndItsSavePassTheSimulatorsStrictRules) {
    const std::string folder = testing_support::BuildRoot() + "/Scenarios/Quorvane";
    int scenarios = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".scn") continue;
        ++scenarios;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        testing_support::InstallTree work;
        const testing_support::ProgramResult run =
            testing_support::RunQuorvaneSim({entry.path().string(), "--until", "12", "--save", "saved.scn"}, work.Root());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "") << "no warnings";
        const testing_support::ProgramResult again =
            testing_support::RunQuorvaneSim({"saved.scn", "--until", "0.1"}, work.Root());
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.err, "") << "no warnings for the saved scenario";
        std::ifstream original(entry.path());
        const std::string text((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
        const size_t script = text.find("\n  Script ");
        if (script != std::string::npos) {
            const std::string line = text.substr(script, text.find('\n', script + 1) - script + 1);
            EXPECT_THAT(work.ReadFile("saved.scn"), HasSubstr(line)) << "the script line goes back into the save";
        }
    }
    EXPECT_GE(scenarios, 2);
}

}  // namespace
