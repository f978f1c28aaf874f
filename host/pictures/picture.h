// A picture as a list of shapes in pixel coordinates (x right, y down),
// painted in order. Pictures are made by code that can be tested without
// drawing anything; one renderer turns them into image files.
#ifndef QUORVANE_HOST_PICTURES_PICTURE_H
#define QUORVANE_HOST_PICTURES_PICTURE_H

#include <string>
#include <vector>

namespace host {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..1
};

struct PixelPoint {
    double x = 0, y = 0;  // [px]
};

enum class TextAnchor { Start, Middle, End };

struct PictureShape {
    enum class Kind {
        Polygon,   // points filled
        Polyline,  // points stroked, `width` wide
        Disc,      // a filled circle at points[0], radius `width`
        Ring,      // a circle outline at points[0], radius `width`, line `lineWidth` wide
        Text,      // `text` at points[0] (its baseline), `width` the font size
    };
    Kind kind = Kind::Polygon;
    std::vector<PixelPoint> points;
    Rgb colour;
    double width = 1;  // line width, radius or font size [px]
    double lineWidth = 1;  // of a ring [px]
    std::string text;
    TextAnchor anchor = TextAnchor::Start;
    bool bold = false;
    bool vertical = false;  // text turned a quarter anticlockwise (a y axis's label)
    bool fromTop = false;    // points[0] is the text's top left, as on the simulator's drawing surface
    bool monospace = false;
    // What the shape shows, for whoever inspects the picture: a role such as
    // "track" or "panel", and the index of the thing within its role.
    std::string role;
    int index = -1;
};

struct Picture {
    int width = 0, height = 0;  // [px]
    Rgb background{1, 1, 1};
    std::vector<PictureShape> shapes;

    void Polygon(std::vector<PixelPoint> points, Rgb colour, const std::string &role = "", int index = -1);
    void Polyline(std::vector<PixelPoint> points, Rgb colour, double width, const std::string &role = "",
                  int index = -1);
    void Line(PixelPoint a, PixelPoint b, Rgb colour, double width, const std::string &role = "");
    void Disc(PixelPoint centre, double radius, Rgb colour, const std::string &role = "", int index = -1);
    void Ring(PixelPoint centre, double radius, Rgb colour, double lineWidth, const std::string &role = "");
    PictureShape &Text(PixelPoint at, const std::string &text, double size, Rgb colour,
                       TextAnchor anchor = TextAnchor::Start, const std::string &role = "");

    // The shapes of one role, in painting order.
    std::vector<const PictureShape *> Shapes(const std::string &role) const;

private:
    PictureShape &Add(PictureShape::Kind kind, std::vector<PixelPoint> points, Rgb colour, double width,
                      const std::string &role, int index);
};

// A colour between a and b, f from 0 (a) to 1 (b).
Rgb Mix(const Rgb &a, const Rgb &b, double f);

}  // namespace host

#endif
