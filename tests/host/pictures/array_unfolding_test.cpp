// The array unfolding picture: the real meshes posed by the real modules'
// animation, as they hang on the stack. At array state 1 the drawn panels
// span the array's length straight up and mirror between the variants; at 0
// they lie folded flat; every drawing stays in its cell; and triangles are
// painted from back to front.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pictures/array_unfolding.h"
#include "support/host_fixture.h"

namespace {

using host::ArrayCell;
using host::PictureShape;

// The array's length when out: its six panels' widths end to end, as the
// mesh has them stowed (each lies across x).
double ArrayLength(const host::MeshFile &mesh) {
    double total = 0;
    for (int g = 0; g < 6; ++g) {
        double lo = 1e9, hi = -1e9;
        for (const host::MeshVertex &v : mesh.groups[g].vertices) lo = std::min(lo, v.pos.x), hi = std::max(hi, v.pos.x);
        total += hi - lo;
    }
    return total;
}

struct Extent {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    void Add(double x, double y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
};

class ArrayUnfolding : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        poser_ = new host::ArrayPoser;
        std::string error;
        loaded_ = poser_->Load(testing_support::BuildRoot(), &error);
        EXPECT_TRUE(loaded_) << error;
        picture_ = new host::Picture(host::ArrayUnfoldingPicture(*poser_, &cells_));
    }
    static void TearDownTestSuite() {
        delete picture_;
        delete poser_;
        cells_.clear();
    }
    void SetUp() override { ASSERT_TRUE(loaded_); }

    static const ArrayCell &Cell(const std::string &className, const std::string &view, double state) {
        for (const ArrayCell &c : cells_)
            if (c.className == className && c.view == view && c.state == state) return c;
        throw std::runtime_error("no such cell");
    }
    // The pixels the polygons of one role cover within a cell.
    static Extent Drawn(const ArrayCell &cell, const std::string &role) {
        Extent e;
        for (const PictureShape *s : picture_->Shapes(role)) {
            const host::PixelPoint &p = s->points[0];
            if (p.x < cell.left || p.x > cell.right || p.y < cell.top || p.y > cell.bottom) continue;
            for (const host::PixelPoint &q : s->points) e.Add(q.x, q.y);
        }
        return e;
    }

    static host::ArrayPoser *poser_;
    static bool loaded_;
    static host::Picture *picture_;
    static std::vector<ArrayCell> cells_;
};
host::ArrayPoser *ArrayUnfolding::poser_ = nullptr;
bool ArrayUnfolding::loaded_ = false;
host::Picture *ArrayUnfolding::picture_ = nullptr;
std::vector<ArrayCell> ArrayUnfolding::cells_;

TEST_F(ArrayUnfolding, PosesEachVariantOutAsOneWingStraightUpFromItsHinge) {
    for (const char *variant : host::ArrayPoser::kVariants) {
        const double length = ArrayLength(*poser_->Mesh(variant));
        Extent panels;
        double meanX = 0;
        int count = 0;
        for (const host::PosedTriangle &t : poser_->Pose(variant, 1.0)) {
            if (t.group >= 6) continue;
            for (const VECTOR3 &c : t.corners) panels.Add(c.x, c.z), meanX += c.x, ++count;
        }
        // In the stack's axes: up is its z, the hinge line of the first panel
        // 0.83 m from the satellite's origin, toward the stack's centre plane.
        EXPECT_NEAR(panels.maxY - panels.minY, length, 0.01) << variant;
        EXPECT_LT(panels.maxX - panels.minX, 0.02) << variant << ": one flat wing";
        EXPECT_NEAR(meanX / count, std::string(variant) == "quorvane_odd" ? -0.83 : 0.83, 0.01) << variant;
        // Each box is edged along its faces' sides, not across them: four
        // sides to each of six faces.
        std::vector<int> edges(poser_->Mesh(variant)->groups.size(), 0);
        for (const host::PosedTriangle &t : poser_->Pose(variant, 1.0))
            edges[t.group] += t.outline[0] + t.outline[1] + t.outline[2];
        for (size_t g = 0; g < edges.size(); ++g) EXPECT_EQ(edges[g], 24) << variant << " group " << g;
    }
}

