// A HUD drawing as a picture for the PNG renderer: every text at its pixel
// position (its top left, as the simulator's drawing surface places it) in its
// colour, on the dark of a HUD over empty space, in the same font size as the
// SVG picture of the same drawing.
#ifndef QUORVANE_HOST_PICTURES_HUD_PNG_H
#define QUORVANE_HOST_PICTURES_HUD_PNG_H

#include "api/recording_sketchpad.h"
#include "files/hud_picture.h"
#include "picture.h"

namespace host {

// Texts have the role "hud-text", in the order drawn, placed in the region
// of the window that the picture shows.
Picture HudPicture(const RecordingSketchpad &surface, HudRegion region = HudRegion());

}  // namespace host

#endif
