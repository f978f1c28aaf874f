// The add-on's meshes: well-formed, the same geometry in both variants (their
// array animations are the same), and the solar array unfolding into one
// continuous wing above the bus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "files/mesh_file.h"
#include "support/host_fixture.h"

using ::testing::HasSubstr;
using testing_support::BuildRoot;

namespace {

// Loads one variant's mesh from the build tree. A load failure is only recorded with ADD_FAILURE
// and an empty MeshFile comes back, so the calling test carries on and fails on its own size
// checks instead of stopping here.
host::MeshFile LoadMesh(const std::string &variant) {
    std::string error;
    auto mesh = host::MeshFile::Load(BuildRoot() + "/Meshes/quorvane/quorvane_" + variant + ".msh", &error);
    if (!mesh) ADD_FAILURE() << error;
    return mesh.value_or(host::MeshFile{});
}

// Mean of the group's vertex positions. A group with no vertices would divide by zero, so it is
// called only for the panel groups.
VECTOR3 Centroid(const host::MeshGroup &g) {
    VECTOR3 c = _V(0, 0, 0);
    for (const host::MeshVertex &v : g.vertices) c = c + v.pos;
    return c / static_cast<double>(g.vertices.size());
}

// The first six groups must be labelled panel0 to panel5 in that order. The assertion asks for at
// least seven because group 6 is the one whose material the colour test reads as the bus.
TEST(AddonMeshes, HaveTheSixPanelGroupsFirstAndFaceOutward) {
    for (const char *variant : {"odd", "even"}) {
        const host::MeshFile mesh = LoadMesh(variant);
        ASSERT_GE(mesh.groups.size(), 7u) << variant;
        for (int k = 0; k < 6; ++k) EXPECT_EQ(mesh.groups[k].label, "panel" + std::to_string(k)) << variant;
        for (const host::MeshGroup &g : mesh.groups) {
            // Indices are taken three at a time, which relies on each group's list being a whole
            // number of triangles. The fuzz target checks that, along with every index being below
            // the vertex count.
            for (size_t t = 0; t < g.triangles.size(); t += 3) {
                const host::MeshVertex &a = g.vertices[g.triangles[t]], &b = g.vertices[g.triangles[t + 1]],
                                       &c = g.vertices[g.triangles[t + 2]];
                // The visible side: the plain cross product points along the normal.
                EXPECT_GT(dotp(crossp(b.pos - a.pos, c.pos - a.pos), a.normal), 0) << variant << " " << g.label;
            }
        }
    }
}

TEST(AddonMeshes, ColourThePanelsAsSolarCellsAndTheVariantsBusesApart) {
    const host::MeshFile odd = LoadMesh("odd"), even = LoadMesh("even");
    ASSERT_EQ(odd.materials.size(), 2u);
    ASSERT_EQ(even.materials.size(), 2u);
    // Group material numbers count from 1, hence the - 1 when indexing the materials list.
    const host::MeshMaterial &cells = odd.materials[odd.groups[0].material - 1];
    EXPECT_EQ(cells.name, "solar_cells");
    // Copying the four diffuse components into a vector lets ElementsAre compare all of them at
    // once, exactly.
    EXPECT_THAT(std::vector<double>(cells.diffuse, cells.diffuse + 4), ::testing::ElementsAre(0.08, 0.12, 0.35, 1));
    EXPECT_EQ(cells.specularPower, 20);
    // Gold and silver: the variants told apart at a glance.
    const host::MeshMaterial &gold = odd.materials[odd.groups[6].material - 1], &silver = even.materials[even.groups[6].material - 1];
    // Gold means red exceeds blue by more than 0.4. Silver means red and blue lie within 0.05 of
    // each other, a grey.
    EXPECT_GT(gold.diffuse[0] - gold.diffuse[2], 0.4);
    EXPECT_LT(std::abs(silver.diffuse[0] - silver.diffuse[2]), 0.05);
}

TEST(AddonMeshes, BothVariantsShareTheirGeometry) {
    // The even variant's mirroring comes from how it hangs on the carrier;
    // its panels must lie on the same hinge lines as the odd one's.
    const host::MeshFile odd = LoadMesh("odd"), even = LoadMesh("even");
    // The check is exact: same group count, same vertex count per group, a zero distance between
    // matching vertices, and identical index lists.
    ASSERT_EQ(odd.groups.size(), even.groups.size());
    for (size_t g = 0; g < odd.groups.size(); ++g) {
        ASSERT_EQ(odd.groups[g].vertices.size(), even.groups[g].vertices.size());
        for (size_t i = 0; i < odd.groups[g].vertices.size(); ++i) {
            const VECTOR3 p = odd.groups[g].vertices[i].pos, q = even.groups[g].vertices[i].pos;
            EXPECT_EQ(length(q - p), 0.0) << g << " " << i;
        }
        EXPECT_EQ(odd.groups[g].triangles, even.groups[g].triangles);
    }
}

// Combines the host harness, which gives Create, with the variant name as parameter. Both the mesh
// file and the vessel class are built from that one name.
class DeployedArray : public testing_support::HostTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(DeployedArray, UnfoldsIntoOneWingStandingOnTheBus) {
    const host::MeshFile mesh = LoadMesh(GetParam());
    host::SimVessel &sat = Create("Q1", std::string("quorvane_") + GetParam());
    // Animation 0 at state 1.0 is the deployed array; state 0.0 below is the stowed one.
    ASSERT_TRUE(sat.SetAnimation(0, 1.0));
    std::vector<std::vector<VECTOR3>> deployed(6);
    for (UINT k = 0; k < 6; ++k) {
        // Each panel's vertices are mapped through the transform the vessel gives group k at the
        // current animation state. This puts them in body coordinates before the checks.
        const host::Affine t = sat.GroupTransform(0, k);
        for (const host::MeshVertex &v : mesh.groups[k].vertices) deployed[k].push_back(t.Apply(v.pos));
    }
    // Every panel stands upright (along body y) above the bus, in one line.
    double top = 0;
    for (int k = 0; k < 6; ++k) {
        for (const VECTOR3 &p : deployed[k]) {
            EXPECT_GT(p.y, 0.1) << "panel " << k << " stays clear of the bus";
            EXPECT_NEAR(p.x, -0.83, 0.03) << "panel " << k;
            top = std::max(top, p.y);
        }
    }
    // Six panels stacked upward must reach past 6.0 along y.
    EXPECT_GT(top, 6.0) << "six panels end to end";
    // Neighbours meet: the gap between panel k's highest point and panel
    // k + 1's lowest is less than a centimetre.
    for (int k = 0; k + 1 < 6; ++k) {
        // Sentinels far outside any mesh, so the first point always replaces them.
        double high = -1e9, low = 1e9;
        for (const VECTOR3 &p : deployed[k]) high = std::max(high, p.y);
        for (const VECTOR3 &p : deployed[k + 1]) low = std::min(low, p.y);
        EXPECT_NEAR(high, low, 0.01) << "panels " << k << " and " << k + 1;
    }
    // Stowed, the panels lie flat on the bus.
    ASSERT_TRUE(sat.SetAnimation(0, 0.0));
    // Stowed, each panel's centroid must sit at height 0.1 within 0.03. That is the same height
    // the deployed check requires every panel point to clear.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(sat.GroupTransform(0, k).Apply(Centroid(mesh.groups[k])).y, 0.1, 0.03);
}

// Runs the deployed-array test once for each variant.
INSTANTIATE_TEST_SUITE_P(Variants, DeployedArray, ::testing::Values("odd", "even"));

// One refused mesh: a case name for the test's label, the file text, and a substring the error
// must hold.
struct BadMesh {
    const char *name;
    const char *text;
    const char *message;
};
// Makes gtest print only the case name when a case fails.
void PrintTo(const BadMesh &c, std::ostream *os) { *os << c.name; }

class MeshParsing : public ::testing::TestWithParam<BadMesh> {};

// Only a substring is matched. Cases can therefore give the full "file:line:" prefix or just the
// telling words.
TEST_P(MeshParsing, NamesTheLineOfTheFault) {
    std::string error;
    EXPECT_FALSE(host::MeshFile::Parse("bad.msh", GetParam().text, &error).has_value());
    EXPECT_THAT(error, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MeshParsing,
    ::testing::Values(BadMesh{"no_header", "GROUPS 0\n", "bad.msh:1: a mesh file starts with MSHX1"},
                      BadMesh{"no_geom", "MSHX1\nGROUPS 1\nLABEL a\n", "group 0 has no GEOM line"},
                      BadMesh{"index_out_of_range", "MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0 0 1 0\n1 0 0 0 1 0\n0 0 1 0 1 0\n0 1 3\n",
                              "bad.msh:7: expected three vertex indices below 3"},
                      BadMesh{"bad_vertex", "MSHX1\nGROUPS 1\nGEOM 1 0\n0 0 zero 0 1 0\n", "bad.msh:4: expected a vertex"},
                      BadMesh{"unknown_material", "MSHX1\nGROUPS 1\nMATERIAL 2\nGEOM 0 0\nMATERIALS 0\nTEXTURES 0\n",
                              "names material 2"},
                      BadMesh{"bad_colour",
                              "MSHX1\nGROUPS 0\nMATERIALS 1\nm\nMATERIAL m\n1 1 1 1\n1 1 one 1\n1 1 1 1\n0 0 0 1\nTEXTURES 0\n",
                              "bad.msh:7: expected a colour 'r g b a'"},
                      BadMesh{"specular_power_elsewhere",
                              "MSHX1\nGROUPS 0\nMATERIALS 1\nm\nMATERIAL m\n1 1 1 1 5\n1 1 1 1\n1 1 1 1\n0 0 0 1\nTEXTURES 0\n",
                              "bad.msh:6: expected a colour 'r g b a'"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AddonMeshes, TheLaunchersStageFacesOutwardWithItsNoseAtThePayloadPoint) {
    std::string error;
    auto mesh = host::MeshFile::Load(BuildRoot() + "/Meshes/quorvane/quorvane_launcher.msh", &error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_FALSE(mesh->groups.empty());
    double zMin = 1e9, zMax = -1e9, rMax = 0;
    for (const host::MeshGroup &g : mesh->groups) {
        for (const host::MeshVertex &v : g.vertices) {
            zMin = std::min(zMin, v.pos.z);
            zMax = std::max(zMax, v.pos.z);
            // Radius about the z axis, taken over every vertex of every group.
            rMax = std::max(rMax, std::hypot(v.pos.x, v.pos.y));
        }
        for (size_t t = 0; t < g.triangles.size(); t += 3) {
            const host::MeshVertex &a = g.vertices[g.triangles[t]], &b = g.vertices[g.triangles[t + 1]],
                                   &c = g.vertices[g.triangles[t + 2]];
            EXPECT_GT(dotp(crossp(b.pos - a.pos, c.pos - a.pos), a.normal), 0) << g.label;
        }
    }
    // Exact comparison: the highest z must be 4.5 itself, not merely close.
    EXPECT_EQ(zMax, 4.5) << "the stack hangs on the nose, at the point PAYLOAD";
    EXPECT_LT(zMin, -4.0);
    // The widest radius must be 1.3 to within 1e-6.
    EXPECT_NEAR(rMax, 1.3, 1e-6);
}

}  // namespace
