// The deployment picture shows what the tracks hold: one track per satellite
// in release order, each in its release order's colour and ending at its
// marker, inside the plot; the closest pair on a logarithmic scale; a legend
// naming the first and the last.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "deployment_run.h"
#include "pictures/deployment_picture.h"

namespace {

// Each channel must agree within 1e-12, so colours worked out the same way on both sides match
// despite rounding.
bool SameColour(const host::Rgb &a, const host::Rgb &b) {
    return std::abs(a.r - b.r) < 1e-12 && std::abs(a.g - b.g) < 1e-12 && std::abs(a.b - b.b) < 1e-12;
}

// The deployment is run once per suite, with a step of 1 s up to 600 s, and one picture is drawn
// from its tracks; every test reads them both. The picture is drawn even when the run stopped with
// an error, so each test first asserts that error is empty.
class DeploymentPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = new testing_support::DeploymentRun("1", "600");
        picture_ = new host::Picture(host::DeploymentPicture(run_->tracks));
    }
    static void TearDownTestSuite() {
        delete picture_;
        delete run_;
    }
    static testing_support::DeploymentRun *run_;
    static host::Picture *picture_;
};
testing_support::DeploymentRun *DeploymentPictureTest::run_ = nullptr;
host::Picture *DeploymentPictureTest::picture_ = nullptr;

TEST_F(DeploymentPictureTest, DrawsOneTrackPerSatelliteInReleaseOrderAndColour) {
    ASSERT_EQ(run_->error, "");
    const std::vector<const host::PictureShape *> tracks = picture_->Shapes("track");
    // The reference stack releases 60 satellites; the shape at position k must carry index k and
    // release order k's colour.
    ASSERT_EQ(tracks.size(), 60u);
    for (int k = 0; k < 60; ++k) {
        EXPECT_EQ(tracks[k]->index, k) << "painted in release order";
        EXPECT_TRUE(SameColour(tracks[k]->colour, host::ReleaseOrderColour(k, 60))) << k;
        EXPECT_EQ(tracks[k]->points.size(), run_->tracks.Tracks()[k].points.size()) << k;
    }
    // The scale runs from one end to the other: first and last differ clearly.
    const host::Rgb first = host::ReleaseOrderColour(0, 60), last = host::ReleaseOrderColour(59, 60);
    // The summed difference over the three channels must exceed 1.0, so the first and last colours
    // are far apart.
    EXPECT_GT(std::abs(first.r - last.r) + std::abs(first.g - last.g) + std::abs(first.b - last.b), 1.0);
    EXPECT_EQ(picture_->Shapes("cross-track").size(), 60u);
    EXPECT_EQ(picture_->Shapes("legend-colour").size(), 60u);
}

TEST_F(DeploymentPictureTest, EndsEachTrackAtItsMarkerInsideThePicture) {
    ASSERT_EQ(run_->error, "");
    const std::vector<const host::PictureShape *> tracks = picture_->Shapes("track"), ends = picture_->Shapes("track-end");
    ASSERT_EQ(ends.size(), tracks.size());
    for (size_t k = 0; k < tracks.size(); ++k) {
        EXPECT_EQ(ends[k]->index, static_cast<int>(k));
        // Each marker sits exactly on its track's last point.
        EXPECT_DOUBLE_EQ(ends[k]->points[0].x, tracks[k]->points.back().x);
        EXPECT_DOUBLE_EQ(ends[k]->points[0].y, tracks[k]->points.back().y);
        for (const host::PixelPoint &p : tracks[k]->points) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, picture_->width);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, picture_->height);
        }
    }
    // The plot of the orbit plane keeps the shape: its scales are equal. The
    // reference sits at the origin; the first satellite is the highest at the end.
    const host::PixelPoint origin = picture_->Shapes("reference").front()->points[0];
    const host::OrbitFramePosition &end = run_->tracks.Tracks().front().points.back();
    const host::PixelPoint at = ends.front()->points[0];
    // Pixels per metre are equal on both axes: the along-track offset grows to the right, and the
    // radial offset upward, which is a smaller pixel y, hence origin.y minus at.y.
    EXPECT_NEAR((at.x - origin.x) / end.alongTrack, (origin.y - at.y) / end.radial, 1e-9);
    // A smaller pixel y is higher, so the first satellite's marker has the smallest y of all the
    // markers.
    for (const host::PictureShape *e : ends) EXPECT_LE(at.y, e->points[0].y);
}

TEST_F(DeploymentPictureTest, DrawsTheClosestPairOnALogarithmicScale) {
    ASSERT_EQ(run_->error, "");
    const std::vector<const host::PictureShape *> closest = picture_->Shapes("closest");
    ASSERT_EQ(closest.size(), 1u);
    const std::vector<host::ClosestPairSample> &samples = run_->tracks.ClosestPair();
    ASSERT_EQ(closest[0]->points.size(), samples.size());
    // Equal ratios of distance are equal heights.
    const size_t a = 0, b = samples.size() / 2, c = samples.size() - 1;
    // Pixels per decade between the first and middle samples and between the middle and last must
    // agree, which holds only on a logarithmic scale.
    const double perDecadeAB = (closest[0]->points[a].y - closest[0]->points[b].y) / std::log10(samples[b].distance / samples[a].distance);
    const double perDecadeBC = (closest[0]->points[b].y - closest[0]->points[c].y) / std::log10(samples[c].distance / samples[b].distance);
    EXPECT_NEAR(perDecadeAB, perDecadeBC, 1e-6);
    // Positive means a larger distance is drawn with a smaller y, that is, higher.
    EXPECT_GT(perDecadeAB, 0) << "farther is higher";
}

TEST_F(DeploymentPictureTest, NamesTheFirstAndTheLastInItsLegend) {
    ASSERT_EQ(run_->error, "");
    std::vector<std::string> texts;
    for (const host::PictureShape *s : picture_->Shapes("legend")) texts.push_back(s->text);
    // With 60 satellites, QS-00 is the first released and QS-59 the last.
    EXPECT_THAT(texts, ::testing::Contains("QS-00 (first)"));
    EXPECT_THAT(texts, ::testing::Contains("QS-59 (last)"));
    std::vector<std::string> labels;
    for (const host::PictureShape *s : picture_->Shapes("label")) labels.push_back(s->text);
    EXPECT_THAT(labels, ::testing::Contains(::testing::HasSubstr("along track [m]")));
    EXPECT_THAT(labels, ::testing::Contains(::testing::HasSubstr("radial [m]")));
    EXPECT_THAT(labels, ::testing::Contains(::testing::HasSubstr("cross track [m]")));
}

// Tracks with no release give a picture with no tracks and a single title that says so.
TEST(DeploymentPictureWithoutRelease, SaysSo) {
    const host::DeploymentTracks none;
    const host::Picture p = host::DeploymentPicture(none);
    EXPECT_TRUE(p.Shapes("track").empty());
    ASSERT_EQ(p.Shapes("title").size(), 1u);
    EXPECT_EQ(p.Shapes("title")[0]->text, "No stack set satellites free in this run");
}

}  // namespace
