// Rotation matrices and the host's orientation convention.
//
// An orientation is held as the matrix M whose rows are the vessel's body x, y
// and z axes expressed in the global frame; M = Rz(gamma) Ry(beta) Rx(alpha)
// for the three angles of a vessel state record. A body vector b is global
// M^T b; a global vector g is M g in the body frame.
#ifndef QUORVANE_HOST_WORLD_ROTATION_H
#define QUORVANE_HOST_WORLD_ROTATION_H

#include "host_interface.h"

namespace host {

MATRIX3 IdentityMatrix();
MATRIX3 MatrixFromAngles(const VECTOR3 &angles);
VECTOR3 AnglesFromMatrix(const MATRIX3 &m);

VECTOR3 Mul(const MATRIX3 &m, const VECTOR3 &v);    // M v
VECTOR3 TMul(const MATRIX3 &m, const VECTOR3 &v);   // M^T v
MATRIX3 Mul(const MATRIX3 &a, const MATRIX3 &b);    // A B
MATRIX3 Transpose(const MATRIX3 &m);
// Right-handed rotation by angle [rad] about a unit axis.
MATRIX3 AxisRotation(const VECTOR3 &unitAxis, double angle);
// Rows from three vectors.
MATRIX3 MatrixFromRows(const VECTOR3 &r0, const VECTOR3 &r1, const VECTOR3 &r2);
VECTOR3 Row(const MATRIX3 &m, int i);

// The attitude as the simulator propagates it: a unit quaternion (s, x, y, z)
// whose matrix R (global = R local) is the transpose of M above, so that
// M = MatrixFromQuaternion(q) has the body axes as rows.
struct Quaternion {
    double s = 1, x = 0, y = 0, z = 0;
};

MATRIX3 MatrixFromQuaternion(const Quaternion &q);
Quaternion QuaternionFromMatrix(const MATRIX3 &m);
Quaternion Normalised(const Quaternion &q);
// The attitude after turning for dt at the constant angular velocity w (vessel
// frame [rad/s]), in the simulator's sense: from the identity, w = (0, 0, 0.01)
// for 1 s takes the body x axis to (0.99995, -0.0100, 0). The simulator adds
// the first-order increment d(w dt) and renormalises; this is the exact turn
// of which that increment is the first term, q' = cos(a/2) q + sinc(a/2) d,
// with a = |w| dt.
Quaternion TurnedByBodyRate(const Quaternion &q, const VECTOR3 &w, double dt);

// The velocity of a point at `lever` from a body's centre when the body turns
// at omega (both in the global frame): in the simulator's sense of rotation
// this is lever x omega.
VECTOR3 PointVelocity(const VECTOR3 &omega, const VECTOR3 &lever);

// Orientation that keeps the angles it was given: angles written through a
// state record are read back bit for bit. Angles, matrix and quaternion are
// each derived from the one last set when first asked for, so a vessel that
// sets its attitude at every step pays for the trigonometry only when
// something needs the matrix, and a turning vessel keeps its quaternion from
// step to step.
class Orientation {
public:
    Orientation();
    void SetAngles(const VECTOR3 &angles);
    void SetMatrix(const MATRIX3 &m);
    void SetQuaternion(const Quaternion &q);
    const MATRIX3 &Matrix() const;
    // Read in every state record a vessel asks for: inline while the angles
    // are at hand, which they are unless the matrix was set last.
    VECTOR3 Angles() const {
        if (!anglesValid_) ComputeAngles();
        return angles_;
    }
    Quaternion Rotation() const;

private:
    void ComputeAngles() const;

    mutable MATRIX3 matrix_;
    mutable VECTOR3 angles_;
    mutable Quaternion quat_;
    mutable bool matrixValid_;
    mutable bool anglesValid_;
    mutable bool quatValid_;
};

}  // namespace host

#endif
