#include "platform/core/Rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;

// [0, 360), with values a rounding error below 360 (or above 0) reading as 0.
float Wrap(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0) d += 360.f;
    if (d >= 360.f - 1e-4f) d = 0;
    return d;
}
}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float len = glm::length(axis);
    if (len <= 0) return kIdentityRotation;
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quaternion Euler(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * kDegToRad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(d.y * kDegToRad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(d.z * kDegToRad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 ToEuler(const Quaternion& q) {
    // R = Ry * Rx * Rz; with m(r, c): m(1,2) = -sin x, m(0,2) = sin y cos x, m(2,2) = cos y cos x,
    // m(1,0) = cos x sin z, m(1,1) = cos x cos z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int r, int c) { return m[c][r]; };  // GLM is column-major
    const float sx = std::clamp(-at(1, 2), -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {  // looking straight up or down: yaw and roll turn about the same axis; report it all as yaw
        z = 0;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return Vector3(Wrap(x * kRadToDeg), Wrap(y * kRadToDeg), Wrap(z * kRadToDeg));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len <= 1e-12f) return kIdentityRotation;
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) <= 1e-6f) {  // forward parallel to up: any perpendicular up will do
        r = glm::cross(std::abs(f.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(0, 0, -1), f);
        if (glm::length(r) <= 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
