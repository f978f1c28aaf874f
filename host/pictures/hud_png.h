// A HUD drawing as a picture for the PNG renderer: every text at its pixel
// position (its top left, as the simulator's drawing surface places it) in its
// colour, on the dark of a HUD over empty space, in the same font size as the
// SVG picture of the same drawing.
#ifndef QUORVANE_HOST_PICTURES_HUD_PNG_H
#define QUORVANE_HOST_PICTURES_HUD_PNG_H

#include "api/recording_sketchpad.h"
#include "picture.h"

namespace host {

// Texts have the role "hud-text", in the order drawn.
Picture HudPicture(const RecordingSketchpad &surface);

}  // namespace host

#endif
