#pragma once
// Rotation helpers in the game's conventions: y is up, forward is +z, right is +x; Euler angles in degrees,
// applied roll (z) first, then pitch (x), then yaw (y): q = qy * qx * qz.

#include "platform/core/Math.h"

namespace engine {

// The rotation of these Euler angles (degrees).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3(x, y, z));
}

// Euler angles (degrees, each in [0, 360)) that give this rotation. At pitch ±90 the roll is reported as 0.
Vector3 ToEuler(const Quaternion& rotation);

// The rotation whose forward (+z) is `forward` and whose up lies in the plane of `forward` and `up`:
// right = normalize(cross(up, forward)), up' = cross(forward, right); the rotation's columns are right, up',
// forward. A zero forward gives the identity; a forward parallel to up picks another up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

// Rotation of `degrees` about `axis` (need not be normalized; a zero axis gives the identity).
Quaternion AngleAxis(float degrees, const Vector3& axis);

inline constexpr Quaternion kIdentityRotation = Quaternion(1, 0, 0, 0);

}  // namespace engine
