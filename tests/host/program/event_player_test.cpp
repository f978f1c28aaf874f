// Events and keys in a run: when each reaches the vessels, relative to the
// step, and what a scenario saved in the middle of a script holds.
#include "program/event_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program/scenario_run.h"
#include "support/host_fixture.h"
#include "support/install_tree.h"
#include "world/host_log.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Two input probes; A has the focus.
const char kProbes[] =
    "BEGIN_FOCUS\n  Ship A\nEND_FOCUS\n"
    "BEGIN_SHIPS\n"
    "A:InputProbe\n  STATUS Orbiting Earth\n  RPOS 7000000 0 0\n  RVEL 0 7546 0\n  PRPLEVEL 0:1\nEND\n"
    "B:InputProbe\n  STATUS Orbiting Earth\n  RPOS 0 7000000 0\n  RVEL -7546 0 0\nEND\n"
    "END_SHIPS\n";

// Each test gets a scratch folder and an install tree holding an InputProbe class backed by the
// input_probe test module, with the two-probe scenario written into it. The probes write what
// reaches them to the host log, which ProbeLog filters.
class EventsInARun : public ::testing::Test {
protected:
    void SetUp() override {
        tree.AddClass("InputProbe", "ClassName = InputProbe\nModule = input_probe\n");
        tree.LinkModule(testing_support::TestModules() + "/" + testing_support::LibraryName("input_probe"));
        tree.WriteFile("probes.scn", kProbes);
        // The host log is one shared instance, so clearing it keeps earlier tests' lines out of
        // ProbeLog.
        host::HostLog::Instance().Clear();
    }
    // Runs the probes' scenario with these events; the run's error, empty on success.
    std::string Run(const std::vector<std::string> &events, double until) {
        host::RunOptions o;
        o.scenario = tree.Path("probes.scn");
        o.root = tree.Root();
        o.events = events;
        o.hasUntil = true;
        o.until = until;
        host::ScenarioRun run(o, {});
        std::string error;
        // Load must succeed before Run; the message of whichever fails first is returned.
        if (!run.Load(&error) || !run.Run(&error)) return error;
        return "";
    }
    // What the probes wrote to the host's log, without the module loads.
    std::vector<std::string> ProbeLog() const {
        std::vector<std::string> lines;
        for (const std::string &l : host::HostLog::Instance().Lines())
            if (l.compare(0, 2, "A ") == 0 || l.compare(0, 2, "B ") == 0) lines.push_back(l);
        return lines;
    }
    testing_support::ScratchDirectory scratch;  // modules write their logs into the current folder
    // Declared after scratch, so it is built once the scratch folder exists and destroyed before
    // that folder goes.
    testing_support::InstallTree tree;
};

// The simulator handles the keyboard after its step: direct keys, then
// buffered ones, then the next step's pre-steps.
TEST_F(EventsInARun, KeysReachTheirVesselBetweenStepsDirectKeysFirstAndTheFocusGetsTheKeyboardEveryFrame) {
    // Steps are 0.1 s apart. The key due at 0.2 reaches B buffered after the frame from 0.1 and
    // before the 0.2 pre-steps. The 0.2 s hold from 0.3 shows as B's direct key before the 0.3 and
    // 0.4 pre-steps. A, which has the focus, gets a direct call every frame.
    ASSERT_EQ(Run({"0.2 key B G shift", "0.3 hold B NUMPAD8 0.2"}, 0.6), "");
    EXPECT_THAT(ProbeLog(), ElementsAre("A focus gained",                                                 //
                                        "A direct", "A prestep 0", "B prestep 0",                         //
                                        "A direct", "A prestep 0.1", "B prestep 0.1",                     //
                                        "A direct", "B buffered 22 down with 22 2A", "B buffered 22 up with 2A",  //
                                        "A prestep 0.2", "B prestep 0.2",                                 //
                                        "A direct", "B direct 48", "A prestep 0.3", "B prestep 0.3",      //
                                        "A direct", "B direct 48", "A prestep 0.4", "B prestep 0.4",      //
                                        "A direct", "A prestep 0.5", "B prestep 0.5"));
}

