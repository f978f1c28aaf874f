/*
 * Converts between rotation matrices, quaternions and three angles, and provides small
 * matrix-vector helpers; matrices are row-major in data[]. Orientation stores whichever form was
 * set last and derives the other two on demand. Each form is cached with a validity flag, and each
 * setter marks only its own form valid. Matrix() rebuilds from the quaternion if that is valid,
 * otherwise from the angles. Rotation() and ComputeAngles() both go through Matrix().
 */
#include "rotation.h"

#include <algorithm>
#include <cmath>

namespace host {

MATRIX3 IdentityMatrix() {
    MATRIX3 m = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    return m;
}

MATRIX3 MatrixFromAngles(const VECTOR3 &a) {
    const double ca = std::cos(a.x), sa = std::sin(a.x);
    const double cb = std::cos(a.y), sb = std::sin(a.y);
    const double cg = std::cos(a.z), sg = std::sin(a.z);
    // Rz(gamma) * Ry(beta) * Rx(alpha), written out.
    MATRIX3 m = {{cg * cb, cg * sb * sa - sg * ca, cg * sb * ca + sg * sa,
                  sg * cb, sg * sb * sa + cg * ca, sg * sb * ca - cg * sa,
                  -sb, cb * sa, cb * ca}};
    return m;
}

VECTOR3 AnglesFromMatrix(const MATRIX3 &m) {
    double s = -m.m31;
    if (s > 1.0) s = 1.0;
    if (s < -1.0) s = -1.0;
    return _V(std::atan2(m.m32, m.m33), std::asin(s), std::atan2(m.m21, m.m11));
}

VECTOR3 Mul(const MATRIX3 &m, const VECTOR3 &v) {
    return _V(m.m11 * v.x + m.m12 * v.y + m.m13 * v.z, m.m21 * v.x + m.m22 * v.y + m.m23 * v.z,
              m.m31 * v.x + m.m32 * v.y + m.m33 * v.z);
}

// Multiplies by the transpose without forming it; for a rotation matrix this is the inverse.
VECTOR3 TMul(const MATRIX3 &m, const VECTOR3 &v) {
    return _V(m.m11 * v.x + m.m21 * v.y + m.m31 * v.z, m.m12 * v.x + m.m22 * v.y + m.m32 * v.z,
              m.m13 * v.x + m.m23 * v.y + m.m33 * v.z);
}

MATRIX3 Mul(const MATRIX3 &a, const MATRIX3 &b) {
    MATRIX3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.data[i * 3 + j] =
                a.data[i * 3] * b.data[j] + a.data[i * 3 + 1] * b.data[3 + j] + a.data[i * 3 + 2] * b.data[6 + j];
    return r;
}

MATRIX3 Transpose(const MATRIX3 &m) {
    MATRIX3 r = {{m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33}};
    return r;
}

// Rotation by angle about axis n; the result is a rotation only when n is a unit vector.
MATRIX3 AxisRotation(const VECTOR3 &n, double angle) {
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    MATRIX3 r = {{t * n.x * n.x + c, t * n.x * n.y - s * n.z, t * n.x * n.z + s * n.y,
                  t * n.x * n.y + s * n.z, t * n.y * n.y + c, t * n.y * n.z - s * n.x,
                  t * n.x * n.z - s * n.y, t * n.y * n.z + s * n.x, t * n.z * n.z + c}};
    return r;
}

MATRIX3 MatrixFromRows(const VECTOR3 &r0, const VECTOR3 &r1, const VECTOR3 &r2) {
    MATRIX3 m = {{r0.x, r0.y, r0.z, r1.x, r1.y, r1.z, r2.x, r2.y, r2.z}};
    return m;
}

VECTOR3 Row(const MATRIX3 &m, int i) { return _V(m.data[i * 3], m.data[i * 3 + 1], m.data[i * 3 + 2]); }

MATRIX3 MatrixFromQuaternion(const Quaternion &q) {
    const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const double sx = q.s * q.x, sy = q.s * q.y, sz = q.s * q.z;
    // The simulator's R, written transposed: row i holds R's column i.
    MATRIX3 m = {{1 - 2 * yy - 2 * zz, 2 * xy - 2 * sz, 2 * xz + 2 * sy,
                  2 * xy + 2 * sz, 1 - 2 * xx - 2 * zz, 2 * yz - 2 * sx,
                  2 * xz - 2 * sy, 2 * yz + 2 * sx, 1 - 2 * xx - 2 * yy}};
    return m;
}

Quaternion QuaternionFromMatrix(const MATRIX3 &m) {
    // From the largest of the four squares, which keeps the division well
    // conditioned; in terms of the simulator's R = M^T.
    const double r11 = m.m11, r22 = m.m22, r33 = m.m33;
    const double r12 = m.m21, r21 = m.m12, r13 = m.m31, r31 = m.m13, r23 = m.m32, r32 = m.m23;
    const double trace = r11 + r22 + r33;
    Quaternion q;
    // Takes the branch for the largest of trace, r11, r22 and r33, and max(0, ...) keeps the
    // square root defined under rounding. For example, the identity has trace 3, giving s = 1 and
    // x = y = z = 0. A half turn about x has r11 = 1, r22 = r33 = -1 and trace -1, so the second
    // branch gives x = 1.
    if (trace >= r11 && trace >= r22 && trace >= r33) {
        q.s = 0.5 * std::sqrt(std::max(0.0, 1 + trace));
        const double f = 0.25 / q.s;
        q.x = (r23 - r32) * f;
        q.y = (r31 - r13) * f;
        q.z = (r12 - r21) * f;
    } else if (r11 >= r22 && r11 >= r33) {
        q.x = 0.5 * std::sqrt(std::max(0.0, 1 + r11 - r22 - r33));
        const double f = 0.25 / q.x;
        q.s = (r23 - r32) * f;
        q.y = (r12 + r21) * f;
        q.z = (r13 + r31) * f;
    } else if (r22 >= r33) {
        q.y = 0.5 * std::sqrt(std::max(0.0, 1 - r11 + r22 - r33));
        const double f = 0.25 / q.y;
        q.s = (r31 - r13) * f;
        q.x = (r12 + r21) * f;
        q.z = (r23 + r32) * f;
    } else {
        q.z = 0.5 * std::sqrt(std::max(0.0, 1 - r11 - r22 + r33));
        const double f = 0.25 / q.z;
        q.s = (r12 - r21) * f;
        q.x = (r13 + r31) * f;
        q.y = (r23 + r32) * f;
    }
    return Normalised(q);
}

Quaternion Normalised(const Quaternion &q) {
    const double n = std::sqrt(q.s * q.s + q.x * q.x + q.y * q.y + q.z * q.z);
    if (n == 0) return Quaternion{};  // no attitude to keep; a non-finite one stays so, to be caught
    return Quaternion{q.s / n, q.x / n, q.y / n, q.z / n};
}

Quaternion TurnedByBodyRate(const Quaternion &q, const VECTOR3 &w, double dt) {
    const VECTOR3 a = w * dt;  // the turn of the step [rad]
    const double angle = length(a);
    // Returning early also avoids the 0/0 in sin(half)/half below.
    if (angle == 0) return q;
    // The simulator's increment for the turn a.
    const double dx = 0.5 * (q.s * a.x - q.y * a.z + q.z * a.y);
    const double dy = 0.5 * (q.s * a.y - q.z * a.x + q.x * a.z);
    const double dz = 0.5 * (q.s * a.z - q.x * a.y + q.y * a.x);
    const double ds = 0.5 * (-q.x * a.x - q.y * a.y - q.z * a.z);
    const double half = 0.5 * angle;
    // d is half the Hamilton product of the pure quaternion a with q. So c q + k d is the exact
    // turn by angle about a/angle applied to q, not a first-order step; normalising removes
    // rounding drift.
    const double c = std::cos(half), k = std::sin(half) / half;
    return Normalised(Quaternion{c * q.s + k * ds, c * q.x + k * dx, c * q.y + k * dy, c * q.z + k * dz});
}

// The operands are in the order lever then omega; reversing them flips the sign of the result.
VECTOR3 PointVelocity(const VECTOR3 &omega, const VECTOR3 &lever) { return crossp(lever, omega); }

// Starts at the identity with all three forms marked valid, so no getter has to rebuild first.
Orientation::Orientation()
    : matrix_(IdentityMatrix()), angles_(_V(0, 0, 0)), matrixValid_(true), anglesValid_(true), quatValid_(true) {}

// Each setter marks only its own form valid; the others are rebuilt from it on the next read.
void Orientation::SetAngles(const VECTOR3 &angles) {
    angles_ = angles;
    anglesValid_ = true;
    matrixValid_ = false;
    quatValid_ = false;
}

void Orientation::SetMatrix(const MATRIX3 &m) {
    matrix_ = m;
    matrixValid_ = true;
    anglesValid_ = false;
    quatValid_ = false;
}

void Orientation::SetQuaternion(const Quaternion &q) {
    quat_ = q;
    quatValid_ = true;
    matrixValid_ = false;
    anglesValid_ = false;
}

// When both the quaternion and the angles are valid, the quaternion is used; the cache members are
// written from this const method.
const MATRIX3 &Orientation::Matrix() const {
    if (!matrixValid_) {
        matrix_ = quatValid_ ? MatrixFromQuaternion(quat_) : MatrixFromAngles(angles_);
        matrixValid_ = true;
    }
    return matrix_;
}

// Goes through Matrix(), so angles that were set last are turned into a matrix, cached, and then
// into a quaternion.
Quaternion Orientation::Rotation() const {
    if (!quatValid_) {
        quat_ = QuaternionFromMatrix(Matrix());
        quatValid_ = true;
    }
    return quat_;
}

// Recomputes the angles from the current matrix every time it is called, without checking
// anglesValid_ first.
void Orientation::ComputeAngles() const {
    angles_ = AnglesFromMatrix(Matrix());
    anglesValid_ = true;
}

}  // namespace host
