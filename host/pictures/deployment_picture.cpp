/*
 * Draws the deployment picture: two panels of the satellites' tracks relative to the stack's
 * orbit, a logarithmic plot of the closest pair's distance over time, and a legend coloured by
 * release order. DeploymentPicture drives the layout. It measures and pads the data's extent,
 * fixes each panel's scales, and then calls the helpers. Ticks and grids are drawn first, then
 * tracks and markers, then frames and labels, so later shapes lie over earlier ones. Panel and
 * Scale carry the mapping from data to pixels that every helper shares. ReleaseOrderColour gives
 * each release position one colour, used by both the tracks and the legend's bar.
 */
#include "deployment_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace host {

namespace {

const int kWidth = 1400, kHeight = 720;  // [px]
const Rgb kInk{0.1, 0.1, 0.12};
const Rgb kGrid{0.88, 0.89, 0.91};
const double kTextSize = 13, kTitleSize = 18;  // [px]

// One axis of a plot: data from lo to hi drawn from pixel p0 to p1.
struct Scale {
    double lo = 0, hi = 1;
    double p0 = 0, p1 = 1;
    bool log = false;

    double Px(double v) const {
        // Maps lo to p0 and hi to p1, linearly or in log10 space. p0 may exceed p1, which is how
        // vertical axes put larger values higher: with lo 0, hi 10, p0 470 and p1 70, the value 5
        // lands at 270. A log scale needs a positive lo and hi, and every scale needs lo different
        // from hi.
        const double f = log ? (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo)) : (v - lo) / (hi - lo);
        return p0 + f * (p1 - p0);
    }
};

struct Panel {
    double left, top, right, bottom;  // [px]
    Scale x, y;
    PixelPoint At(double u, double v) const { return {x.Px(u), y.Px(v)}; }
};

// A round step (1, 2 or 5 times a power of ten) that cuts a range into at
// most about `count` parts.
double NiceStep(double range, int count) {
    // A range of 37 cut into 8 parts gives a raw step of 4.625 and a magnitude of 1, and 5 is the
    // first of 1, 2 and 5 to reach it. A raw step of 7 passes all three and gets 10.
    const double raw = range / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * magnitude >= raw) return f * magnitude;
    return 10 * magnitude;
}

std::string Number(double v, double step) {
    // The number of decimals follows the step: a step of 0.05 gives ceil(1.30) = 2, and a step of
    // 0.1 gives 1, where the small subtraction keeps rounding from making it 2. Values within a
    // millionth of a step of zero print as 0, so no "-0.00" appears.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(v) < step * 1e-6 ? 0.0 : v);
    return text;
}

// Widens [lo, hi] by a margin on each side; a range without extent gets one.
void Pad(double &lo, double &hi, double fraction) {
    // An inverted range is caught here too. A flat range at 0 becomes [-1, 1], and one at 50
    // becomes [45, 55].
    if (!(hi > lo)) {
        const double half = std::max(1.0, std::abs(lo) * 0.1);
        lo -= half;
        hi += half;
        return;
    }
    // Each side grows by the fraction of the width: [0, 100] with 0.05 becomes [-5, 105].
    const double margin = (hi - lo) * fraction;
    lo -= margin;
    hi += margin;
}

void Frame(Picture &p, const Panel &panel) {
    p.Polyline({{panel.left, panel.top}, {panel.right, panel.top}, {panel.right, panel.bottom},
                {panel.left, panel.bottom}, {panel.left, panel.top}},
               kInk, 1, "axis");
}

// Grid lines and labelled ticks at round values of a linear axis.
void LinearTicks(Picture &p, const Panel &panel, bool horizontal, int count) {
    const Scale &s = horizontal ? panel.x : panel.y;
    const double step = NiceStep(s.hi - s.lo, count);
    // Starts at the first multiple of the step at or above lo. The 1e-9 slack keeps a bound that
    // is itself a multiple, such as 40 with a step of 20, from being skipped by rounding at either
    // end.
    for (double v = std::ceil(s.lo / step - 1e-9) * step; v <= s.hi + step * 1e-9; v += step) {
        const double at = s.Px(v);
        if (horizontal) {
            p.Line({at, panel.top}, {at, panel.bottom}, kGrid, 1, "grid");
            p.Line({at, panel.bottom}, {at, panel.bottom + 5}, kInk, 1, "tick");
            p.Text({at, panel.bottom + 19}, Number(v, step), kTextSize, kInk, TextAnchor::Middle, "tick");
        } else {
            p.Line({panel.left, at}, {panel.right, at}, kGrid, 1, "grid");
            p.Line({panel.left - 5, at}, {panel.left, at}, kInk, 1, "tick");
            p.Text({panel.left - 8, at + 4.5}, Number(v, step), kTextSize, kInk, TextAnchor::End, "tick");
        }
    }
}

