// A picture of a HUD drawing: every text drawn on a recording drawing surface,
// at its pixel position and in its colour, on a dark background, as SVG.
#ifndef QUORVANE_HOST_FILES_HUD_PICTURE_H
#define QUORVANE_HOST_FILES_HUD_PICTURE_H

#include <string>

#include "api/recording_sketchpad.h"

namespace host {

// The part of the HUD's window that a picture shows [pixel]; the whole window
// when it is 0 wide.
struct HudRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

// The texts keep their positions in the window; the picture shows the region.
std::string HudPictureSvg(const RecordingSketchpad &surface, HudRegion region = HudRegion());

// The dark of a HUD over empty space, 0xBBGGRR.
constexpr DWORD kHudBackground = 0x0a0f0a;
// The height of the HUD's text on a HUD of this height [pixel].
int HudFontPixels(int hudHeight);

// A drawing colour 0xBBGGRR as the web's "#RRGGBB".
std::string WebColor(DWORD bgr);

}  // namespace host

#endif
