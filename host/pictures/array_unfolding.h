// The satellite's solar array unfolding, as the simulator would show it: the
// variant's own mesh, posed by its own module's array animation through the
// host's animation machinery, drawn with filled triangles from back to front
// and flat shading from the mesh's material colours.
//
// Each satellite is posed as it hangs on the stack (on the first pair of the
// stack's points: the odd variant on the column at +x, the even one at -x),
// and drawn in the stack's axes about the satellite's own origin, so that the
// two variants show as the mirror images they are on the stack. The
// simulator's frames are left-handed: a view with x to the right and z up
// looks along +y.
#ifndef QUORVANE_HOST_PICTURES_ARRAY_UNFOLDING_H
#define QUORVANE_HOST_PICTURES_ARRAY_UNFOLDING_H

#include <memory>
#include <string>
#include <vector>

#include "files/mesh_file.h"
#include "host_interface.h"
#include "picture.h"

namespace host {

class Simulation;
class SimVessel;

struct PosedTriangle {
    VECTOR3 corners[3];  // in the stack's axes, about the satellite's origin [m]
    VECTOR3 normal;      // unit, the same axes
    Rgb colour;          // the material's diffuse colour
    int group = 0;       // mesh group
    bool outline[3] = {true, true, true};  // edge k (corner k to k + 1) bounds a face
};

// A stack with one satellite of each variant, made from an installation tree.
class ArrayPoser {
public:
    ArrayPoser();
    ~ArrayPoser();
    ArrayPoser(const ArrayPoser &) = delete;
    ArrayPoser &operator=(const ArrayPoser &) = delete;

    // Loads the stack and both satellite classes of the tree (modules, class
    // files, meshes) and hangs the satellites on the stack; false with a
    // message naming the file or class.
    bool Load(const std::string &root, std::string *error);

    static const char *const kVariants[2];  // the satellite classes, odd first

    // The satellite's mesh with its array animation at `state` (0 stowed, 1
    // out). Empty for a class that is not loaded.
    std::vector<PosedTriangle> Pose(const std::string &className, double state);

    // The mesh of a class as the file has it (no pose); null when not loaded.
    const MeshFile *Mesh(const std::string &className) const;

private:
    struct Variant;
    std::unique_ptr<Simulation> sim_;
    std::vector<Variant> variants_;
};

// A direction to look from: right, up and toward the viewer, in the stack's
// axes (toward = -(right x up): left-handed, as the simulator's frames).
struct ViewAxes {
    std::string name;
    VECTOR3 right, up, toward;
};
// Along the hinge lines, with the stack's x to the right and its z up.
ViewAxes HingeView();
// The hinge view turned `azimuth` about the up axis and raised `elevation`
// [rad].
ViewAxes ObliqueView(double azimuth, double elevation);

// One drawing of one variant at one array state within the picture.
struct ArrayCell {
    std::string className;
    double state = 0;
    std::string view;
    double left = 0, top = 0, right = 0, bottom = 0;  // [px]
    PixelPoint origin;     // where the satellite's origin is drawn
    double pxPerMetre = 0;
};

extern const double kArrayStates[5];  // 0, 0.25, 0.5, 0.75, 1

// Projects posed triangles into a picture, far ones first, each filled with
// its colour shaded by the light's angle and edged along its face's bounds.
// Shapes: "panel" for groups 0 to 5 (the array), "bus" for the rest, each
// with its group as index, and "edge" lines.
void DrawPosed(Picture &picture, const std::vector<PosedTriangle> &triangles, const ViewAxes &view,
               PixelPoint origin, double pxPerMetre);

// The whole picture: a row per variant and view, a column per array state.
// `cells` (optional) receives where each drawing is.
Picture ArrayUnfoldingPicture(ArrayPoser &poser, std::vector<ArrayCell> *cells = nullptr);

}  // namespace host

#endif
