// The picture of a deployment: on the left the satellites' tracks in the
// reference orbit's rotating frame (along track against radial, and below it
// along track against cross track), each from its release to a marker where it
// is at the end, coloured by release order; on the right the distance of the
// closest pair over time on a logarithmic scale, and the legend.
#ifndef QUORVANE_HOST_PICTURES_DEPLOYMENT_PICTURE_H
#define QUORVANE_HOST_PICTURES_DEPLOYMENT_PICTURE_H

#include "deployment_tracks.h"
#include "picture.h"

namespace host {

// The colour of the satellite set free in place `order` of `count`: from
// dark blue (first) through green to yellow-orange (last).
Rgb ReleaseOrderColour(int order, int count);

// Shapes by role: "track" (the along-track/radial track of the satellite set
// free in place `index`), "track-end" (its marker), "cross-track" (its
// along-track/cross-track track), "reference" (the reference orbit's origin),
// "closest" (the closest pair's distance), "legend-colour" (a swatch of the
// legend, by release order), plus "title", "axis", "tick", "grid", "label".
Picture DeploymentPicture(const DeploymentTracks &tracks);

}  // namespace host

#endif
