// A vessel's state record as the simulator fills (GetStatus) and reads
// (DefSetState) it, a thruster whose tank runs empty, and an attached
// vessel's saved lines: each case names the fact it pins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/host_fixture.h"
#include "text/scenario_stream.h"

using ::testing::ElementsAre;

namespace {

// Returns the same generic class, a 1000 kg body, whatever name is asked for, and never sets the
// error text. Its two attachment points are the one flagged false at z = +2 ("C0") and the one
// flagged true at z = -1 ("P"). The attach case below joins these two.
std::shared_ptr<const host::VesselClass> GenericClass(const std::string &name, std::string *) {
    auto cls = std::make_shared<host::VesselClass>();
    cls->name = name;
    cls->generic.hasMass = true;
    cls->generic.mass = 1000;  // [kg]
    cls->generic.attachments.push_back({false, _V(0, 0, 2), _V(0, 0, 1), _V(0, 1, 0), "C0"});
    cls->generic.attachments.push_back({true, _V(0, 0, -1), _V(0, 0, -1), _V(0, 1, 0), "P"});
    return cls;
}

// A generic vessel in orbit with what a case gives it through the host
// interface, as a module's class set-up would.
class Status : public ::testing::Test {
public:
    void SetUp() override {
        sim.SetClassResolver(GenericClass);
        // The vessel is placed at 7000 km along x with 7546 m/s along y, and creation is finished
        // before any case runs.
        v = sim.CreateVessel("V", "body", nullptr, nullptr);
        v->SetRelPos(_V(7000000, 0, 0));
        v->SetRelVel(_V(0, 7546, 0));
        std::string error;
        ASSERT_TRUE(sim.FinishCreation(&error)) << error;
    }
    // The module-side VESSEL of v, through which the cases act as a module would.
    VESSEL &Iface() { return *v->Interface(); }
    // Two tanks, the first (the default one) full, the second at 10 of 50 kg.
    void TwoTanks() {
        // The first tank made becomes the default one. With no level given it starts full at 100
        // kg.
        tanks[0] = Iface().CreatePropellantResource(100);
        tanks[1] = Iface().CreatePropellantResource(50, 10);
    }
    // A main and a retro engine, each its own group.
    void Engines() {
        THRUSTER_HANDLE main = Iface().CreateThruster(_V(0, 0, 0), _V(0, 0, 1), 100, tanks[0], 1000);
        THRUSTER_HANDLE retro = Iface().CreateThruster(_V(0, 0, 0), _V(0, 0, -1), 100, tanks[0], 1000);
        Iface().CreateThrusterGroup(&main, 1, THGROUP_MAIN);
        Iface().CreateThrusterGroup(&retro, 1, THGROUP_RETRO);
    }
    VESSELSTATUS Read() {
        VESSELSTATUS s;
        Iface().GetStatus(s);
        return s;
    }

