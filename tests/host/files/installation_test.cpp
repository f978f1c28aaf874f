// Vessel classes from an installation tree: class files, modules, and the
// errors a user sees for bad ones.
#include "files/installation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/config_file.h"
#include "support/host_fixture.h"

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary installation root with empty Config/Vessels and Modules
// folders, so class files written by one test are not seen by another.
class InstallationTree : public ::testing::Test {
protected:
    void SetUp() override {
        // u8path reads the folder name as UTF-8, so a temporary path outside ASCII still names the
        // folder that was created.
        root = fs::u8path(testing_support::NewTemporaryFolder("quorvane-install"));
        fs::create_directories(root / "Config" / "Vessels");
        fs::create_directories(root / "Modules");
    }
    // remove_all deletes the whole tree, including the meshes some tests add under Meshes.
    void TearDown() override { fs::remove_all(root); }
    // A class named cls is read from Config/Vessels/cls.cfg. The stream is a temporary, so the
    // file is closed and complete before the next statement loads it.
    void Write(const std::string &cls, const std::string &text) {
        std::ofstream(root / "Config" / "Vessels" / (cls + ".cfg")) << text;
    }
    // Expects the class to be refused, with a null result, and hands back the message so the
    // caller can match a part of it.
    std::string Error(const std::string &cls) {
        std::string error;
        EXPECT_EQ(host::Installation(root.string()).LoadClass(cls, &error), nullptr);
        return error;
    }
    fs::path root;
};

TEST_F(InstallationTree, AGenericClassTakesMassSizeAndAttachments) {
    // Text after ';' is dropped, so "12000 ; kg" reads as 12000, and the lower-case key mass is
    // still found. Each attachment line is a C or a P, then nine numbers and an optional id. The C
    // line becomes a point for children (toParent false) with id K7, and its third number, 10,
    // becomes pos.z. The P line becomes a point toward the parent.
    Write("Carrier", "; a launch vehicle\nClassName = Carrier\nmass = 12000 ; kg\nSize = 20\n"
                     "BEGIN_ATTACHMENT\nC 0 0 10  0 0 1  0 1 0  K7\nP 0 0 -10 0 0 -1 0 1 0\nEND_ATTACHMENT\n");
    std::string error;
    auto cls = host::Installation(root.string()).LoadClass("Carrier", &error);
    ASSERT_NE(cls, nullptr) << error;
    EXPECT_TRUE(cls->modulePath.empty());
    EXPECT_EQ(cls->generic.mass, 12000);
    EXPECT_EQ(cls->generic.size, 20);
    ASSERT_EQ(cls->generic.attachments.size(), 2u);
    EXPECT_FALSE(cls->generic.attachments[0].toParent);
    EXPECT_EQ(cls->generic.attachments[0].id, "K7");
    EXPECT_EQ(cls->generic.attachments[0].pos.z, 10);
    EXPECT_TRUE(cls->generic.attachments[1].toParent);
}

TEST_F(InstallationTree, AGenericClassTakesItsMeshInertiaAndCrossSections) {
    // The mesh must exist under Meshes as <MeshName>.msh and begin with MSHX1, or the class is
    // refused. This is the smallest such file the test needs.
    fs::create_directories(root / "Meshes" / "stages");
    std::ofstream(root / "Meshes" / "stages" / "upper.msh") << "MSHX1\nGROUPS 0\n";
    Write("Stage", "ClassName = Stage\nMeshName = stages/upper\nInertia = 6.44 6.44 0.85 ; m^2\n"
                   "CrossSections = 22.1 22.1 5.31\n");
    std::string error;
    auto cls = host::Installation(root.string()).LoadClass("Stage", &error);
    ASSERT_NE(cls, nullptr) << error;
    // The name is kept as written in the class file, without the Meshes folder or the .msh ending.
    EXPECT_EQ(cls->generic.meshName, "stages/upper");
    EXPECT_TRUE(cls->generic.hasInertia);
    EXPECT_EQ(cls->generic.pmi.x, 6.44);
    EXPECT_EQ(cls->generic.pmi.z, 0.85);
    EXPECT_TRUE(cls->generic.hasCrossSections);
    EXPECT_EQ(cls->generic.crossSections.z, 5.31);
    EXPECT_TRUE(cls->warnings.empty());
}