// Decades labelled, and the values between them marked, on a vertical
// logarithmic axis.
void LogTicks(Picture &p, const Panel &panel) {
    const Scale &s = panel.y;
    // Walks the decades from the one holding lo up to the last power of ten not above hi, and
    // marks 1 to 9 times each. Only the powers themselves get a grid line and a label, written
    // with %g so that 0.1 and 1000 read plainly.
    for (int e = static_cast<int>(std::floor(std::log10(s.lo) + 1e-9)); std::pow(10.0, e) <= s.hi * (1 + 1e-9); ++e) {
        for (int m = 1; m < 10; ++m) {
            const double v = m * std::pow(10.0, e);
            if (v < s.lo * (1 - 1e-9) || v > s.hi * (1 + 1e-9)) continue;
            const double at = s.Px(v);
            if (m == 1) {
                p.Line({panel.left, at}, {panel.right, at}, kGrid, 1, "grid");
                p.Line({panel.left - 6, at}, {panel.left, at}, kInk, 1, "tick");
                char text[32];
                std::snprintf(text, sizeof text, "%g", v);
                p.Text({panel.left - 9, at + 4.5}, text, kTextSize, kInk, TextAnchor::End, "tick");
            } else {
                p.Line({panel.left - 3, at}, {panel.left, at}, kInk, 1, "tick");
            }
        }
    }
}

void AxisLabels(Picture &p, const Panel &panel, const std::string &x, const std::string &y, double yLabelLeft) {
    if (!x.empty())
        p.Text({(panel.left + panel.right) / 2, panel.bottom + 38}, x, kTextSize, kInk, TextAnchor::Middle, "label");
    // The label is turned to run up the side of the panel.
    PictureShape &label = p.Text({yLabelLeft, (panel.top + panel.bottom) / 2}, y, kTextSize, kInk, TextAnchor::Middle, "label");
    label.vertical = true;
}

void PanelTitle(Picture &p, const Panel &panel, const std::string &text) {
    p.Text({panel.left, panel.top - 9}, text, kTextSize + 1, kInk, TextAnchor::Start, "title").bold = true;
}

std::string Seconds(double t) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s", t);
    return text;
}

// The end of the run: the latest time any track reaches.
double EndTime(const DeploymentTracks &tracks) {
    // Starts from the release time, so that a run with no samples still has an end.
    double end = tracks.ReleaseTime();
    for (const SatelliteTrack &t : tracks.Tracks())
        if (!t.times.empty()) end = std::max(end, t.times.back());
    for (const ClosestPairSample &c : tracks.ClosestPair()) end = std::max(end, c.time);
    return end;
}

void DrawTracks(Picture &p, const DeploymentTracks &tracks, const Panel &orbitPlane, const Panel &crossTrack) {
    const int count = static_cast<int>(tracks.Tracks().size());
    // Tracks are drawn in release order, so later satellites' lines lie over earlier ones. Each
    // track's points are plotted along track against radial in one panel and against cross track
    // in the other.
    for (int order = 0; order < count; ++order) {
        const SatelliteTrack &track = tracks.Tracks()[order];
        std::vector<PixelPoint> inPlane, across;
        for (const OrbitFramePosition &q : track.points) {
            inPlane.push_back(orbitPlane.At(q.alongTrack, q.radial));
            across.push_back(crossTrack.At(q.alongTrack, q.crossTrack));
        }
        const Rgb colour = ReleaseOrderColour(order, count);
        p.Polyline(inPlane, colour, 1.5, "track", order);
        p.Polyline(across, colour, 1.5, "cross-track", order);
    }
    // The markers above every track, so that none hides another's end.
    for (int order = 0; order < count; ++order) {
        const SatelliteTrack &track = tracks.Tracks()[order];
        if (track.points.empty()) continue;
        const OrbitFramePosition &end = track.points.back();
        const Rgb colour = ReleaseOrderColour(order, count);
        // In the orbit plane, a dark disc of radius 4.5 sits under the coloured one of 3.5 to give
        // it a rim; the cross-track end has no rim.
        p.Disc(orbitPlane.At(end.alongTrack, end.radial), 4.5, kInk, "track-end-rim", order);
        p.Disc(orbitPlane.At(end.alongTrack, end.radial), 3.5, colour, "track-end", order);
        p.Disc(crossTrack.At(end.alongTrack, end.crossTrack), 3.5, colour, "cross-track-end", order);
    }
    // A ring at the origin of both panels marks where the reference orbit is.
    for (const Panel *panel : {&orbitPlane, &crossTrack}) p.Ring(panel->At(0, 0), 6, kInk, 2, "reference");
}

