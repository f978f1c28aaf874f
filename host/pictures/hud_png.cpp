/*
 * Turns the texts recorded on a sketchpad into a picture of one window region. Each text is
 * shifted by the region's origin, sized for the surface height, and marked to be placed from its
 * top left in a monospace face.
 */
#include "hud_png.h"

#include "files/hud_picture.h"

namespace host {

namespace {

// The low byte becomes red, bits 8 to 15 green and bits 16 to 23 blue, each scaled from 0..255 to
// 0..1; 0x0000FF gives pure red.
Rgb FromBgr(DWORD bgr) {
    return {(bgr & 0xFF) / 255.0, ((bgr >> 8) & 0xFF) / 255.0, ((bgr >> 16) & 0xFF) / 255.0};
}

}  // namespace

Picture HudPicture(const RecordingSketchpad &surface, HudRegion region) {
    // A region of zero or negative width makes the picture cover the whole surface.
    if (region.width <= 0) region = {0, 0, surface.Width(), surface.Height()};
    Picture p;
    p.width = region.width;
    p.height = region.height;
    p.background = FromBgr(kHudBackground);
    // The font size comes from the whole surface's height, not the region's, so cropping keeps the
    // text size.
    const double font = HudFontPixels(surface.Height());
    for (const RecordingSketchpad::TextDraw &t : surface.Texts()) {
        PictureShape &s = p.Text({static_cast<double>(t.x - region.x), static_cast<double>(t.y - region.y)}, t.text, font, FromBgr(t.color),
                                 TextAnchor::Start, "hud-text");
        s.fromTop = true;
        s.monospace = true;
    }
    return p;
}

}  // namespace host
