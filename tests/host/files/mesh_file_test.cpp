// The mesh reader: what it refuses, and how it says so.
#include "files/mesh_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

struct RefusedMesh {
    const char *name;
    const char *text;
    const char *error;
};
void PrintTo(const RefusedMesh &c, std::ostream *os) { *os << c.name; }

// Each case must fail to parse and give exactly the expected message, file name and line included.
class RefusedMeshes : public ::testing::TestWithParam<RefusedMesh> {};

// In the table, lines of only CR, form feed, vertical tab or tab are skipped, so the parser runs
// past them and reports the next thing it lacks. In the last case, GEOM 1 1 declares one vertex,
// so index 1 is out of range.
TEST_P(RefusedMeshes, NameTheLineAndWhatWasExpected) {
    std::string error;
    EXPECT_FALSE(host::MeshFile::Parse("m.msh", GetParam().text, &error));
    EXPECT_EQ(error, GetParam().error);
}

// Lines of nothing but white space (any of it) are blank wherever they stand.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedMeshes,
    ::testing::Values(
        RefusedMesh{"carriage_returns_in_a_group", "MSHX1\nGROUPS 1\n\r\r\n", "m.msh:3: group 0 has no GEOM line"},
        RefusedMesh{"form_feed_among_materials", "MSHX1\nGROUPS 0\nMATERIALS 1\n\f\n", "m.msh:4: missing material names"},
        RefusedMesh{"vertical_tab_among_textures", "MSHX1\nGROUPS 0\nMATERIALS 0\nTEXTURES 1\n\v\n",
                    "m.msh:5: missing texture names"},
        RefusedMesh{"no_header", "\n\t\n", "m.msh:2: a mesh file starts with MSHX1"},
        RefusedMesh{"triangle_beyond_the_vertices", "MSHX1\nGROUPS 1\nGEOM 1 1\n0 0 0 0 0 1\n0 0 1\n",
                    "m.msh:5: expected three vertex indices below 1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MeshFile, BlankLinesOfAnyWhiteSpaceAreSkipped) {
    std::string error;
    // A CR LF after the header, and blank lines of CR, form feed, vertical tab, spaces and tabs,
    // are all skipped between the counts and their lists.
    const auto mesh = host::MeshFile::Parse(
        "m.msh", "MSHX1\r\n\f\nGROUPS 1\n\v\nGEOM 3 1\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n\r\n0 1 2\n"
                 "MATERIALS 0\n \t\r\nTEXTURES 0\n",
        &error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->groups.size(), 1u);
    // GEOM 3 1 declares three vertices and one triangle. The test expects triangles to hold that
    // triangle's three indices, hence a size of 3.
    EXPECT_EQ(mesh->groups[0].triangles.size(), 3u);
}

}  // namespace
