// The PNG renderer draws what a picture says: read back, the file has the
// picture's size, its background, and its shapes where they are.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "files/hud_picture.h"
#include "pictures/hud_png.h"
#include "pictures/picture_png.h"
#include "support/host_fixture.h"

namespace {

// Pictures are encoded with EncodePng or written with WritePng, then decoded again through cairo's
// PNG stream reader: PngReader holds the bytes and a read offset, and ReadPng, its callback, hands
// them out in order. Each decoded surface is flushed before PixelAt reads its raw data and
// destroyed afterwards, and the tests compare sampled pixels with the shapes and HUD text that
// were drawn. The last test covers writing a file and the errors for a missing folder and an
// unsized picture.
struct PngReader {
    const std::string *data;
    size_t at = 0;
};

cairo_status_t ReadPng(void *closure, unsigned char *out, unsigned int length) {
    PngReader &r = *static_cast<PngReader *>(closure);
    // A request past the end is a read error rather than a short read, so a truncated PNG fails to
    // decode instead of reading beyond the string.
    if (r.at + length > r.data->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r.data->data() + r.at, length);
    r.at += length;
    return CAIRO_STATUS_SUCCESS;
}

// The colour at a pixel as 0xRRGGBB.
unsigned PixelAt(cairo_surface_t *s, int x, int y) {
    // Rows are stride bytes apart, which can be more than 4 * width, so the row start uses the
    // stride.
    const unsigned char *row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    std::uint32_t pixel;
    // memcpy reads the 32-bit word without assuming alignment; cairo stores the pixel as a
    // native-endian word with alpha in the top byte, which the mask drops.
    std::memcpy(&pixel, row + 4 * x, 4);
    return pixel & 0xFFFFFF;
}

TEST(PngRenderer, DrawsThePicturesShapesWhereTheyAre) {
    host::Picture p;
    p.width = 60;
    p.height = 40;
    p.background = {1, 1, 1};
    // The square runs from 10 to 30 on both axes, the disc has radius 6 at 45, 20, and the line is
    // 2 pixels wide along y = 38; each is sampled below.
    p.Polygon({{10, 10}, {30, 10}, {30, 30}, {10, 30}}, {1, 0, 0});
    p.Disc({45, 20}, 6, {0, 0, 1});
    p.Line({0, 38}, {60, 38}, {0, 1, 0}, 2);
    std::string png, error;
    ASSERT_TRUE(host::EncodePng(p, &png, &error)) << error;
    // The eight-byte PNG signature.
    ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);

    PngReader reader{&png};
    cairo_surface_t *s = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    // cairo needs a flush before the surface's data is read directly.
    cairo_surface_flush(s);
    EXPECT_EQ(cairo_image_surface_get_width(s), 60);
    EXPECT_EQ(cairo_image_surface_get_height(s), 40);
    // 20, 20 lies well inside the 10 to 30 square.
    EXPECT_EQ(PixelAt(s, 20, 20), 0xFF0000u) << "inside the square";
    EXPECT_EQ(PixelAt(s, 45, 20), 0x0000FFu) << "the disc's centre";
    EXPECT_EQ(PixelAt(s, 30, 38), 0x00FF00u) << "on the line";
    // 5, 5 lies outside every shape, so it keeps the white background.
    EXPECT_EQ(PixelAt(s, 5, 5), 0xFFFFFFu) << "the background";
    cairo_surface_destroy(s);
}

TEST(PngRenderer, DrawsAHudTextBelowAndRightOfItsTopLeftCorner) {
    host::RecordingSketchpad surface(200, 100);
    surface.SetTextColor(0x66FF66);
    surface.Text(40, 30, "NumPad", 6);
    std::string png, error;
    ASSERT_TRUE(host::EncodePng(host::HudPicture(surface), &png, &error)) << error;
    PngReader reader{&png};
    cairo_surface_t *s = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(s);
    // 1000 and -1 lie outside the 200 by 100 image, so the first drawn pixel replaces them.
    int minX = 1000, minY = 1000, maxY = -1, green = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const unsigned p = PixelAt(s, x, y);
            if (p == 0x0a0f0au) continue;  // the HUD's background
            minX = std::min(minX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            // Only a green byte above 0x80 counts as light green, but any pixel that differs from
            // the background still widens the bounds.
            if (((p >> 8) & 0xFF) > 0x80) ++green;
        }
    cairo_surface_destroy(s);
    EXPECT_GT(green, 20) << "the text is drawn, light green";
    EXPECT_GE(minX, 40);
    EXPECT_GE(minY, 30) << "nothing above the text's top";
    // Allows two pixels beyond one line of HudFontPixels(100) below the text's top at y = 30.
    EXPECT_LE(maxY, 30 + host::HudFontPixels(100) + 2) << "within one line's height";
}

TEST(PngRenderer, WritesTheFileWholeOrNotAtAll) {
    testing_support::ScratchDirectory scratch;
    host::Picture p;
    p.width = 8;
    p.height = 8;
    std::string error;
    ASSERT_TRUE(host::WritePng(p, "small.png", &error)) << error;
    std::ifstream in("small.png", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().compare(0, 4, "\x89PNG"), 0);
    // Without its folder the write fails, and the error names the path.
    EXPECT_FALSE(host::WritePng(p, "nodir/small.png", &error));
    EXPECT_NE(error.find("nodir/small.png"), std::string::npos) << error;
    host::Picture empty;
    // A default Picture has no size, so encoding fails with this message.
    EXPECT_FALSE(host::EncodePng(empty, nullptr, &error));
    EXPECT_EQ(error, "a picture needs a size");
}

}  // namespace