    // Members are destroyed in reverse order, so the scratch directory is made before the
    // simulation and outlives it.
    testing_support::ScratchDirectory scratch;
    host::Simulation sim;
    host::SimVessel *v = nullptr;
    // Set by TwoTanks; null in cases that do not call it.
    PROPELLANT_HANDLE tanks[2] = {nullptr, nullptr};
};

struct StatusFact {
    const char *name;
    std::function<void(Status &)> check;
};
void PrintTo(const StatusFact &f, std::ostream *os) { *os << f.name; }

class StatusFacts : public Status, public ::testing::WithParamInterface<StatusFact> {};

TEST_P(StatusFacts, AsTheSimulatorHasThem) { GetParam().check(*this); }

const StatusFact kStatusFacts[] = {
    {"get_status_names_the_central_body_and_leaves_the_flags_clear",
     [](Status &t) {
         const VESSELSTATUS s = t.Read();
         EXPECT_EQ(s.rbody, t.sim.Body().Handle());
         // GetStatus leaves both the flag word and the status field at zero.
         EXPECT_EQ(s.flag[0], 0u);
         EXPECT_EQ(s.status, 0);
     }},
    {"get_status_fuel_is_the_default_tanks_level",
     [](Status &t) {
         t.TwoTanks();
         // The default tank is 100 of 100 kg, so 1.0. The mean of the two tank levels would be
         // (1.0 + 0.2) / 2 = 0.6.
         EXPECT_EQ(t.Read().fuel, 1.0) << "the first tank's, not the mean of all";
     }},
    {"get_status_eng_main_is_the_retro_level_negated_while_the_main_engines_are_off",
     [](Status &t) {
         t.TwoTanks();
         t.Engines();
         t.v->SetThrusterGroupLevel(THGROUP_RETRO, 0.25);
         // With main at zero, eng_main reports the retro level as a negative number: 0.25 becomes
         // -0.25.
         EXPECT_EQ(t.Read().eng_main, -0.25);
     }},
    {"def_set_state_flag_bit_1_sets_the_engines",
     [](Status &t) {
         t.TwoTanks();
         t.Engines();
         VESSELSTATUS s = t.Read();
         // Bit value 1 alone: eng_main is applied, and fuel is ignored.
         s.flag[0] = 1;
         s.eng_main = -0.5;
         s.fuel = 0.0;  // bit 2 is off: no tank changes
         t.Iface().DefSetState(&s);
         // A negative eng_main of -0.5 drives the retro group at 0.5 and leaves main at 0. The
         // tank keeps its 100 kg.
         EXPECT_EQ(t.v->ThrusterGroupLevel(THGROUP_MAIN), 0.0);
         EXPECT_EQ(t.v->ThrusterGroupLevel(THGROUP_RETRO), 0.5);
         EXPECT_EQ(t.v->propellants[0]->mass, 100.0);
     }},
    {"def_set_state_flag_bit_2_fills_the_default_tank",
     [](Status &t) {
         t.TwoTanks();
         t.Engines();
         VESSELSTATUS s = t.Read();
         // Bit value 2 alone: fuel is applied, and eng_main is ignored.
         s.flag[0] = 2;
         s.fuel = 0.25;
         s.eng_main = 1;  // bit 1 is off: no engine changes
         t.Iface().DefSetState(&s);
         // A level of 0.25 of a 100 kg tank is 25 kg. The second tank keeps its 10 kg, and main
         // stays at 0.
         EXPECT_EQ(t.v->propellants[0]->mass, 25.0);
         EXPECT_EQ(t.v->propellants[1]->mass, 10.0) << "only the default tank";
         EXPECT_EQ(t.v->ThrusterGroupLevel(THGROUP_MAIN), 0.0);
     }},
    {"def_set_state_without_a_reference_body_places_relative_to_the_sun",
     [](Status &t) {
         VESSELSTATUS s = t.Read();
         // With no reference body, rpos is taken in the global frame. Subtracting the body's
         // global position leaves 7100 km along y relative to it.
         s.rbody = nullptr;
         s.rpos = t.sim.Body().globalPos + _V(0, 7100000, 0);
         t.Iface().DefSetState(&s);
         EXPECT_EQ(t.v->RelPos().x, 0.0);
         EXPECT_EQ(t.v->RelPos().y, 7100000.0);
     }},
    {"def_set_state_with_an_unknown_reference_body_sets_nothing_and_warns",
     [](Status &t) {
         VESSELSTATUS s = t.Read();
         // A vessel handle is not a body, so the state is left as it was (x still 7000 km) and
         // exactly one warning is logged.
         s.rbody = t.v->Handle();  // a vessel, no body
         s.rpos = _V(1, 2, 3);
         t.Iface().DefSetState(&s);
         EXPECT_EQ(t.v->RelPos().x, 7000000.0);
         ASSERT_EQ(t.sim.Warnings().size(), 1u);
         EXPECT_THAT(t.sim.Warnings()[0], ::testing::HasSubstr("vessel V: DefSetState names a reference body"));
     }},
    {"a_tank_that_runs_empty_gives_full_thrust_for_that_step_then_its_thruster_stops",
     [](Status &t) {
         // A 1 kg tank holding 0.001 kg. The 200 N thruster with 1000 m/s specific impulse wants
         // 0.2 kg in a one-second step.
         PROPELLANT_HANDLE tank = t.Iface().CreatePropellantResource(1, 0.001);
         THRUSTER_HANDLE th = t.Iface().CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 200, tank, 1000);
         t.Iface().CreateThrusterGroup(&th, 1, THGROUP_MAIN);
         t.v->SetThrusterGroupLevel(THGROUP_MAIN, 1);
         // Without thrust the step would end at this speed.
         host::Simulation bare;
         bare.SetClassResolver(GenericClass);
         host::SimVessel *ref = bare.CreateVessel("R", "body", nullptr, nullptr);
         ref->SetRelPos(t.v->RelPos());
         ref->SetRelVel(t.v->RelVel());
         bare.Step(1.0);
         t.sim.Step(1.0);  // 0.2 kg needed, 0.001 kg there
         // Full thrust on the starting mass of 1000 kg plus 0.001 kg for 1 s is 200 / 1000.001
         // m/s. That is more than the 0.001 kg of propellant could pay for.
         EXPECT_NEAR(t.v->RelVel().y - ref->RelVel().y, 200.0 / 1000.001, 1e-6) << "a whole step of full thrust";
         EXPECT_EQ(t.v->propellants[0]->mass, 0.0);
         EXPECT_EQ(t.v->thrusters[0]->level, 0.0) << "stopped after that step";
     }},
    {"a_thruster_made_without_a_specific_impulse_burns_at_5e4_m_per_s",
     [](Status &t) {
         PROPELLANT_HANDLE tank = t.Iface().CreatePropellantResource(10);
         // No specific impulse is given. At 5e4 m/s, 500 N for 1 s burns 0.01 kg and leaves 9.99
         // kg.
         THRUSTER_HANDLE th = t.Iface().CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 500, tank);
         t.Iface().CreateThrusterGroup(&th, 1, THGROUP_MAIN);
         t.v->SetThrusterGroupLevel(THGROUP_MAIN, 1);
         t.sim.Step(1.0);
         EXPECT_NEAR(t.v->propellants[0]->mass, 10 - 500 / 5e4, 1e-12);
     }},
    {"an_attached_vessel_saves_its_place_before_its_link",
     [](Status &t) {
         host::SimVessel *child = t.sim.CreateVessel("Child", "body", nullptr, nullptr);
         // v's point flagged false, at z = +2, takes the child's point flagged true, at z = -1.
         ASSERT_TRUE(t.sim.Attach(t.v->AttachmentAt(false, 0), child->AttachmentAt(true, 0), nullptr));
         host::ScenarioBlockWriter out;
         child->Callbacks()->clbkSaveState(&out);
         std::vector<std::string> keys;
         // Keeps only each line's first word, the key.
         for (const std::string &line : out.Lines()) keys.push_back(line.substr(0, line.find(' ')));
         EXPECT_THAT(keys, ElementsAre("STATUS", "RPOS", "RVEL", "AROT", "ATTACHED"));
         // The child sits at z = 2 - (-1) = 3 from v, which is at 7000000, 0, 0, and saves its
         // position with three decimals.
         EXPECT_EQ(out.Lines()[1], "RPOS 7000000.000 0.000 3.000");
     }},
};

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Facts, StatusFacts, ::testing::ValuesIn(kStatusFacts),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