TEST_F(InstallationTree, WhatTheSimulatorWouldMisreadIsAWarning) {
    Write("Indented", "ClassName = Indented\nBEGIN_ATTACHMENT\nC 0 0 1 0 0 1 0 1 0 A\n  END_ATTACHMENT\n");
    std::string error;
    auto cls = host::Installation(root.string()).LoadClass("Indented", &error);
    ASSERT_NE(cls, nullptr) << error;
    EXPECT_EQ(cls->generic.attachments.size(), 1u) << "read as meant";
    ASSERT_EQ(cls->warnings.size(), 1u);
    EXPECT_THAT(cls->warnings[0], HasSubstr("Indented.cfg:4: END_ATTACHMENT is indented: the simulator recognises it "
                                            "only at the start of a line and would read the lines after it as "
                                            "attachments"));
}

// What would end the simulator's session, or make it read something else
// than the file means, is refused with the file and line.
struct Refused {
    const char *name;
    const char *text;     // of Config/Vessels/<name>.cfg
    const char *message;  // a part of the error
};
void PrintTo(const Refused &r, std::ostream *os) { *os << r.name; }

class WhatTheSimulatorCannotRead : public InstallationTree, public ::testing::WithParamInterface<Refused> {};

// The shared text.msh exists but does not start with MSHX1, so the NoMesh case reaches the header
// check rather than a missing-file error. The other cases do not name it.
TEST_P(WhatTheSimulatorCannotRead, IsRefusedWithItsLine) {
    fs::create_directories(root / "Meshes");
    std::ofstream(root / "Meshes" / "text.msh") << "a text file\n";
    Write(GetParam().name, GetParam().text);
    EXPECT_THAT(Error(GetParam().name), HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhatTheSimulatorCannotRead,
    ::testing::Values(
        Refused{"MissingMesh", "ClassName = MissingMesh\nMeshName = nowhere/none\n",
                "MissingMesh.cfg:2: the mesh Meshes/nowhere/none.msh cannot be opened, and the simulator ends the "
                "session when a vessel's mesh cannot be loaded"},
        Refused{"NoMesh", "MeshName = text\n", "NoMesh.cfg:1: the mesh Meshes/text.msh is no mesh (its first line is not MSHX1)"},
        Refused{"BlankInAttachments", "BEGIN_ATTACHMENT\nC 0 0 1 0 0 1 0 1 0 A\n\nP 0 0 0 0 0 -1 0 1 0 B\nEND_ATTACHMENT\n",
                "BlankInAttachments.cfg:3: a blank line inside BEGIN_ATTACHMENT: the simulator makes an attachment "
                "point of it"},
        Refused{"BlanksInAttachments", "BEGIN_ATTACHMENT\n   \t\nEND_ATTACHMENT\n",
                "BlanksInAttachments.cfg:2: a blank line inside BEGIN_ATTACHMENT"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(InstallationTree, BlankLinesOutsideTheAttachmentsAreFine) {
    // Blank lines before and after the attachment block are accepted. Only blank lines between
    // BEGIN_ATTACHMENT and END_ATTACHMENT are refused.
    Write("Spaced", "ClassName = Spaced\n\nBEGIN_ATTACHMENT\nC 0 0 1 0 0 1 0 1 0 A\nEND_ATTACHMENT\n\n");
    std::string error;
    EXPECT_NE(host::Installation(root.string()).LoadClass("Spaced", &error), nullptr) << error;
}

TEST_F(InstallationTree, BadClassesAreNamedWithFileAndLine) {
    EXPECT_THAT(Error("Nothing"), HasSubstr("unknown vessel class Nothing"));
    // A class name that climbs out of Config/Vessels is refused as a name, not reported as an
    // unknown class.
    EXPECT_THAT(Error("../etc/passwd"), HasSubstr("invalid vessel class name"));
    Write("BadMass", "ClassName = BadMass\nMass = heavy\n");
    EXPECT_THAT(Error("BadMass"), HasSubstr("BadMass.cfg:2: Mass must be a number"));
    Write("BadAttach", "BEGIN_ATTACHMENT\nC 0 0\nEND_ATTACHMENT\n");
    EXPECT_THAT(Error("BadAttach"), HasSubstr("BadAttach.cfg:2: attachment lines read"));
    Write("OpenAttach", "BEGIN_ATTACHMENT\nC 0 0 1 0 0 1 0 1 0\n");
    EXPECT_THAT(Error("OpenAttach"), HasSubstr("OpenAttach.cfg:1: BEGIN_ATTACHMENT without END_ATTACHMENT"));
    Write("Escape", "Module = ../../evil\n");
    EXPECT_THAT(Error("Escape"), HasSubstr("Escape.cfg:1: invalid module name"));
    // Each of the three moments must be above zero, so the middle 0 alone refuses the line. The
    // message quotes the value as written.
    Write("FlatInertia", "ClassName = FlatInertia\nInertia = 1 0 1\n");
    EXPECT_THAT(Error("FlatInertia"), HasSubstr("FlatInertia.cfg:2: Inertia must be three positive principal moments "
                                                "of inertia per unit mass [m^2], not '1 0 1'"));
    Write("TwoSections", "CrossSections = 1 2\n");
    EXPECT_THAT(Error("TwoSections"), HasSubstr("TwoSections.cfg:1: CrossSections must be three cross-sections"));
    Write("MeshEscape", "MeshName = ../../../x\n");
    EXPECT_THAT(Error("MeshEscape"), HasSubstr("MeshEscape.cfg:1: invalid mesh name '../../../x'"));
}

// The resolver from Installation lets Simulation turn a class name into a class. The module
// Modules/<library name of ghost> does not exist, so CreateVessel fails with the module's path in
// the message.
TEST_F(InstallationTree, AMissingModuleIsAClearErrorAndLeavesNothingBehind) {
    Write("Ghost", "ClassName = Ghost\nModule = ghost\n");
    host::Simulation sim;
    sim.SetClassResolver(host::Installation(root.string()).Resolver());
    std::string error;
    EXPECT_EQ(sim.CreateVessel("G", "Ghost", nullptr, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("vessel class Ghost: cannot load module"));
    EXPECT_THAT(error, HasSubstr("Modules/" + testing_support::LibraryName("ghost")));
    // A failed creation must not leave a half-made vessel in the simulation's list.
    EXPECT_TRUE(sim.Vessels().empty());
}

TEST(ConfigFile, KeysIgnoreCaseAndTheFirstLineWins) {
    auto cfg = host::ConfigFile::FromText("x.cfg", "A = 1\n  a=2 ; later\n;B = 3\nModule=  m  \n");
    int line = 0;
    EXPECT_EQ(cfg->Get("a", &line).value(), "1");
    EXPECT_EQ(line, 1);
    EXPECT_FALSE(cfg->Get("B").has_value());
    EXPECT_EQ(cfg->Get("MODULE").value(), "m");
}

// The launch vehicle's stage has no module: its class file gives it its
// shape, and its mesh is the asset generator's.
TEST(BuildTree, TheLauncherHasItsOwnMeshInertiaAndCrossSections) {
    // Reads the class files the build itself produced, not files written by the test.
    host::Installation tree(testing_support::BuildRoot());
    std::string error;
    auto c = tree.LoadClass("quorvane_launcher", &error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_TRUE(c->modulePath.empty());
    // The streamed front() is evaluated only when the expectation fails, that is when warnings is
    // not empty, so it never reads an empty vector.
    EXPECT_TRUE(c->warnings.empty()) << c->warnings.front();
    EXPECT_EQ(c->generic.meshName, "quorvane/quorvane_launcher");
    // A cylinder of radius 1.3 m and length 8.5 m.
    const double r = 1.3, l = 8.5;
    // These are the solid-cylinder formulas per unit mass. With r = 1.3 and l = 8.5, x and y are
    // (3·1.69 + 72.25) / 12 ≈ 6.44 and z is 1.69 / 2 ≈ 0.85. The side section 2rl is 22.1 and the
    // end section πr² ≈ 5.31, the same numbers the Stage class above is given.
    EXPECT_NEAR(c->generic.pmi.x, (3 * r * r + l * l) / 12, 0.01);
    EXPECT_NEAR(c->generic.pmi.y, (3 * r * r + l * l) / 12, 0.01);
    EXPECT_NEAR(c->generic.pmi.z, r * r / 2, 0.01);
    EXPECT_NEAR(c->generic.crossSections.x, 2 * r * l, 0.01);
    EXPECT_NEAR(c->generic.crossSections.z, PI * r * r, 0.01);
}

TEST(BuildTree, TheThreeClassesNameTheirModules) {
    host::Installation tree(testing_support::BuildRoot());
    // Each class resolves to its library file in the build root's Modules folder, named by
    // LibraryName from the class name.
    for (const char *cls : {"quorvane_odd", "quorvane_even", "quorvane_stack"}) {
        std::string error;
        auto c = tree.LoadClass(cls, &error);
        ASSERT_NE(c, nullptr) << error;
        EXPECT_EQ(c->modulePath, testing_support::BuildRoot() + "/Modules/" + testing_support::LibraryName(cls));
    }
}

}  // namespace