TEST_F(EventsInARun, AKeyPressedWhileAnotherIsHeldSeesBothInTheKeyboard) {
    // The key pressed at 0.1 arrives while NUMPAD2, held for 0.15 s from 0, is still down, so both
    // its down and up calls list the held key alongside the others.
    ASSERT_EQ(Run({"0 hold A NUMPAD2 0.15", "0.1 key A K ctrl"}, 0.2), "");
    EXPECT_THAT(ProbeLog(), ElementsAre("A focus gained", "A direct 50", "A prestep 0", "B prestep 0", "A direct 50",
                                        "A buffered 25 down with 1D 25 50", "A buffered 25 up with 1D 50",
                                        "A prestep 0.1", "B prestep 0.1"));
}

TEST_F(EventsInARun, EventsDueWhenTheRunEndsAreAppliedBeforeItEnds) {
    // The run stops at 0.1, after the step from 0, yet the key due then is still delivered, with
    // no pre-step after it.
    ASSERT_EQ(Run({"0.1 key B K"}, 0.1), "");
    EXPECT_THAT(ProbeLog(), ElementsAre("A focus gained", "A direct", "A prestep 0", "B prestep 0",
                                        "B buffered 25 down with 25", "B buffered 25 up with"));
}

TEST_F(EventsInARun, AScenarioSavedMidScriptHoldsWhatIsStillToCome) {
    const std::string mid = tree.Path("mid.scn");
    // Saving at 0.4 keeps only what remains, with times counted from the save: the hold from 0.3
    // has 0.1 s left, the thrust due at 0.4 comes at 0, and the key due at 0.55 comes 0.15 s
    // later.
    ASSERT_EQ(Run({"0.3 hold B NUMPAD8 0.2", "0.1 navmode A 3 on", "0.4 save " + mid, "0.4 thrust A 1", "0.55 key A K"},
                  0.6),
              "");
    EXPECT_THAT(tree.ReadFile("mid.scn"), HasSubstr("BEGIN_QUORVANE_EVENTS\n"
                                                    "  0 hold B NUMPAD8 0.1\n"
                                                    "  0 navmode A 3 on\n"
                                                    "  0 thrust A 1\n"
                                                    "  0.15 key A K\n"
                                                    "END_QUORVANE_EVENTS\n"));
}

TEST_F(EventsInARun, AKeyPressDueWhenAScenarioIsSavedIsSavedToComeAtOnce) {
    // Applied before the save, delivered with the keyboard after it: still to come in the save.
    const std::string mid = tree.Path("mid.scn");
    ASSERT_EQ(Run({"0.2 key B G shift", "0.2 save " + mid}, 0.3), "");
    EXPECT_THAT(tree.ReadFile("mid.scn"), HasSubstr("BEGIN_QUORVANE_EVENTS\n  0 key B G shift\nEND_QUORVANE_EVENTS\n"));
    EXPECT_THAT(ProbeLog(), ::testing::Contains("B buffered 22 down with 22 2A")) << "and delivered in the run";
}

TEST_F(EventsInARun, AHudEventDrawsTheVesselsHudIntoAPicture) {
    // At time 0, with the run ending at 0, the probe's text sits at 320, 240, half of 640 by 480.
    ASSERT_EQ(Run({"0 hud B 640x480 " + tree.Path("b.svg")}, 0), "");
    EXPECT_THAT(tree.ReadFile("b.svg"), HasSubstr("<text x=\"320\" y=\"240\" fill=\"#ff0000\">mode 1, 640x480</text>"));
}

TEST_F(EventsInARun, ThrustSetsTheMainGroupsLevel) {
    host::RunOptions o;
    o.scenario = tree.Path("probes.scn");
    o.root = tree.Root();
    // The second thrust is due at 0.2, after the run ends at 0.1, so the level stays at 0.5.
    o.events = {"0 thrust A 0.5", "0.2 thrust A 0"};
    o.hasUntil = true;
    o.until = 0.1;
    host::ScenarioRun run(o, {});
    std::string error;
    ASSERT_TRUE(run.Load(&error) && run.Run(&error)) << error;
    host::SimVessel *a = run.Sim().FindVessel("A");
    EXPECT_EQ(a->ThrusterGroupLevel(THGROUP_MAIN), 0.5);
    // One 0.1 s step at level 0.5: 10 - 0.5 * 10 / 1000 * 0.1 = 9.9995.
    EXPECT_NEAR(a->propellants[0]->mass, 10 - 0.5 * 10 / 1000.0 * 0.1, 1e-12);
}

}  // namespace
