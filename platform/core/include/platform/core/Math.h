#pragma once
// Vectors, quaternions and colours shared by every layer. GLM underneath; game code uses these names.
// Conventions: y is up; a transform's forward axis is its local +z (cameras look along it); Euler angles in
// the game's interfaces are degrees (pitch about x, yaw about y, roll about z) applied roll first, then
// pitch, then yaw, as the game's scenes were authored.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// A colour of four floats 0..1 (red, green, blue, alpha).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& x, const Color& y, float t);  // t limited to [0, 1]
    Vector4 ToVector() const { return {r, g, b, a}; }
};

// A colour of four bytes.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

inline Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

}  // namespace engine