void DrawClosestPair(Picture &p, const DeploymentTracks &tracks, Panel &panel) {
    // Only positive distances count, since a log axis cannot show zero; with none, the axis falls
    // back to 0.1 to 10 m.
    double lo = std::numeric_limits<double>::infinity(), hi = 0;
    for (const ClosestPairSample &c : tracks.ClosestPair()) {
        if (!(c.distance > 0)) continue;
        lo = std::min(lo, c.distance);
        hi = std::max(hi, c.distance);
    }
    if (!(hi > 0)) lo = 0.1, hi = 10;
    // The axis snaps outward to whole decades: distances from 0.3 to 42 give 0.1 to 100. The 1e-9
    // lifts an exact power one decade, so a maximum of exactly 100 gives 1000. Bottom and top are
    // swapped so that larger distances plot higher.
    panel.y = {std::pow(10.0, std::floor(std::log10(lo))), std::pow(10.0, std::ceil(std::log10(hi) + 1e-9)), panel.bottom,
               panel.top, true};
    const double end = EndTime(tracks);
    // Time runs from 0 to 2% past the end, and an end of 0 gives a 0 to 1 s axis.
    panel.x = {0, end > 0 ? end * 1.02 : 1.0, panel.left, panel.right};
    LinearTicks(p, panel, true, 6);
    LogTicks(p, panel);
    std::vector<PixelPoint> line;
    for (const ClosestPairSample &c : tracks.ClosestPair())
        if (c.distance > 0) line.push_back(panel.At(c.time, c.distance));
    p.Polyline(line, {0.75, 0.2, 0.15}, 1.5, "closest");
    Frame(p, panel);
    PanelTitle(p, panel, "Distance of the closest pair of free satellites");
    AxisLabels(p, panel, "time since the scenario's start [s]", "distance [m] (logarithmic)", panel.left - 52);
}

void DrawLegend(Picture &p, const DeploymentTracks &tracks, double left, double top, double right) {
    const int count = static_cast<int>(tracks.Tracks().size());
    p.Text({left, top}, "Colour: order of release", kTextSize, kInk, TextAnchor::Start, "legend").bold = true;
    // Each release order gets an equal slice of the bar, and the half-pixel overlap closes the
    // seams between slices. With no tracks, the width is divided by 1 and no slices are drawn.
    const double barTop = top + 10, barHeight = 16, width = (right - left) / std::max(count, 1);
    for (int order = 0; order < count; ++order) {
        const double x = left + order * width;
        p.Polygon({{x, barTop}, {x + width + 0.5, barTop}, {x + width + 0.5, barTop + barHeight}, {x, barTop + barHeight}},
                  ReleaseOrderColour(order, count), "legend-colour", order);
    }
    if (count > 0) {
        p.Text({left, barTop + barHeight + 16}, tracks.Tracks().front().name + " (first)", kTextSize, kInk,
               TextAnchor::Start, "legend");
        p.Text({right, barTop + barHeight + 16}, tracks.Tracks().back().name + " (last)", kTextSize, kInk,
               TextAnchor::End, "legend");
    }
    double y = barTop + barHeight + 44;
    // The key's sample colours come from a count of 2, so order 0 and order 1 take the first and
    // last anchors.
    p.Line({left + 2, y - 4}, {left + 26, y - 4}, ReleaseOrderColour(0, 2), 1.5, "legend");
    p.Text({left + 36, y}, "a satellite's track from its release on", kTextSize, kInk, TextAnchor::Start, "legend");
    y += 22;
    p.Disc({left + 14, y - 4}, 4.5, kInk, "legend");
    p.Disc({left + 14, y - 4}, 3.5, ReleaseOrderColour(1, 2), "legend");
    p.Text({left + 36, y}, "where it is at the end, t = " + Seconds(EndTime(tracks)), kTextSize, kInk,
           TextAnchor::Start, "legend");
    y += 22;
    p.Ring({left + 14, y - 4}, 6, kInk, 2, "legend");
    p.Text({left + 36, y},
           "the reference: " + tracks.StackName() + "'s orbit from its release at t = " + Seconds(tracks.ReleaseTime()),
           kTextSize, kInk, TextAnchor::Start, "legend");
}

}  // namespace

