#include "array_unfolding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "files/installation.h"
#include "world/rotation.h"
#include "world/simulation.h"

namespace host {

namespace {

const char kStackClass[] = "quorvane_stack";
const int kArrayPanels = 6;  // mesh groups 0 to 5 are the array's panels

// The light comes from above, from the left and from the viewer's side.
const double kAmbient = 0.5;
const double kDiffuse = 0.6;

Rgb Scaled(const Rgb &c, double f) { return {std::min(1.0, c.r * f), std::min(1.0, c.g * f), std::min(1.0, c.b * f)}; }

}  // namespace

const char *const ArrayPoser::kVariants[2] = {"quorvane_odd", "quorvane_even"};
const double kArrayStates[5] = {0, 0.25, 0.5, 0.75, 1};

struct ArrayPoser::Variant {
    std::string className;
    SimVessel *vessel = nullptr;
    MeshFile mesh;
    MATRIX3 toStack;  // body axes to the stack's axes
};

ArrayPoser::ArrayPoser() = default;

ArrayPoser::~ArrayPoser() {
    variants_.clear();
    sim_.reset();
}

bool ArrayPoser::Load(const std::string &root, std::string *error) {
    auto fail = [&](const std::string &message) {
        if (error != nullptr) *error = message;
        variants_.clear();
        sim_.reset();
        return false;
    };
    sim_ = std::make_unique<Simulation>();
    const Installation tree(root);
    sim_->SetClassResolver(tree.Resolver());
    std::string why;
    SimVessel *stack = sim_->CreateVessel("Stack", kStackClass, nullptr, &why);
    if (stack == nullptr) return fail(why);
    for (int k = 0; k < 2; ++k) {
        Variant v;
        v.className = kVariants[k];
        v.vessel = sim_->CreateVessel(v.className, v.className, nullptr, &why);
        if (v.vessel == nullptr) return fail(why);
        if (v.vessel->meshes.empty() || v.vessel->animations.empty())
            return fail(v.className + ": the class defines no mesh or no animation");
        const std::string meshPath = root + "/Meshes/" + NormalisePath(v.vessel->meshes[0].name) + ".msh";
        std::optional<MeshFile> mesh = MeshFile::Load(meshPath, &why);
        if (!mesh) return fail(why);
        v.mesh = std::move(*mesh);
        // The odd variant hangs on the even-numbered points, the even one on the odd-numbered ones.
        if (!sim_->Attach(stack->AttachmentAt(false, k), v.vessel->AttachmentAt(true, 0), &why))
            return fail(v.className + ": cannot hang it on the stack: " + why);
        v.toStack = Mul(stack->Attitude().Matrix(), Transpose(v.vessel->Attitude().Matrix()));
        variants_.push_back(std::move(v));
    }
    return true;
}

const MeshFile *ArrayPoser::Mesh(const std::string &className) const {
    for (const Variant &v : variants_)
        if (v.className == className) return &v.mesh;
    return nullptr;
}

std::vector<PosedTriangle> ArrayPoser::Pose(const std::string &className, double state) {
    std::vector<PosedTriangle> posed;
    auto it = std::find_if(variants_.begin(), variants_.end(), [&](const Variant &v) { return v.className == className; });
    if (it == variants_.end()) return posed;
    Variant &v = *it;
    // The module's own animation: its first one is the array.
    v.vessel->SetAnimation(0, state);
    const std::vector<MeshMaterial> &materials = v.mesh.materials;
    for (size_t g = 0; g < v.mesh.groups.size(); ++g) {
        const MeshGroup &group = v.mesh.groups[g];
        const Affine a = v.vessel->GroupTransform(0, static_cast<UINT>(g));
        Rgb colour{0.7, 0.7, 0.7};
        if (group.material > 0) {
            const MeshMaterial &m = materials[group.material - 1];
            colour = {m.diffuse[0], m.diffuse[1], m.diffuse[2]};
        }
        // An edge that two triangles of the group share (by their vertices)
        // lies inside a face: the diagonal of a quadrilateral.
        std::map<std::pair<UINT, UINT>, int> edgeUses;
        auto key = [](UINT i, UINT j) { return std::make_pair(std::min(i, j), std::max(i, j)); };
        for (size_t t = 0; t < group.triangles.size(); t += 3)
            for (int k = 0; k < 3; ++k) ++edgeUses[key(group.triangles[t + k], group.triangles[t + (k + 1) % 3])];
        for (size_t t = 0; t + 2 < group.triangles.size(); t += 3) {
            PosedTriangle tri;
            tri.group = static_cast<int>(g);
            tri.colour = colour;
            VECTOR3 normal = _V(0, 0, 0);
            for (int k = 0; k < 3; ++k) {
                const MeshVertex &vertex = group.vertices[group.triangles[t + k]];
                tri.corners[k] = Mul(v.toStack, a.Apply(vertex.pos));
                normal = normal + vertex.normal;
                tri.outline[k] = edgeUses[key(group.triangles[t + k], group.triangles[t + (k + 1) % 3])] == 1;
            }
            const double n = length(normal);
            tri.normal = n > 0 ? Mul(v.toStack, Mul(a.m, normal / n)) : _V(0, 0, 0);
            posed.push_back(tri);
        }
    }
    return posed;
}

ViewAxes HingeView() { return {"along the hinge lines", _V(1, 0, 0), _V(0, 0, 1), _V(0, 1, 0)}; }

ViewAxes ObliqueView(double azimuth, double elevation) {
    const ViewAxes front = HingeView();
    const VECTOR3 level = front.toward * std::cos(azimuth) + front.right * std::sin(azimuth);
    ViewAxes view;
    view.toward = unit(level * std::cos(elevation) + front.up * std::sin(elevation));
    view.up = unit(front.up - view.toward * dotp(front.up, view.toward));
    view.right = crossp(view.toward, view.up);
    char name[96];
    std::snprintf(name, sizeof name, "turned %.0f deg, from %.0f deg above", azimuth / RAD, elevation / RAD);
    view.name = name;
    return view;
}

namespace {

// A triangle on its way to the picture: where it is seen and how far.
struct Projected {
    const PosedTriangle *triangle;
    PixelPoint corners[3];
    double minX, maxX, minY, maxY;  // [px]
    double depth;                   // of its centroid, toward the viewer [m]
    VECTOR3 facing;                 // its plane's normal, turned toward the viewer
};

// How far each corner of `a` lies in front of the plane of `b` [m].
bool AllOnSide(const Projected &a, const Projected &b, double sign) {
    const double tolerance = 1e-6;  // [m]
    for (const VECTOR3 &p : a.triangle->corners)
        if (sign * dotp(p - b.triangle->corners[0], b.facing) < -tolerance) return false;
    return true;
}

bool Overlap(const Projected &a, const Projected &b) {
    const double inset = 0.25;  // [px]: neighbours that only touch do not overlap
    return a.minX < b.maxX - inset && b.minX < a.maxX - inset && a.minY < b.maxY - inset && b.minY < a.maxY - inset;
}

// Whether `a` must be painted before `b`: they overlap on the picture and
// `a` lies behind `b`'s plane or `b` in front of `a`'s, and not the other way.
bool PaintBefore(const Projected &a, const Projected &b) {
    if (!Overlap(a, b)) return false;
    const bool aBehind = AllOnSide(a, b, -1) || AllOnSide(b, a, +1);
    const bool bBehind = AllOnSide(b, a, -1) || AllOnSide(a, b, +1);
    return aBehind && !bBehind;
}

}  // namespace

void DrawPosed(Picture &picture, const std::vector<PosedTriangle> &triangles, const ViewAxes &view, PixelPoint origin,
               double pxPerMetre) {
    const VECTOR3 light = unit(view.right * -0.45 + view.up * 0.75 + view.toward * 0.6);
    auto project = [&](const VECTOR3 &p) {
        return PixelPoint{origin.x + pxPerMetre * dotp(p, view.right), origin.y - pxPerMetre * dotp(p, view.up)};
    };
    // The meshes are closed: a face turned away from the viewer is hidden
    // behind the others, and is left out.
    std::vector<Projected> items;
    for (const PosedTriangle &t : triangles) {
        if (dotp(t.normal, view.toward) < -1e-9) continue;
        Projected q{&t, {}, 1e300, -1e300, 1e300, -1e300, 0, _V(0, 0, 0)};
        for (int k = 0; k < 3; ++k) {
            q.corners[k] = project(t.corners[k]);
            q.minX = std::min(q.minX, q.corners[k].x), q.maxX = std::max(q.maxX, q.corners[k].x);
            q.minY = std::min(q.minY, q.corners[k].y), q.maxY = std::max(q.maxY, q.corners[k].y);
        }
        q.depth = dotp(t.corners[0] + t.corners[1] + t.corners[2], view.toward) / 3;
        const VECTOR3 n = crossp(t.corners[1] - t.corners[0], t.corners[2] - t.corners[0]);
        const double len = length(n);
        q.facing = len > 0 ? n / len : t.normal;
        if (dotp(q.facing, view.toward) < 0) q.facing = -q.facing;
        items.push_back(q);
    }
    // Back to front: a triangle goes once every triangle it must cover is
    // painted, the farthest such first; where the planes give no order (a
    // cycle), the farthest left.
    const size_t n = items.size();
    std::vector<std::vector<size_t>> after(n);
    std::vector<int> waiting(n, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (i != j && PaintBefore(items[i], items[j])) {
                after[i].push_back(j);
                ++waiting[j];
            }
    std::vector<bool> painted(n, false);
    for (size_t count = 0; count < n; ++count) {
        size_t next = n;
        for (size_t i = 0; i < n; ++i)
            if (!painted[i] && waiting[i] == 0 && (next == n || items[i].depth < items[next].depth)) next = i;
        if (next == n)
            for (size_t i = 0; i < n; ++i)
                if (!painted[i] && (next == n || items[i].depth < items[next].depth)) next = i;
        painted[next] = true;
        for (size_t j : after[next]) --waiting[j];
        const Projected &q = items[next];
        const PosedTriangle &t = *q.triangle;
        const double shade = kAmbient + kDiffuse * std::max(0.0, dotp(t.normal, light));
        const Rgb colour = Scaled(t.colour, shade);
        // Edges stand out from dark faces by being lighter, from light ones by being darker.
        const bool dark = 0.3 * colour.r + 0.59 * colour.g + 0.11 * colour.b < 0.3;
        const Rgb edge = dark ? Mix(colour, {1, 1, 1}, 0.35) : Scaled(colour, 0.55);
        std::vector<PixelPoint> corners(q.corners, q.corners + 3);
        picture.Polygon(corners, colour, t.group < kArrayPanels ? "panel" : "bus", t.group);
        for (int k = 0; k < 3; ++k)
            if (t.outline[k]) picture.Line(corners[k], corners[(k + 1) % 3], edge, 0.8, "edge");
    }
}

Picture ArrayUnfoldingPicture(ArrayPoser &poser, std::vector<ArrayCell> *cells) {
    const ViewAxes views[2] = {HingeView(), ObliqueView(35 * RAD, 20 * RAD)};
    const int columns = 5, rows = 4;
    const double labelWidth = 190, headerHeight = 86, cellWidth = 240, cellHeight = 300, footer = 34;  // [px]

    // One scale for every drawing, so that sizes compare: the largest extent
    // of any drawing about the satellite's origin fits its cell.
    struct Row {
        std::string className;
        const ViewAxes *view;
        std::vector<std::vector<PosedTriangle>> poses;
        double minX = 0, maxX = 0, minY = 0, maxY = 0;  // about the origin [m], right and up
    };
    std::vector<Row> layout;
    for (int v = 0; v < 2; ++v)
        for (const char *className : ArrayPoser::kVariants) {
            Row row{className, &views[v], {}};
            for (double state : kArrayStates) {
                row.poses.push_back(poser.Pose(className, state));
                for (const PosedTriangle &t : row.poses.back())
                    for (const VECTOR3 &c : t.corners) {
                        row.minX = std::min(row.minX, dotp(c, views[v].right));
                        row.maxX = std::max(row.maxX, dotp(c, views[v].right));
                        row.minY = std::min(row.minY, dotp(c, views[v].up));
                        row.maxY = std::max(row.maxY, dotp(c, views[v].up));
                    }
            }
            layout.push_back(std::move(row));
        }
    double scale = 1e9;
    for (const Row &row : layout) {
        // Centred on the origin across, so that mirror images stand mirrored.
        const double across = 2 * std::max(-row.minX, row.maxX);
        scale = std::min({scale, (cellWidth - 24) / std::max(across, 1e-3), (cellHeight - 40) / std::max(row.maxY - row.minY, 1e-3)});
    }

    Picture p;
    p.width = static_cast<int>(labelWidth + columns * cellWidth + 10);
    p.height = static_cast<int>(headerHeight + rows * cellHeight + footer);
    p.background = {0.97, 0.97, 0.98};
    const Rgb ink{0.1, 0.1, 0.12};
    p.Text({16, 30}, "The solar array unfolding: each variant's mesh posed by its module's array animation", 18, ink,
           TextAnchor::Start, "title")
        .bold = true;
    p.Text({16, 52},
           "As each hangs on the stack, in the stack's axes: x to the right, z (the satellite's +y) up; the odd variant "
           "on the column at +x, the even one at -x.",
           13, ink, TextAnchor::Start, "title");
    for (int c = 0; c < columns; ++c) {
        char text[48];
        std::snprintf(text, sizeof text, "array state %g", kArrayStates[c]);
        p.Text({labelWidth + (c + 0.5) * cellWidth, headerHeight - 8}, text, 14, ink, TextAnchor::Middle, "label").bold =
            true;
    }
    for (int r = 0; r < rows; ++r) {
        const Row &row = layout[r];
        const double top = headerHeight + r * cellHeight;
        if (r % 2 == 0 && r > 0) p.Line({10, top}, {p.width - 10.0, top}, {0.7, 0.7, 0.74}, 1, "grid");
        p.Text({16, top + cellHeight / 2 - 10}, row.className, 15, ink, TextAnchor::Start, "label").bold = true;
        p.Text({16, top + cellHeight / 2 + 10}, "seen " + row.view->name.substr(0, row.view->name.find(',')), 13, ink,
               TextAnchor::Start, "label");
        if (row.view->name.find(',') != std::string::npos)
            p.Text({16, top + cellHeight / 2 + 27}, row.view->name.substr(row.view->name.find(',') + 2), 13, ink,
                   TextAnchor::Start, "label");
        for (int c = 0; c < columns; ++c) {
            ArrayCell cell;
            cell.className = row.className;
            cell.state = kArrayStates[c];
            cell.view = row.view->name;
            cell.left = labelWidth + c * cellWidth;
            cell.right = cell.left + cellWidth;
            cell.top = top;
            cell.bottom = top + cellHeight;
            cell.pxPerMetre = scale;
            const double contentBottom = cell.bottom - 20;
            cell.origin = {(cell.left + cell.right) / 2, contentBottom + row.minY * scale};
            DrawPosed(p, row.poses[c], *row.view, cell.origin, scale);
            if (cells != nullptr) cells->push_back(cell);
        }
    }
    // A scale bar of one metre.
    const double barY = p.height - 14.0, barX = 16;
    p.Line({barX, barY}, {barX + scale, barY}, ink, 2, "scale");
    p.Line({barX, barY - 4}, {barX, barY + 4}, ink, 1.5, "scale");
    p.Line({barX + scale, barY - 4}, {barX + scale, barY + 4}, ink, 1.5, "scale");
    p.Text({barX + scale + 8, barY + 4.5}, "1 m", 13, ink, TextAnchor::Start, "scale");
    return p;
}

}  // namespace host
