// The HUD as a PNG picture: the same texts as the SVG picture, each from its
// top left at its pixel position, in its colour and the SVG's font size; and
// which file names ask for a PNG.
#include <gtest/gtest.h>

#include "files/hud_picture.h"
#include "pictures/hud_png.h"
#include "pictures/picture_png.h"

namespace {

// Each test records text calls on a RecordingSketchpad, where SetTextColor sets the colour for the
// Text calls that follow it. The test then hands the surface to HudPicture and reads the resulting
// Picture's "hud-text" shapes in the order the texts were drawn. Passing a HudRegion crops the
// picture to part of the window. A table of names, printed through PrintTo, drives IsPngName.
TEST(HudPicture, PlacesEachTextFromItsTopLeftInItsColour) {
    host::RecordingSketchpad surface(1280, 720);
    surface.SetTextColor(0x66FF66);
    surface.Text(210, 75, "Available dV 2192.64 m/s", 24);
    surface.SetTextColor(0x0000FF);  // 0xBBGGRR: red
    surface.Text(210, 90, "K = Nadir Pointing", 18);
    const host::Picture p = host::HudPicture(surface);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    const std::vector<const host::PictureShape *> texts = p.Shapes("hud-text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "Available dV 2192.64 m/s");
    EXPECT_EQ(texts[0]->points[0].x, 210);
    EXPECT_EQ(texts[0]->points[0].y, 75);
    EXPECT_TRUE(texts[0]->fromTop);
    // The size given to Text (24 here) is not what the shape carries: its width holds
    // HudFontPixels of the window's 720-pixel height.
    EXPECT_EQ(texts[0]->width, host::HudFontPixels(720)) << "the SVG picture's font size";
    // Read as 0xBBGGRR, 0x66FF66 has red 0x66, so r is 0x66/255 (about 0.4), and its green 0xFF
    // gives 1.0.
    EXPECT_DOUBLE_EQ(texts[0]->colour.r, 0x66 / 255.0);
    EXPECT_DOUBLE_EQ(texts[0]->colour.g, 1.0);
    // 0x0000FF puts 0xFF in the red byte and 0 in the blue one, so r is 1.0 and b is 0.0.
    EXPECT_DOUBLE_EQ(texts[1]->colour.r, 1.0);
    EXPECT_DOUBLE_EQ(texts[1]->colour.b, 0.0);
}

TEST(HudPicture, APartOfTheWindowIsThatPartsSizeWithItsTextsMovedIn) {
    host::RecordingSketchpad surface(1280, 720);
    surface.SetTextColor(0x66FF66);
    surface.Text(210, 75, "Available dV 2192.64 m/s", 24);
    // The picture is 280 by 80 from 200, 65, so the text drawn at 210, 75 lands at 210 - 200 = 10
    // and 75 - 65 = 10.
    const host::Picture p = host::HudPicture(surface, host::HudRegion{200, 65, 280, 80});
    EXPECT_EQ(p.width, 280);
    EXPECT_EQ(p.height, 80);
    const std::vector<const host::PictureShape *> texts = p.Shapes("hud-text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->points[0].x, 10);
    EXPECT_EQ(texts[0]->points[0].y, 10);
    // The font still follows the full 720-pixel window, not the region's 80-pixel height.
    EXPECT_EQ(texts[0]->width, host::HudFontPixels(720)) << "the window's text size";
}

struct NameCase {
    const char *name;
    bool png;
};
// Quotes the name so gtest's output shows the empty case as ''.
void PrintTo(const NameCase &c, std::ostream *os) { *os << "'" << c.name << "'"; }

class PngNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PngNames, EndInPng) { EXPECT_EQ(host::IsPngName(GetParam().name), GetParam().png) << GetParam().name; }

// The cases show that the check ignores case, accepts a bare ".png", needs the dot and looks only
// at the last extension; an empty name is not a PNG.
INSTANTIATE_TEST_SUITE_P(Table, PngNames,
                         ::testing::Values(NameCase{"hud.png", true}, NameCase{"out/HUD.PNG", true},
                                           NameCase{".png", true}, NameCase{"hud.svg", false},
                                           NameCase{"png", false}, NameCase{"hud.png.svg", false},
                                           NameCase{"", false}));

}  // namespace
