// Makes the compiler lay out every class and record that crosses the boundary
// between the simulator and a module, virtual tables included, so that
// -fdump-record-layouts and -fdump-vtable-layouts print them. Compiled only,
// by check_layouts.cmake; never linked.
#include "host_interface.h"

namespace layout_probe {

int Touch(VESSEL3 *v, oapi::Sketchpad *skp, MGROUP_TRANSFORM *t, MGROUP_ROTATE *r, MGROUP_TRANSLATE *tr,
          MGROUP_SCALE *sc) {
    VECTOR3 f = {{0, 0, 0}};
    v->clbkSetClassCaps(nullptr);
    v->clbkGetRadiationForce(f, f, f);
    skp->SetTextColor(0);
    return t->Type() + r->Type() + tr->Type() + sc->Type() +
           static_cast<int>(sizeof(VECTOR3) + sizeof(MATRIX3) + sizeof(VESSELSTATUS) + sizeof(TOUCHDOWNVTX) +
                            sizeof(HUDPAINTSPEC) + sizeof(VESSEL));
}

}  // namespace layout_probe