TEST_F(ArrayUnfolding, DrawsTheWingOutAlongTheUpAxisAndMirroredBetweenTheVariants) {
    const std::string hinge = host::HingeView().name;
    const ArrayCell &odd = Cell("quorvane_odd", hinge, 1.0), &even = Cell("quorvane_even", hinge, 1.0);
    const double length = ArrayLength(*poser_->Mesh("quorvane_odd"));
    const Extent a = Drawn(odd, "panel"), b = Drawn(even, "panel");
    EXPECT_NEAR(a.maxY - a.minY, length * odd.pxPerMetre, 1.0) << "the array's length, upward";
    EXPECT_NEAR(b.maxY - b.minY, length * even.pxPerMetre, 1.0);
    EXPECT_LT(a.maxX - a.minX, 2.0) << "seen along its hinges, the wing is a line";
    // Mirror images about each satellite's origin: the odd wing on the left.
    const double oddAt = (a.minX + a.maxX) / 2 - odd.origin.x, evenAt = (b.minX + b.maxX) / 2 - even.origin.x;
    EXPECT_LT(oddAt, -10);
    EXPECT_NEAR(oddAt, -evenAt, 1.0);
    EXPECT_NEAR(a.maxY - odd.origin.y, b.maxY - even.origin.y, 1.0);
}

TEST_F(ArrayUnfolding, DrawsTheStowedArrayFlatOnTheBus) {
    const std::string hinge = host::HingeView().name;
    for (const char *variant : host::ArrayPoser::kVariants) {
        const ArrayCell &cell = Cell(variant, hinge, 0.0);
        const Extent panels = Drawn(cell, "panel"), bus = Drawn(cell, "bus");
        EXPECT_LT(panels.maxY - panels.minY, 0.05 * cell.pxPerMetre) << variant << ": six thin panels, stacked";
        EXPECT_LE(panels.maxY, bus.minY + 1) << variant << ": on top of the bus";
        EXPECT_GE(panels.minX, bus.minX - 1) << variant;
        EXPECT_LE(panels.maxX, bus.maxX + 1) << variant;
    }
}

TEST_F(ArrayUnfolding, KeepsEveryDrawingInItsCell) {
    ASSERT_EQ(cells_.size(), 20u) << "two variants, two views, five states";
    for (const ArrayCell &cell : cells_) {
        const Extent e = [&] {
            Extent all = Drawn(cell, "panel");
            const Extent bus = Drawn(cell, "bus");
            all.Add(bus.minX, bus.minY);
            all.Add(bus.maxX, bus.maxY);
            return all;
        }();
        EXPECT_GE(e.minX, cell.left) << cell.className << " " << cell.view << " " << cell.state;
        EXPECT_LE(e.maxX, cell.right) << cell.className << " " << cell.view << " " << cell.state;
        EXPECT_GE(e.minY, cell.top) << cell.className << " " << cell.view << " " << cell.state;
        EXPECT_LE(e.maxY, cell.bottom) << cell.className << " " << cell.view << " " << cell.state;
    }
}

TEST(DrawPosed, PaintsFromBackToFrontAndLeavesOutFacesTurnedAway) {
    // Two squares one behind the other, the near one listed first, and a
    // triangle that faces away from the viewer.
    auto square = [](double depth, int group) {
        std::vector<host::PosedTriangle> two(2);
        const VECTOR3 a = _V(0, depth, 0), b = _V(1, depth, 0), c = _V(1, depth, 1), d = _V(0, depth, 1);
        two[0].corners[0] = a, two[0].corners[1] = b, two[0].corners[2] = c;
        two[1].corners[0] = a, two[1].corners[1] = c, two[1].corners[2] = d;
        for (host::PosedTriangle &t : two) t.normal = _V(0, 1, 0), t.group = group, t.colour = {0.5, 0.5, 0.5};
        return two;
    };
    const host::ViewAxes view = host::HingeView();  // looks along -y: larger y is nearer
    std::vector<host::PosedTriangle> scene = square(2, 7);
    for (const host::PosedTriangle &t : square(-2, 8)) scene.push_back(t);
    host::PosedTriangle away = scene[0];
    away.normal = _V(0, -1, 0);
    away.group = 9;
    scene.push_back(away);
    host::Picture p;
    host::DrawPosed(p, scene, view, {0, 0}, 10);
    std::vector<int> order;
    for (const PictureShape *s : p.Shapes("bus")) order.push_back(s->index);
    EXPECT_THAT(order, ::testing::ElementsAre(8, 8, 7, 7));
}

TEST(ArrayPoserLoad, NamesWhatIsMissing) {
    host::ArrayPoser poser;
    std::string error;
    EXPECT_FALSE(poser.Load("/nonexistent-tree", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("quorvane_stack"));
    EXPECT_TRUE(poser.Pose("quorvane_odd", 1.0).empty());
}

}  // namespace