Rgb ReleaseOrderColour(int order, int count) {
    // Anchors of a perceptually even scale from dark blue to orange, bright
    // enough at its end to stand out on white.
    static const Rgb kAnchors[] = {{0.19, 0.07, 0.45}, {0.15, 0.30, 0.60}, {0.10, 0.50, 0.58},
                                   {0.20, 0.65, 0.40}, {0.60, 0.72, 0.15}, {0.93, 0.60, 0.05}};
    // The orders spread evenly over the five gaps between the six anchors. With 11 satellites,
    // order 3 gives f 0.3 and at 1.5, which mixes the second and third anchors half and half.
    // Capping i lets the last order land on the final anchor with a weight of 1 instead of
    // indexing past the table. A single satellite gets the first anchor.
    const int last = static_cast<int>(sizeof kAnchors / sizeof kAnchors[0]) - 1;
    const double f = count > 1 ? static_cast<double>(order) / (count - 1) : 0.0;
    const double at = std::clamp(f, 0.0, 1.0) * last;
    const int i = std::min(static_cast<int>(at), last - 1);
    return Mix(kAnchors[i], kAnchors[i + 1], at - i);
}

Picture DeploymentPicture(const DeploymentTracks &tracks) {
    Picture p;
    p.width = kWidth;
    p.height = kHeight;
    const int count = static_cast<int>(tracks.Tracks().size());
    // Without a release there is nothing to plot, so the picture holds only a centred message.
    if (!tracks.HasRelease()) {
        p.Text({kWidth / 2.0, kHeight / 2.0}, "No stack set satellites free in this run", kTitleSize, kInk,
               TextAnchor::Middle, "title");
        return p;
    }
    p.Text({90, 30},
           "Deployment: " + std::to_string(count) + " satellites set free by " + tracks.StackName() + " at t = " +
               Seconds(tracks.ReleaseTime()) + ", relative to its orbit",
           kTitleSize, kInk, TextAnchor::Start, "title")
        .bold = true;

    // The data's extent, the reference's origin included.
    double aLo = 0, aHi = 0, rLo = 0, rHi = 0, cLo = 0, cHi = 0;
    // Starting every bound at 0 keeps the reference's origin inside both panels.
    for (const SatelliteTrack &t : tracks.Tracks())
        for (const OrbitFramePosition &q : t.points) {
            aLo = std::min(aLo, q.alongTrack), aHi = std::max(aHi, q.alongTrack);
            rLo = std::min(rLo, q.radial), rHi = std::max(rHi, q.radial);
            cLo = std::min(cLo, q.crossTrack), cHi = std::max(cHi, q.crossTrack);
        }
    Pad(aLo, aHi, 0.05);
    Pad(rLo, rHi, 0.06);
    Pad(cLo, cHi, 0.15);

    // In the orbit plane both axes have the same scale, so that the shape of
    // the spread is true.
    Panel orbitPlane{90, 70, 760, 470, {}, {}};
    const double w = orbitPlane.right - orbitPlane.left, h = orbitPlane.bottom - orbitPlane.top;
    // The smaller of the two pixel-per-metre ratios fits both ranges, and the other axis then
    // widens about its midpoint to fill the panel at that scale. For the 670 by 400 px panel with
    // 100 m along track and 20 m radial, the scale is min(6.7, 20) = 6.7 px/m, so the radial axis
    // spans about 59.7 m.
    const double pxPerMetre = std::min(w / (aHi - aLo), h / (rHi - rLo));
    const double aMid = (aLo + aHi) / 2, rMid = (rLo + rHi) / 2;
    orbitPlane.x = {aMid - w / pxPerMetre / 2, aMid + w / pxPerMetre / 2, orbitPlane.left, orbitPlane.right};
    orbitPlane.y = {rMid - h / pxPerMetre / 2, rMid + h / pxPerMetre / 2, orbitPlane.bottom, orbitPlane.top};
    // The cross-track panel reuses the orbit plane's x scale, so the two panels line up along
    // track; its own y axis maps cLo to the bottom edge.
    Panel crossTrack{90, 545, 760, 655, orbitPlane.x, {cLo, cHi, 655, 545}};

    LinearTicks(p, orbitPlane, true, 8);
    LinearTicks(p, orbitPlane, false, 8);
    LinearTicks(p, crossTrack, true, 8);
    // The cross-track panel is short, so it gets fewer ticks on its vertical axis.
    LinearTicks(p, crossTrack, false, 3);
    DrawTracks(p, tracks, orbitPlane, crossTrack);
    Frame(p, orbitPlane);
    Frame(p, crossTrack);
    PanelTitle(p, orbitPlane, "In the orbit plane (equal scales)");
    PanelTitle(p, crossTrack, "Across the orbit plane");
    AxisLabels(p, orbitPlane, "", "radial [m], + away from the Earth", 32);
    AxisLabels(p, crossTrack, "along track [m], + ahead of the reference", "cross track [m]", 32);

    // The scales are left empty because DrawClosestPair sets them itself through its reference to
    // the panel.
    Panel closest{880, 70, 1360, 470, {}, {}};
    DrawClosestPair(p, tracks, closest);
    DrawLegend(p, tracks, 880, 560, 1360);
    return p;
}

}  // namespace host
