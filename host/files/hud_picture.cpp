#include "hud_picture.h"

#include <algorithm>
#include <cstdio>

namespace host {

namespace {

const int kFontPixelsAt768 = 14;  // HUD text height on a 768-pixel-high HUD [pixel]

// Text as XML character data. Bytes that XML cannot carry (control
// characters, and anything that is not plain ASCII, whose encoding the
// module does not tell) become '?', so the picture is always well formed.
std::string XmlText(const std::string &text) {
    std::string out;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += (u < 0x20 || u >= 0x7F) ? '?' : c;
        }
    }
    return out;
}

}  // namespace

std::string WebColor(DWORD bgr) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(bgr & 0xFF),
                  static_cast<unsigned>((bgr >> 8) & 0xFF), static_cast<unsigned>((bgr >> 16) & 0xFF));
    return text;
}

int HudFontPixels(int hudHeight) { return std::max(8, hudHeight * kFontPixelsAt768 / 768); }

std::string HudPictureSvg(const RecordingSketchpad &surface, HudRegion region) {
    if (region.width <= 0) region = {0, 0, surface.Width(), surface.Height()};
    const int w = region.width, h = region.height;
    const int font = HudFontPixels(surface.Height());  // the window's, whatever part is shown
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"" + std::to_string(region.x) + " " + std::to_string(region.y) + " " +
           std::to_string(w) + " " + std::to_string(h) + "\">\n";
    svg += "  <rect x=\"" + std::to_string(region.x) + "\" y=\"" + std::to_string(region.y) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + WebColor(kHudBackground) + "\"/>\n";
    // Texts are drawn from their top left corner, as on the simulator's surface.
    svg += "  <g font-family=\"monospace\" font-size=\"" + std::to_string(font) +
           "\" dominant-baseline=\"text-before-edge\" xml:space=\"preserve\">\n";
    for (const RecordingSketchpad::TextDraw &t : surface.Texts()) {
        svg += "    <text x=\"" + std::to_string(t.x) + "\" y=\"" + std::to_string(t.y) + "\" fill=\"" +
               WebColor(t.color) + "\">" + XmlText(t.text) + "</text>\n";
    }
    svg += "  </g>\n</svg>\n";
    return svg;
}

}  // namespace host
