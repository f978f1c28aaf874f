// The PNG renderer, drawn with cairo.
#include <cairo.h>

#include <cmath>
#include <memory>

#include "files/atomic_output_file.h"
#include "picture_png.h"

namespace host {

namespace {

// These deleters let unique_ptr release the cairo surface and context on every return path,
// including the early error returns.
struct SurfaceDeleter {
    void operator()(cairo_surface_t *s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t *c) const { cairo_destroy(c); }
};

void SetColour(cairo_t *cr, const Rgb &c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// The first point starts a new sub-path and every later point adds a straight segment; an empty
// list adds nothing.
void Path(cairo_t *cr, const std::vector<PixelPoint> &points) {
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, points[i].x, points[i].y);
        else
            cairo_line_to(cr, points[i].x, points[i].y);
    }
}

void DrawText(cairo_t *cr, const PictureShape &s) {
    cairo_select_font_face(cr, s.monospace ? "monospace" : "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           s.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, s.width);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.text.c_str(), &extents);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    double shift = 0;
    // The shift uses the text's advance: with an advance of 40 px, Middle starts 20 px before the
    // point and End starts 40 px before it.
    if (s.anchor == TextAnchor::Middle) shift = extents.x_advance / 2;
    if (s.anchor == TextAnchor::End) shift = extents.x_advance;
    // Save and restore keep this shape's translation and rotation from reaching the next shape.
    cairo_save(cr);
    cairo_translate(cr, s.points[0].x, s.points[0].y);
    // The rotation comes after the translation, so vertical text turns about its own anchor point
    // and the shift runs along the turned baseline.
    if (s.vertical) cairo_rotate(cr, -M_PI / 2);
    // With fromTop, the baseline sits one ascent below the point, so the point marks the top of
    // the text.
    cairo_move_to(cr, -shift, s.fromTop ? font.ascent : 0);
    SetColour(cr, s.colour);
    cairo_show_text(cr, s.text.c_str());
    cairo_restore(cr);
}

// This is cairo's write callback: the closure is the string given to write_to_png_stream, and each
// chunk of PNG bytes is appended to it.
cairo_status_t AppendToString(void *closure, const unsigned char *data, unsigned int length) {
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool CanDrawPictures(std::string *) { return true; }

bool EncodePng(const Picture &picture, std::string *png, std::string *error) {
    // The size is checked before any surface is created, so a picture of zero or negative size
    // yields only the message.
    if (picture.width <= 0 || picture.height <= 0) {
        if (error != nullptr) *error = "a picture needs a size";
        return false;
    }
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height));
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    cairo_t *cr = context.get();
    SetColour(cr, picture.background);
    cairo_paint(cr);
    // Round joins and caps apply to every stroked polyline, polygon seam and ring.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const PictureShape &s : picture.shapes) {
        // Shapes without points are skipped, because discs, rings and texts read points[0].
        if (s.points.empty()) continue;
        switch (s.kind) {
        case PictureShape::Kind::Polygon:
            Path(cr, s.points);
            cairo_close_path(cr);
            SetColour(cr, s.colour);
            // A hairline of the same colour closes the seams between
            // neighbouring triangles that antialiasing would leave.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.5);
            cairo_stroke(cr);
            break;
        case PictureShape::Kind::Polyline:
            Path(cr, s.points);
            SetColour(cr, s.colour);
            cairo_set_line_width(cr, s.width);
            cairo_stroke(cr);
            break;
        case PictureShape::Kind::Disc:
        case PictureShape::Kind::Ring:
            // A new sub-path keeps the arc from beginning with a line drawn from any current
            // point.
            cairo_new_sub_path(cr);
            cairo_arc(cr, s.points[0].x, s.points[0].y, s.width, 0, 2 * M_PI);
            SetColour(cr, s.colour);
            if (s.kind == PictureShape::Kind::Disc) {
                cairo_fill(cr);
            } else {
                cairo_set_line_width(cr, s.lineWidth);
                cairo_stroke(cr);
            }
            break;
        case PictureShape::Kind::Text:
            DrawText(cr, s);
            break;
        }
    }
    // The surface is flushed so that all drawing reaches the pixels before they are encoded.
    cairo_surface_flush(surface.get());
    // The string is cleared first because the callback only appends to it.
    png->clear();
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), AppendToString, png);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error != nullptr) *error = std::string("cannot encode the picture: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}

// The picture is encoded in memory first, so no file is touched when drawing fails; the bytes are
// then written through WriteFileAtomically.
bool WritePng(const Picture &picture, const std::string &path, std::string *error) {
    std::string png;
    if (!EncodePng(picture, &png, error)) return false;
    return WriteFileAtomically(path, png, error);
}

}  // namespace host
