/*
 * Builds pictures by appending shapes to a list. Each drawing method fills in one PictureShape
 * through Add, which pushes it onto `shapes` and returns a reference so that callers can set
 * fields the method takes no parameter for. Shapes() filters the list by role in painting order,
 * and Mix blends two colours.
 */
#include "picture.h"

#include <utility>

namespace host {

// The returned reference points into `shapes`, so it stays valid only until the next shape is
// added, because push_back may reallocate.
PictureShape &Picture::Add(PictureShape::Kind kind, std::vector<PixelPoint> points, Rgb colour, double width,
                           const std::string &role, int index) {
    PictureShape s;
    s.kind = kind;
    s.points = std::move(points);
    s.colour = colour;
    s.width = width;
    s.role = role;
    s.index = index;
    shapes.push_back(std::move(s));
    return shapes.back();
}

void Picture::Polygon(std::vector<PixelPoint> points, Rgb colour, const std::string &role, int index) {
    Add(PictureShape::Kind::Polygon, std::move(points), colour, 0, role, index);
}

void Picture::Polyline(std::vector<PixelPoint> points, Rgb colour, double width, const std::string &role, int index) {
    Add(PictureShape::Kind::Polyline, std::move(points), colour, width, role, index);
}

// A line is a two-point polyline and always has index -1.
void Picture::Line(PixelPoint a, PixelPoint b, Rgb colour, double width, const std::string &role) {
    Polyline({a, b}, colour, width, role);
}

// The radius is kept in `width`, which the renderer reads as the arc's radius.
void Picture::Disc(PixelPoint centre, double radius, Rgb colour, const std::string &role, int index) {
    Add(PictureShape::Kind::Disc, {centre}, colour, radius, role, index);
}

// The ring keeps its radius in `width` and its stroke in `lineWidth`, set on the shape Add
// returns; its index is always -1.
void Picture::Ring(PixelPoint centre, double radius, Rgb colour, double lineWidth, const std::string &role) {
    Add(PictureShape::Kind::Ring, {centre}, colour, radius, role, -1).lineWidth = lineWidth;
}

// The font size goes into `width`; the returned reference lets callers set bold, vertical, fromTop
// or monospace, as HudPicture does.
PictureShape &Picture::Text(PixelPoint at, const std::string &text, double size, Rgb colour, TextAnchor anchor,
                            const std::string &role) {
    PictureShape &s = Add(PictureShape::Kind::Text, {at}, colour, size, role, -1);
    s.text = text;
    s.anchor = anchor;
    return s;
}

// The pointers point into `shapes` and become invalid once another shape is added.
std::vector<const PictureShape *> Picture::Shapes(const std::string &role) const {
    std::vector<const PictureShape *> found;
    for (const PictureShape &s : shapes)
        if (s.role == role) found.push_back(&s);
    return found;
}

// `f` is not clamped: with a.r = 0 and b.r = 1, f = 0.25 gives 0.25, and f = 1.5 gives 1.5, beyond
// b.
Rgb Mix(const Rgb &a, const Rgb &b, double f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

}  // namespace host
